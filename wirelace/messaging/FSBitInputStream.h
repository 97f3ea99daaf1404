#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wirelace/core/ByteArray.h"

namespace wirelace {

// Reads what FSBitOutputStream wrote, most significant bit first, from a ByteArray that
// stays the caller's and must outlive the stream. Signed readers do not sign-extend, so
// signed values round-trip only at full width. An empty source reads as endless zeros.
// Every length read from the source is checked against what remains before anything is
// allocated or copied; failures throw FSSerializationException.
class FSBitInputStream {
public:
    explicit FSBitInputStream(const ByteArray* source);

    // The next numBits (1..64) bits, not sign-extended.
    uint64_t readBits(int numBits);

    int8_t readINT8(int numBits);
    uint8_t readUINT8(int numBits);
    int16_t readINT16(int numBits);
    uint16_t readUINT16(int numBits);
    char16_t readChar(int numBits);
    int32_t readINT32(int numBits);
    uint32_t readUINT32(int numBits);
    int64_t readINT64();
    // True only for the two bits 01.
    bool readBool();

    // A 32-bit length, then (at 8 bits per byte, after skipping a partly read byte) that
    // many bytes; bitsPerByte is 1..8. The caller owns the new array.
    ByteArray* readNewByteArray(int bitsPerByte);
    ByteArray& readByteArray(ByteArray& out, int bitsPerByte);
    std::u16string& readString(std::u16string& out);
    void readStringList(std::vector<std::u16string>& out);
    float readFloat();
    double readDouble();

    // A 32-bit length, then a pointer to that many bytes of the source at the current byte
    // index, which moves past them.
    const uint8_t* readRawBytes(int& length);

private:
    std::vector<uint8_t> readBytes(int bitsPerByte);
    int64_t remainingBits() const;
    const uint8_t* sourceBytes() const;

    const ByteArray* mSource;
    int mByteIndex = 0;
    int mBitsLeft = 8;
};

} // namespace wirelace
