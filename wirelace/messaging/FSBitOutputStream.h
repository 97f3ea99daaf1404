#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/PacketBuffer.h"

namespace wirelace {

class FSSerialize;

// The library's serialization format, written: a bit stream, most significant bit first,
// in which every typed value has an explicit bit count and is range-checked. Bits gather
// in a 64-bit accumulator that is flushed as 8 bytes; finishing the stream pads the last
// group with zero bits to its 8 bytes. Failures throw FSSerializationException.
class FSBitOutputStream {
public:
    FSBitOutputStream();
    FSBitOutputStream(const FSBitOutputStream&) = delete;
    FSBitOutputStream& operator=(const FSBitOutputStream&) = delete;

    // The low numBits (1..64) bits of value.
    void writeBits(int numBits, uint64_t value);

    void writeINT8(int8_t value, int numBits);
    void writeUINT8(uint8_t value, int numBits);
    void writeINT16(int16_t value, int numBits);
    void writeUINT16(uint16_t value, int numBits);
    void writeINT32(int32_t value, int numBits);
    void writeUINT32(uint32_t value, int numBits);
    void writeINT64(int64_t value, int numBits);
    // Characters below 2^(numBits - 1) only: 0x8000 and above cannot be written.
    void writeChar(char16_t value, int numBits);
    void writeUINT64(uint64_t value);
    void writeBool(bool value);

    // A 32-bit count, then (at 8 bits per byte) zero bits to the next byte boundary, then
    // every byte in bitsPerByte (1..8) bits.
    void writeBytes(const uint8_t* data, int count, int bitsPerByte);
    void writeByteArray(const ByteArray& bytes, int bitsPerByte);
    // The UTF-16LE code units of the text as a byte array of 8 bits per byte.
    void writeString(const std::u16string& text);
    void writeStringList(const std::vector<std::u16string>& list);
    void writeFloat(float value);
    void writeDouble(double value);

    // Finish the stream and hand out every byte written so far (finishing does not reset).
    ByteArray* newByteArray();
    ByteArray& toByteArray(ByteArray& out);
    ByteArray toByteArray();
    // Has the object write itself to this stream (not reset first), then finishes it into out.
    ByteArray& serializeObject(ByteArray& out, const FSSerialize& object);
    const uint8_t* getBuffer();
    // Bytes flushed so far; a partly filled accumulator does not count.
    int getByteCount() const;

    // Empty again, for reuse.
    void reset();

private:
    void writeByteRun(const uint8_t* data, int count, int bitsPerByte);
    void flushAccumulator();
    void finish();

    uint64_t mAccumulator = 0;
    int mBitCount = 0;
    uint8_t mScratch[8] = {};
    PacketBuffer mBuffer;
};

} // namespace wirelace
