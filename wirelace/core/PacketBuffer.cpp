/*
 * Holds a growing run of bytes that is filled at the end and emptied from the front. Every growth
 * goes through reserve(), which may move the storage, so pointers into the buffer last only until
 * the next call that can grow it. Data comes in through the append calls, or directly with
 * spaceFor() followed by commit(); take() and consume() remove it and shift the rest down.
 */
#include "wirelace/core/PacketBuffer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "wirelace/core/FatalError.h"

namespace wirelace {

PacketBuffer::PacketBuffer()
{
    reserve(capacityStep);
}

PacketBuffer::PacketBuffer(int32_t capacity)
{
    reserve(capacity);
}

PacketBuffer::PacketBuffer(const ByteArray* inBytes)
{
    WIRELACE_ASSERT(inBytes != NULL);
    reserve(inBytes->length());
    append(inBytes);
}

PacketBuffer::~PacketBuffer()
{
    delete[] mBuffer;
}

void PacketBuffer::clear(int32_t n)
{
    // Zeroed first so that reserve() has nothing to copy; storage already held is kept, never
    // shrunk.
    mBufferSize = 0;
    reserve(n);
}

// n is the total capacity wanted, not an addition. It is rounded up to whole steps, so
// capacityStep + 1 gives two steps; the sum is done in 64 bits because rounding up near INT32_MAX
// would overflow.
void PacketBuffer::reserve(int32_t n)
{
    int64_t target =
        n <= capacityStep ? capacityStep : (static_cast<int64_t>(n) + capacityStep - 1) / capacityStep * capacityStep;
    if (mCapacity >= target) {
        return;
    }
    // A capacity beyond int32 cannot be represented: treat it as a failed allocation.
    auto* storage = target <= INT32_MAX ? new (std::nothrow) uint8_t[static_cast<size_t>(target)] : nullptr;
    if (mBuffer == nullptr) {
        mBuffer = storage;
        WIRELACE_ASSERT(mBuffer != NULL);
    } else {
        uint8_t* mBufferTemp = storage;
        // Checked before the old block is freed, so a failed allocation leaves the contents
        // intact.
        WIRELACE_ASSERT(mBufferTemp != NULL);
        if (mBufferSize > 0) {
            std::memcpy(mBufferTemp, mBuffer, static_cast<size_t>(mBufferSize));
        }
        delete[] mBuffer;
        mBuffer = mBufferTemp;
    }
    mCapacity = static_cast<int32_t>(target);
}

// Returns the bytes held, not the capacity, so the result can be below n.
int32_t PacketBuffer::ensure(int32_t n)
{
    if (mBufferSize < n) {
        reserve(n);
    }
    return mBufferSize;
}

// The bytes must not lie in this buffer, since reserve() may free them before the copy.
void PacketBuffer::appendRaw(const uint8_t* bytes, int32_t n)
{
    if (n <= 0) {
        return;
    }
    int64_t needed = static_cast<int64_t>(mBufferSize) + n;
    wirelaceAssert(needed <= INT32_MAX, u"mBufferTemp != NULL");
    reserve(static_cast<int32_t>(needed));
    std::memcpy(mBuffer + mBufferSize, bytes, static_cast<size_t>(n));
    mBufferSize += n;
}

// Makes room for n more bytes but doesn't count them; the caller writes there and then reports the
// number written to commit().
uint8_t* PacketBuffer::spaceFor(int32_t n)
{
    const int64_t needed = static_cast<int64_t>(mBufferSize) + std::max(n, 0);
    wirelaceAssert(needed <= INT32_MAX, u"mBufferTemp != NULL");
    reserve(static_cast<int32_t>(needed));
    return mBuffer + mBufferSize;
}

void PacketBuffer::commit(int32_t n)
{
    WIRELACE_ASSERT(n >= 0 && n <= mCapacity - mBufferSize);
    mBufferSize += n;
}

void PacketBuffer::append(const ByteArray* inBytes)
{
    WIRELACE_ASSERT(inBytes != NULL);
    if (inBytes->length() > 0) {
        appendRaw(inBytes->getData(), inBytes->length());
    }
}

void PacketBuffer::appendSlice(const ByteArray* inBytes, int32_t offset, int32_t len)
{
    WIRELACE_ASSERT(inBytes != NULL);
    WIRELACE_ASSERT(offset >= 0);
    // Added in 64 bits so that a large offset plus len can't wrap round and pass. A negative len
    // appends nothing.
    wirelaceAssert(static_cast<int64_t>(offset) + len <= inBytes->length(), u"offset + len <= inBytes->length()");
    if (len > 0) {
        appendRaw(inBytes->getData() + offset, len);
    }
}

void PacketBuffer::appendBuffer(const PacketBuffer* inBuffer)
{
    WIRELACE_ASSERT(inBuffer != NULL);
    if (inBuffer == this) {
        // Appending to ourselves: the storage may move while we copy from it.
        ByteArray copy = getBytes();
        append(&copy);
        return;
    }
    appendRaw(inBuffer->mBuffer, inBuffer->mBufferSize);
}

std::unique_ptr<ByteArray> PacketBuffer::toByteArray() const
{
    return std::make_unique<ByteArray>(mBuffer, mBufferSize, true);
}

ByteArray PacketBuffer::getBytes() const
{
    return ByteArray(mBuffer, mBufferSize, true);
}

std::unique_ptr<ByteArray> PacketBuffer::take(int32_t size)
{
    WIRELACE_ASSERT(size <= mBufferSize);
    WIRELACE_ASSERT(size >= 0);
    auto taken = std::make_unique<ByteArray>(mBuffer, size, true);
    // Comes after the bytes are gathered, because it overwrites the front of the buffer.
    consume(size);
    return taken;
}

void PacketBuffer::consume(int32_t size)
{
    if (size == 0) {
        return;
    }
    WIRELACE_ASSERT(size <= mBufferSize);
    WIRELACE_ASSERT(size >= 0);
    if (size == mBufferSize) {
        mBufferSize = 0;
        return;
    }
    // The ranges may overlap, hence memmove: consuming 3 of 10 bytes moves the last 7 to the
    // front.
    std::memmove(mBuffer, mBuffer + size, static_cast<size_t>(mBufferSize - size));
    mBufferSize -= size;
}

} // namespace wirelace
