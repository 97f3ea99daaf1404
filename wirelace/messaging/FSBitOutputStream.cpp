/*
 * Packs typed values into a bit stream that ends up in a byte buffer. The typed writers check a
 * value against its bit count and pass it to writeBits, which fills the accumulator and flushes it
 * at 64 bits. Byte runs at 8 bits per byte go straight to mBuffer once the accumulator is empty,
 * so the bytes in mBuffer precede whatever the accumulator still holds. Calls that hand out the
 * bytes finish the stream first; later writes continue behind the padding unless reset comes
 * between.
 */
#include "wirelace/messaging/FSBitOutputStream.h"

#include <bit>

#include "wirelace/core/FatalError.h"
#include "wirelace/messaging/FSSerializationException.h"
#include "wirelace/messaging/FSSerialize.h"

namespace wirelace {

namespace {

// Below full width a signed value must fit in numBits two's-complement bits. A bit count
// below 1 is left to writeBits, which refuses it.
void checkSigned(int64_t value, int numBits, int maxBits, const char16_t* tooManyBits)
{
    if (numBits > maxBits) {
        throw FSSerializationException(tooManyBits);
    }
    if (numBits >= 1 && numBits < maxBits) {
        // For 4 bits the range is -8 to 7. At full width the type itself is the limit, and
        // skipping the test there keeps these expressions from overflowing at 64 bits.
        const int64_t highest = (int64_t { 1 } << (numBits - 1)) - 1;
        const int64_t lowest = -(int64_t { 1 } << (numBits - 1));
        if (value > highest || value < lowest) {
            throw FSSerializationException(u"numBits too low for specified value");
        }
    }
}

void checkUnsigned(uint64_t value, int numBits, int maxBits, const char16_t* tooManyBits, const char16_t* tooSmall)
{
    if (numBits > maxBits) {
        throw FSSerializationException(tooManyBits);
    }
    if (numBits >= 1 && numBits < maxBits && value > (uint64_t { 1 } << numBits) - 1) {
        throw FSSerializationException(tooSmall);
    }
}

void checkWrittenBitsPerByte(int bitsPerByte)
{
    // The reader accepts 1..8 only; refuse what could not be read back.
    if (bitsPerByte < 1 || bitsPerByte > 8) {
        throw FSSerializationException(u"FSBitOutputStream: bits per byte must be 1 to 8");
    }
}

} // namespace

FSBitOutputStream::FSBitOutputStream() = default;

// Fills the accumulator from its top bit down. mBitCount is 0 to 63 on entry and again on return,
// which keeps the shifts below 64.
void FSBitOutputStream::writeBits(int numBits, uint64_t value)
{
    WIRELACE_ASSERT(numBits > 0);
    WIRELACE_ASSERT(numBits <= 64);
    // Moving the value to the top drops the bits above numBits, so a sign-extended -1 written in 4
    // bits leaves just 1111.
    const uint64_t shifted = value << (64 - numBits);
    mAccumulator |= shifted >> mBitCount;
    mBitCount += numBits;
    if (mBitCount >= 64) {
        flushAccumulator();
        mBitCount -= 64;
        // The bits that did not fit start the next group: with 60 bits held, writing 0xAB in 8
        // bits flushes the A and keeps B in the top four bits. A remainder of 0 is handled apart
        // because a shift by 64 is undefined.
        mAccumulator = mBitCount > 0 ? value << (64 - mBitCount) : 0;
    }
}

void FSBitOutputStream::writeINT8(int8_t value, int numBits)
{
    checkSigned(value, numBits, 8, u"FSBitOutputStream::writeINT8: too many bits requested (max 8)");
    writeBits(numBits, static_cast<uint64_t>(static_cast<int64_t>(value)));
}

void FSBitOutputStream::writeUINT8(uint8_t value, int numBits)
{
    checkUnsigned(value, numBits, 8, u"FSBitOutputStream::writeUINT8: too many bits requested (max 8)",
                  u"FSBitOutputStream::writeUINT8: numBits is too small to contain the value");
    writeBits(numBits, value);
}

void FSBitOutputStream::writeINT16(int16_t value, int numBits)
{
    checkSigned(value, numBits, 16, u"FSBitOutputStream::writeINT16: too many bits requested (max 16)");
    writeBits(numBits, static_cast<uint64_t>(static_cast<int64_t>(value)));
}

void FSBitOutputStream::writeUINT16(uint16_t value, int numBits)
{
    checkUnsigned(value, numBits, 16, u"FSBitOutputStream::writeUINT16: too many bits requested (max 16)",
                  u"FSBitOutputStream::writeUINT16: numBits is too small to contain the value");
    writeBits(numBits, value);
}

void FSBitOutputStream::writeINT32(int32_t value, int numBits)
{
    checkSigned(value, numBits, 32, u"FSBitOutputStream::writeINT32: too many bits requested (max 32)");
    writeBits(numBits, static_cast<uint64_t>(static_cast<int64_t>(value)));
}

void FSBitOutputStream::writeUINT32(uint32_t value, int numBits)
{
    checkUnsigned(value, numBits, 32, u"FSBitOutputStream::writeUINT32: too many bits requested (max 32)",
                  u"FSBitOutputStream::writeUINT32: numBits is too small to contain the value");
    writeBits(numBits, value);
}

void FSBitOutputStream::writeINT64(int64_t value, int numBits)
{
    checkSigned(value, numBits, 64, u"FSBitOutputStream::writeINT64: too many bits requested (max 64)");
    writeBits(numBits, static_cast<uint64_t>(value));
}

void FSBitOutputStream::writeChar(char16_t value, int numBits)
{
    if (numBits > 16) {
        throw FSSerializationException(u"FSBitOutputStream::writeChar: too many bits requested");
    }
    if (numBits >= 1 && value > (uint32_t { 1 } << (numBits - 1)) - 1) {
        throw FSSerializationException(u"numBits too low for specified value");
    }
    writeBits(numBits, value);
}

void FSBitOutputStream::writeUINT64(uint64_t value)
{
    writeUINT32(static_cast<uint32_t>(value >> 32), 32);
    writeUINT32(static_cast<uint32_t>(value), 32);
}

void FSBitOutputStream::writeBool(bool value)
{
    // Two bits because the signed range of one bit is -1 to 0, which would refuse the 1.
    writeINT32(value ? 1 : 0, 2);
}

void FSBitOutputStream::writeBytes(const uint8_t* data, int count, int bitsPerByte)
{
    writeByteRun(data, count, bitsPerByte);
}

void FSBitOutputStream::writeByteArray(const ByteArray& bytes, int bitsPerByte)
{
    writeByteRun(bytes.length() > 0 ? bytes.getData() : nullptr, bytes.length(), bitsPerByte);
}

// Both argument checks precede the count, so a run they refuse adds nothing. A byte too large for
// a smaller bitsPerByte is found only in the loop, after the count and the earlier bytes are
// written.
void FSBitOutputStream::writeByteRun(const uint8_t* data, int count, int bitsPerByte)
{
    checkWrittenBitsPerByte(bitsPerByte);
    if (count < 0) {
        throw FSSerializationException(u"FSBitOutputStream: negative byte count");
    }
    writeINT32(count, 32);
    if (bitsPerByte != 8) {
        for (int i = 0; i < count; ++i) {
            writeUINT16(data[i], bitsPerByte);
        }
        return;
    }
    // Padding applies even to an empty run. If 3 bits were held before the count, mBitCount is 35
    // here and 5 zero bits make it 40; three bytes then fill the accumulator.
    if (mBitCount % 8 != 0) {
        writeBits(8 - mBitCount % 8, 0);
    }
    // Byte by byte only until the accumulator is empty; the rest goes in one piece.
    int i = 0;
    while (i < count && mBitCount != 0) {
        writeUINT16(data[i++], 8);
    }
    // Needs the empty accumulator: otherwise these bytes would overtake bits still waiting in it.
    if (i < count) {
        mBuffer.appendRaw(data + i, count - i);
    }
}

void FSBitOutputStream::writeString(const std::u16string& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        // Low byte first; the text "Hi" becomes the count 4 and the bytes 48 00 69 00.
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    writeByteRun(bytes.data(), static_cast<int>(bytes.size()), 8);
}

void FSBitOutputStream::writeStringList(const std::vector<std::u16string>& list)
{
    writeUINT32(static_cast<uint32_t>(list.size()), 32);
    for (const std::u16string& text : list) {
        writeString(text);
    }
}

void FSBitOutputStream::writeFloat(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    // Highest byte first and without alignment to a byte boundary: 1.0f goes out as 3F 80 00 00.
    for (int shift = 24; shift >= 0; shift -= 8) {
        writeUINT16(static_cast<uint16_t>((bits >> shift) & 0xFF), 8);
    }
}

void FSBitOutputStream::writeDouble(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) {
        writeUINT16(static_cast<uint16_t>((bits >> shift) & 0xFF), 8);
    }
}

// Copies out all 8 bytes however few bits are held, and leaves resetting the accumulator and
// mBitCount to the caller.
void FSBitOutputStream::flushAccumulator()
{
    for (int i = 0; i < 8; ++i) {
        mScratch[i] = static_cast<uint8_t>(mAccumulator >> (56 - 8 * i));
    }
    mBuffer.appendRaw(mScratch, 8);
}

// A single pending bit costs 8 bytes, but a repeated call finds mBitCount 0 and adds nothing.
void FSBitOutputStream::finish()
{
    if (mBitCount > 0) {
        flushAccumulator();
        mAccumulator = 0;
        mBitCount = 0;
    }
}

ByteArray* FSBitOutputStream::newByteArray()
{
    finish();
    return mBuffer.toByteArray().release();
}

ByteArray& FSBitOutputStream::toByteArray(ByteArray& out)
{
    finish();
    out = mBuffer.getBytes();
    return out;
}

ByteArray FSBitOutputStream::toByteArray()
{
    finish();
    return mBuffer.getBytes();
}

ByteArray& FSBitOutputStream::serializeObject(ByteArray& out, const FSSerialize& object)
{
    object.serialize(*this);
    return toByteArray(out);
}

const uint8_t* FSBitOutputStream::getBuffer()
{
    finish();
    return mBuffer.data();
}

// To size the data from getBuffer, call this after it, since getBuffer may flush a last group.
int FSBitOutputStream::getByteCount() const
{
    return mBuffer.size();
}

void FSBitOutputStream::reset()
{
    mAccumulator = 0;
    mBitCount = 0;
    mBuffer.reset();
}

} // namespace wirelace
