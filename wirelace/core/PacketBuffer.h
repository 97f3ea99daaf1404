#pragma once

#include <cstdint>
#include <memory>

#include "wirelace/core/ByteArray.h"

namespace wirelace {

// A growable byte queue: appended at the back, consumed from the front. Capacity grows in
// steps of 1024 bytes and never shrinks, so steady traffic causes no allocation.
class PacketBuffer {
public:
    static constexpr int32_t capacityStep = 1024;

    PacketBuffer();
    explicit PacketBuffer(int32_t capacity);
    explicit PacketBuffer(const ByteArray* inBytes);
    PacketBuffer(const PacketBuffer&) = delete;
    PacketBuffer& operator=(const PacketBuffer&) = delete;
    ~PacketBuffer();

    void clear(int32_t n);
    void reset() { clear(capacityStep); }
    void reserve(int32_t n);
    // Reserves n when fewer bytes are in use; returns the bytes in use.
    int32_t ensure(int32_t n);

    void appendRaw(const uint8_t* bytes, int32_t n);
    // Room for n more bytes at the back, to be filled in place (by a socket read) and then
    // counted with commit: received bytes are copied once, by the kernel.
    uint8_t* spaceFor(int32_t n);
    void commit(int32_t n);
    void append(const ByteArray* inBytes);
    void appendSlice(const ByteArray* inBytes, int32_t offset, int32_t len);
    void appendBuffer(const PacketBuffer* inBuffer);

    std::unique_ptr<ByteArray> toByteArray() const;
    ByteArray getBytes() const;
    // A copy of the first n bytes, which are then consumed.
    std::unique_ptr<ByteArray> take(int32_t n);
    void consume(int32_t size);

    uint8_t* data() { return mBuffer; }
    const uint8_t* data() const { return mBuffer; }
    int32_t size() const { return mBufferSize; }
    int32_t capacity() const { return mCapacity; }

private:
    uint8_t* mBuffer = nullptr;
    int32_t mBufferSize = 0;
    int32_t mCapacity = 0;
};

} // namespace wirelace
