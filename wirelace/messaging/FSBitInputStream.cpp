#include "wirelace/messaging/FSBitInputStream.h"

#include <bit>
#include <memory>

#include "wirelace/core/FatalError.h"
#include "wirelace/core/Utf16Bytes.h"
#include "wirelace/messaging/FSSerializationException.h"

namespace wirelace {

namespace {

const char16_t* const notEnoughBytes = u"attempt to read more bytes than available";

void checkReaderBits(int numBits, int maxBits, const char16_t* message)
{
    if (numBits < 1 || numBits > maxBits) {
        throw FSSerializationException(message);
    }
}

void checkReadBitsPerByte(int bitsPerByte)
{
    if (bitsPerByte < 1 || bitsPerByte > 8) {
        throw FSSerializationException(u"FSBitInputStream: bits per byte must be 1 to 8");
    }
}

} // namespace

FSBitInputStream::FSBitInputStream(const ByteArray* source) : mSource(source)
{
    WIRELACE_ASSERT(source != nullptr);
}

const uint8_t* FSBitInputStream::sourceBytes() const
{
    return mSource->getData();
}

int64_t FSBitInputStream::remainingBits() const
{
    const int length = mSource->length();
    if (mByteIndex >= length) {
        return 0;
    }
    return int64_t { length - mByteIndex - 1 } * 8 + mBitsLeft;
}

uint64_t FSBitInputStream::readBits(int numBits)
{
    if (numBits < 1 || numBits > 64) {
        throw FSSerializationException(u"requested invalid number of bits");
    }
    const int length = mSource->length();
    if (length == 0) {
        return 0;
    }
    int rem = numBits - mBitsLeft;
    const int64_t lastNeeded = int64_t { mByteIndex } + (rem > 0 ? (rem + 7) / 8 : 0);
    if (lastNeeded >= length) {
        throw FSSerializationException(notEnoughBytes);
    }
    const uint8_t* bytes = sourceBytes();
    uint64_t result = uint64_t { bytes[mByteIndex] } << (64 - mBitsLeft);
    if (rem == 0) {
        ++mByteIndex;
        mBitsLeft = 8;
    } else if (rem < 0) {
        mBitsLeft -= numBits;
    } else {
        int shift = 56 - mBitsLeft;
        while (shift >= 0 && rem > 0) {
            rem -= 8;
            ++mByteIndex;
            result |= uint64_t { bytes[mByteIndex] } << shift;
            shift -= 8;
        }
        if (rem > 0) {
            // The last byte needed is used only in part.
            mBitsLeft = 8 - rem;
            ++mByteIndex;
            result |= uint64_t { bytes[mByteIndex] } >> mBitsLeft;
        } else if (rem == 0) {
            ++mByteIndex;
            mBitsLeft = 8;
        } else {
            mBitsLeft = -rem;
        }
    }
    return result >> (64 - numBits);
}

int8_t FSBitInputStream::readINT8(int numBits)
{
    checkReaderBits(numBits, 8, u"FSBitInputStream::readINT8: invalid number of bits requested (1 to 8)");
    return static_cast<int8_t>(readBits(numBits));
}

uint8_t FSBitInputStream::readUINT8(int numBits)
{
    checkReaderBits(numBits, 8, u"FSBitInputStream::readUINT8: invalid number of bits requested (1 to 8)");
    return static_cast<uint8_t>(readBits(numBits));
}

int16_t FSBitInputStream::readINT16(int numBits)
{
    checkReaderBits(numBits, 16, u"FSBitInputStream::readINT16: invalid number of bits requested (1 to 16)");
    return static_cast<int16_t>(readBits(numBits));
}

uint16_t FSBitInputStream::readUINT16(int numBits)
{
    checkReaderBits(numBits, 16, u"FSBitInputStream::readUINT16: invalid number of bits requested (1 to 16)");
    return static_cast<uint16_t>(readBits(numBits));
}

char16_t FSBitInputStream::readChar(int numBits)
{
    checkReaderBits(numBits, 16, u"FSBitInputStream::readChar: invalid number of bits requested (1 to 16)");
    return static_cast<char16_t>(readBits(numBits));
}

int32_t FSBitInputStream::readINT32(int numBits)
{
    checkReaderBits(numBits, 32, u"FSBitInputStream::readINT32: invalid number of bits requested (1 to 32)");
    return static_cast<int32_t>(readBits(numBits));
}

uint32_t FSBitInputStream::readUINT32(int numBits)
{
    checkReaderBits(numBits, 32, u"FSBitInputStream::readUINT32: invalid number of bits requested (1 to 32)");
    return static_cast<uint32_t>(readBits(numBits));
}

int64_t FSBitInputStream::readINT64()
{
    const uint64_t high = readUINT32(32);
    const uint64_t low = readUINT32(32);
    return static_cast<int64_t>((high << 32) | low);
}

bool FSBitInputStream::readBool()
{
    return readBits(2) == 1;
}

std::vector<uint8_t> FSBitInputStream::readBytes(int bitsPerByte)
{
    // Only for bit widths other than 8, which are never byte-aligned.
    const int32_t length = readINT32(32);
    if (length < 0) {
        throw FSSerializationException(u"negative byte array length in stream");
    }
    if (mSource->length() > 0 && int64_t { length } * bitsPerByte > remainingBits()) {
        throw FSSerializationException(notEnoughBytes);
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(mSource->length() > 0 ? length : 0));
    for (int32_t i = 0; i < length; ++i) {
        bytes.push_back(static_cast<uint8_t>(readINT16(bitsPerByte)));
    }
    return bytes;
}

ByteArray* FSBitInputStream::readNewByteArray(int bitsPerByte)
{
    auto result = std::make_unique<ByteArray>(0);
    readByteArray(*result, bitsPerByte);
    return result.release();
}

ByteArray& FSBitInputStream::readByteArray(ByteArray& out, int bitsPerByte)
{
    checkReadBitsPerByte(bitsPerByte);
    if (bitsPerByte != 8) {
        const std::vector<uint8_t> bytes = readBytes(bitsPerByte);
        out = ByteArray(bytes.data(), static_cast<int>(bytes.size()), true);
        return out;
    }
    const int32_t length = readINT32(32);
    if (length < 0) {
        throw FSSerializationException(u"negative byte array length in stream");
    }
    if (length == 0) {
        // Nothing to copy; a partly read byte is skipped all the same.
        if (mBitsLeft != 8) {
            ++mByteIndex;
            mBitsLeft = 8;
        }
        out = ByteArray(0);
        return out;
    }
    if (mBitsLeft != 8) {
        ++mByteIndex;
        mBitsLeft = 8;
    }
    if (int64_t { mByteIndex } + length > mSource->length()) {
        throw FSSerializationException(notEnoughBytes);
    }
    out = ByteArray(*mSource, mByteIndex, length);
    mByteIndex += length;
    return out;
}

std::u16string& FSBitInputStream::readString(std::u16string& out)
{
    ByteArray bytes(0);
    readByteArray(bytes, 8);
    out = utf16FromBytes(bytes);
    return out;
}

void FSBitInputStream::readStringList(std::vector<std::u16string>& out)
{
    const uint32_t len = readUINT32(32);
    // Each element takes at least its 32-bit length, so a hostile count ends at the
    // source's end instead of growing the list without bound.
    for (uint32_t i = 0; i < len; ++i) {
        std::u16string element;
        out.push_back(readString(element));
    }
    wirelaceAssert(out.size() == len, u"theList.size() == len");
}

float FSBitInputStream::readFloat()
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits = (bits << 8) | static_cast<uint8_t>(readINT16(8));
    }
    return std::bit_cast<float>(bits);
}

double FSBitInputStream::readDouble()
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits = (bits << 8) | static_cast<uint8_t>(readINT16(8));
    }
    return std::bit_cast<double>(bits);
}

const uint8_t* FSBitInputStream::readRawBytes(int& length)
{
    const int32_t count = readINT32(32);
    if (count < 0) {
        throw FSSerializationException(u"negative byte array length in stream");
    }
    if (int64_t { mByteIndex } + count > mSource->length()) {
        throw FSSerializationException(notEnoughBytes);
    }
    length = count;
    if (count == 0) {
        return nullptr;
    }
    const uint8_t* start = sourceBytes() + mByteIndex;
    mByteIndex += count;
    return start;
}

} // namespace wirelace
