/*
 * Holds a run of bytes that either owns its storage or borrows the caller's. Owned storage comes
 * from allocate, which puts a four-byte guard word behind the data; many methods check that
 * sentinel first to notice overruns. Range checks add offset and width in 64 bits, so the sum
 * cannot wrap. The number accessors work big-endian, while the length word in front of serialized
 * arrays, and text stored as UTF-16, go low byte first.
 */
#include "wirelace/core/ByteArray.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <vector>

#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/TextConversion.h"

namespace wirelace {

namespace {

constexpr char16_t kBadLength[] = u"Invalid length passed to constructor";
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
// Serialized data is read in pieces, so a forged length costs no more memory than the
// bytes actually present.
constexpr size_t kReadChunk = 64 * 1024;

// Low byte first whatever the machine's order: 300 (0x12C) becomes 2C 01 00 00.
void encodeLength(int32_t length, uint8_t out[4])
{
    auto value = static_cast<uint32_t>(length);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Four FF bytes give -1, so callers must test for a negative length before they read on.
int32_t decodeLength(const uint8_t in[4])
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

// Reads exactly length bytes through readSome(buffer, n) -> count; false on a short read.
template <class ReadSome>
bool readExactly(int32_t length, std::vector<uint8_t>& bytes, ReadSome readSome)
{
    bytes.clear();
    // The length must not be negative, as the cast would make it huge. 70000 bytes are read as
    // pieces of 65536 and 4464.
    size_t wanted = static_cast<size_t>(length);
    while (bytes.size() < wanted) {
        size_t piece = std::min(kReadChunk, wanted - bytes.size());
        size_t before = bytes.size();
        bytes.resize(before + piece);
        size_t got = readSome(bytes.data() + before, piece);
        if (got != piece) {
            return false;
        }
    }
    return true;
}

// Only capital digits match: 'a' gives -1, so fromHexString refuses lower-case text.
int hexValue(char16_t c)
{
    for (int i = 0; i < 16; ++i) {
        if (kHexDigits[i] == c) {
            return i;
        }
    }
    return -1;
}

} // namespace

ByteArray::ByteArray(int32_t n)
{
    allocate(n);
}

ByteArray::ByteArray(const uint8_t* bytes, int32_t n, bool copy)
{
    // A host may pass any count or pointer: a negative count, or bytes without storage,
    // would otherwise be read as a huge length or through a null pointer.
    if (n < 0 || (bytes == nullptr && n > 0)) {
        throw ArrayBoundsExceededException(kBadLength);
    }
    // A borrowed array gets no guard word. The caller's bytes must outlive this object, and the
    // put methods write straight into them despite the const parameter.
    if (!copy) {
        mLength = n;
        mData = const_cast<uint8_t*>(bytes);
        return;
    }
    allocate(n);
    if (n > 0) {
        std::memcpy(mData, bytes, static_cast<size_t>(n));
    }
}

// The copy owns its storage even when the source only borrowed.
ByteArray::ByteArray(const ByteArray& other)
{
    allocate(other.mLength);
    if (mLength > 0) {
        std::memcpy(mData, other.mData, static_cast<size_t>(mLength));
    }
}

ByteArray::ByteArray(const ByteArray& source, int32_t offset, int32_t n)
{
    // Offsets and lengths often come from peer data: reject negatives and overflow too.
    if (offset < 0 || n < 0 || static_cast<int64_t>(offset) + n > source.mLength) {
        throw ArrayBoundsExceededException(kBadLength);
    }
    allocate(n);
    if (n > 0) {
        std::memcpy(mData, source.mData + offset, static_cast<size_t>(n));
    }
}

ByteArray::ByteArray(const std::u16string& text)
{
    if (text.size() > static_cast<size_t>(maxByteArraySize)) {
        throw MemoryAllocationFailureException(u"allocating ByteArray");
    }
    allocate(static_cast<int32_t>(text.size() * 2));
    // Two bytes per code unit, low byte first and without a terminator: "A" becomes 41 00.
    for (size_t i = 0; i < text.size(); ++i) {
        mData[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        mData[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
}

ByteArray::ByteArray(const std::string& text)
{
    if (text.size() > static_cast<size_t>(INT32_MAX)) {
        throw MemoryAllocationFailureException(u"allocating ByteArray");
    }
    allocate(static_cast<int32_t>(text.size()));
    if (!text.empty()) {
        std::memcpy(mData, text.data(), text.size());
    }
}

ByteArray::ByteArray(ByteArray&& other) noexcept : mLength(other.mLength), mData(other.mData), mOwned(other.mOwned)
{
    other.mLength = 0;
    other.mData = nullptr;
    other.mOwned = false;
}

ByteArray& ByteArray::operator=(const ByteArray& other)
{
    if (this != &other) {
        // The copy is made before the old bytes are released, so a failed allocation leaves this
        // array as it was.
        ByteArray copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ByteArray& ByteArray::operator=(ByteArray&& other) noexcept
{
    // Without this test a self-move would release the very storage it is about to take. mOwned
    // travels along, so a borrowed array stays borrowed.
    if (this != &other) {
        release();
        mLength = other.mLength;
        mData = other.mData;
        mOwned = other.mOwned;
        other.mLength = 0;
        other.mData = nullptr;
        other.mOwned = false;
    }
    return *this;
}

void ByteArray::release() noexcept
{
    if (mOwned) {
        delete[] mData;
    }
    mData = nullptr;
    mLength = 0;
    mOwned = false;
}

// Does not free earlier storage, so it belongs in constructors, where there is none yet. The
// fields are set last, so a throw leaves them untouched.
void ByteArray::allocate(int32_t n)
{
    if (n < 0) {
        throw ArrayBoundsExceededException(kBadLength);
    }
    // Added as size_t, so the four guard bytes cannot overflow a length near the int32_t limit.
    // nothrow allows the library's own exception instead of std::bad_alloc.
    auto* data = new (std::nothrow) uint8_t[static_cast<size_t>(n) + 4];
    if (data == nullptr) {
        throw MemoryAllocationFailureException(u"allocating ByteArray");
    }
    std::memset(data, '*', static_cast<size_t>(n));
    const uint32_t guard = guardWord; // machine byte order
    // Copied bytewise because data + n need not be aligned for a 32-bit write.
    std::memcpy(data + n, &guard, 4);
    mData = data;
    mLength = n;
    mOwned = true;
}

void ByteArray::sentinelFailed()
{
    assertionFailed(u"checkSentinel()");
}

// Meant for storage made by allocate: a borrowed array has no guard word, and these four bytes
// would lie past its end. Null data counts as failed.
bool ByteArray::ownedSentinelHolds() const
{
    if (mData == nullptr) {
        return false;
    }
    uint32_t guard = 0;
    std::memcpy(&guard, mData + mLength, 4);
    return guard == guardWord;
}

// With length 10, offset 8 and width 4 end at 12 and throw, while offset 10 with width 0 passes.
void ByteArray::checkRange(int32_t offset, int32_t width) const
{
    if (offset < 0 || width < 0 || static_cast<int64_t>(offset) + width > mLength) {
        throw ArrayBoundsExceededException(u"");
    }
}

// Only the single byte at offset is checked, so a caller reading on from the pointer must watch
// the length. An empty array throws for every offset.
uint8_t* ByteArray::pointerAt(int32_t offset)
{
    WIRELACE_ASSERT(checkSentinel());
    checkRange(offset, 1);
    return mData + offset;
}

const uint8_t* ByteArray::constPointerAt(int32_t offset) const
{
    WIRELACE_ASSERT(checkSentinel());
    checkRange(offset, 1);
    return mData + offset;
}

uint32_t ByteArray::getUInt32BE(int32_t offset) const
{
    const uint8_t* p = mData + offset;
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
        (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

int32_t ByteArray::getInt16BE(int32_t offset) const
{
    // The int16_t cast brings the sign back: FF FE is 65534 unsigned and -2 here.
    return static_cast<int16_t>(getUInt16BE(offset));
}

uint16_t ByteArray::getUInt16BE(int32_t offset) const
{
    return static_cast<uint16_t>((mData[offset] << 8) | mData[offset + 1]);
}

uint8_t ByteArray::getByte(int32_t offset) const
{
    return mData[offset];
}

void ByteArray::putInt64BE(int32_t offset, int64_t value)
{
    // Checked before the first write, so a failed put changes nothing. The loop fills from the
    // last byte back, taking the lowest eight bits each time.
    checkRange(offset, 8);
    auto bits = static_cast<uint64_t>(value);
    for (int i = 7; i >= 0; --i) {
        mData[offset + i] = static_cast<uint8_t>(bits);
        bits >>= 8;
    }
}

void ByteArray::putInt32BE(int32_t offset, int32_t value)
{
    checkRange(offset, 4);
    auto bits = static_cast<uint32_t>(value);
    for (int i = 3; i >= 0; --i) {
        mData[offset + i] = static_cast<uint8_t>(bits);
        bits >>= 8;
    }
}

void ByteArray::putInt16BE(int32_t offset, int16_t value)
{
    putUInt16BE(offset, static_cast<uint16_t>(value));
}

void ByteArray::putUInt16BE(int32_t offset, uint16_t value)
{
    checkRange(offset, 2);
    mData[offset] = static_cast<uint8_t>(value >> 8);
    mData[offset + 1] = static_cast<uint8_t>(value);
}

void ByteArray::putByte(int32_t offset, uint8_t value)
{
    checkRange(offset, 1);
    mData[offset] = value;
}

void ByteArray::copyFrom(int32_t offset, const ByteArray& source, int32_t sourceOffset, int32_t n)
{
    // Both ranges are checked before a byte moves. memmove allows the source to be this same array
    // with overlapping ranges, and n = 0 skips the call.
    checkRange(offset, n);
    source.checkRange(sourceOffset, n);
    if (n > 0) {
        std::memmove(mData + offset, source.mData + sourceOffset, static_cast<size_t>(n));
    }
}

bool ByteArray::contains(uint8_t value) const
{
    return mLength > 0 && std::memchr(mData, value, static_cast<size_t>(mLength)) != nullptr;
}

bool ByteArray::operator==(const ByteArray& b) const
{
    if (this == &b) {
        return true;
    }
    WIRELACE_ASSERT(checkSentinel());
    WIRELACE_ASSERT(b.checkSentinel());
    if (mLength != b.mLength) {
        return false;
    }
    if (mData == b.mData || mLength == 0) {
        return true;
    }
    return std::memcmp(mData, b.mData, static_cast<size_t>(mLength)) == 0;
}

// Compares bytes at the same offset in both arrays. A range outside this array fails the
// assertion, while one outside the other array only gives false.
bool ByteArray::compare(const ByteArray& other, int32_t offset, int32_t n) const
{
    wirelaceAssert(offset >= 0 && n >= 0 && static_cast<int64_t>(offset) + n <= mLength,
                   u"tried to compare() with bad offset or length values");
    if (&other == this) {
        return true;
    }
    WIRELACE_ASSERT(checkSentinel());
    if (other.mLength < static_cast<int64_t>(offset) + n) {
        return false;
    }
    // n = 0 means up to the end, and then the lengths must match too: with length 10 and offset 4,
    // the other array must also be 10 long, and bytes 4 to 9 are compared.
    if (n == 0) {
        if (other.mLength != mLength) {
            return false;
        }
        n = mLength - offset;
    }
    return n == 0 || std::memcmp(mData + offset, other.mData + offset, static_cast<size_t>(n)) == 0;
}

std::u16string ByteArray::toHexString() const
{
    WIRELACE_ASSERT(checkSentinel());
    std::u16string text;
    text.reserve(static_cast<size_t>(mLength) * 2);
    for (int32_t i = 0; i < mLength; ++i) {
        text.push_back(kHexDigits[mData[i] >> 4]);
        text.push_back(kHexDigits[mData[i] & 0xF]);
    }
    return text;
}

// Gives null for an odd number of digits, too long a text or a character hexValue refuses. An
// empty text is valid and gives an empty array; "2A" gives the byte 16 * 2 + 10 = 42.
std::unique_ptr<ByteArray> ByteArray::fromHexString(const std::u16string& text)
{
    if (text.size() % 2 != 0 || text.size() / 2 > static_cast<size_t>(maxByteArraySize)) {
        return nullptr;
    }
    auto newArray = std::make_unique<ByteArray>(static_cast<int32_t>(text.size() / 2));
    for (int32_t i = 0; i < newArray->mLength; ++i) {
        int high = hexValue(text[2 * i]);
        int low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return nullptr;
        }
        newArray->mData[i] = static_cast<uint8_t>(16 * high + low);
    }
    wirelaceAssert(newArray->checkSentinel(), u"newArray->checkSentinel()");
    return newArray;
}

std::u16string ByteArray::toWString() const
{
    WIRELACE_ASSERT(checkSentinel());
    if (mLength == 0) {
        return std::u16string();
    }
    // A zero byte anywhere decides the reading: without one the bytes are taken as narrow text. 41
    // 00 42 has one and gives "AB"; a NUL unit ends the text early.
    if (!contains(0)) {
        return narrowToWide(std::string(reinterpret_cast<const char*>(mData), static_cast<size_t>(mLength)));
    }
    // UTF-16, low byte first; an odd last byte pairs with a NUL.
    std::u16string text;
    for (int32_t i = 0; i < mLength; i += 2) {
        unsigned low = mData[i];
        unsigned high = i + 1 < mLength ? mData[i + 1] : 0;
        auto unit = static_cast<char16_t>(low | (high << 8));
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

void ByteArray::serializeIntoFile(std::FILE* file) const
{
    WIRELACE_ASSERT(checkSentinel());
    uint8_t lengthWord[4];
    encodeLength(mLength, lengthWord);
    size_t written = std::fwrite(lengthWord, 1, 4, file);
    // The data follows only a complete length word, and the total is checked once below. An empty
    // array is just four zero bytes.
    if (written == 4 && mLength > 0) {
        written += std::fwrite(mData, 1, static_cast<size_t>(mLength), file);
    }
    if (written < 4 + static_cast<size_t>(mLength)) {
        throw IOException(u"IOException in ByteArray::serializeIntoFile");
    }
}

std::unique_ptr<ByteArray> ByteArray::deserializeFromFile(std::FILE* file)
{
    const char16_t* ioFailure = u"IOException in ByteArray::deserializeFromFile";
    uint8_t lengthWord[4];
    size_t got = std::fread(lengthWord, 1, 4, file);
    if (std::ferror(file) || got != 4) {
        throw IOException(ioFailure);
    }
    int32_t length = decodeLength(lengthWord);
    // Tested before any data is read; a length equal to maxByteArraySize is already refused.
    if (length < 0 || length >= maxByteArraySize) {
        throw IOException(u"bad length found in ByteArray::deserializeFromFile");
    }
    std::vector<uint8_t> bytes;
    bool complete =
        readExactly(length, bytes, [file](uint8_t* buffer, size_t n) { return std::fread(buffer, 1, n, file); });
    if (!complete) {
        throw IOException(ioFailure);
    }
    // For length 0 the vector's pointer may be null, which the copying constructor accepts.
    return std::make_unique<ByteArray>(bytes.data(), length, true);
}

// Uses the layout of serializeIntoFile: the length word, then the raw bytes.
void ByteArray::writeToStream(std::ostream& out) const
{
    WIRELACE_ASSERT(checkSentinel());
    uint8_t lengthWord[4];
    encodeLength(mLength, lengthWord);
    out.write(reinterpret_cast<const char*>(lengthWord), 4);
    if (mLength > 0) {
        out.write(reinterpret_cast<const char*>(mData), mLength);
    }
}

std::unique_ptr<ByteArray> ByteArray::readFromStream(std::istream& in)
{
    // A stream that ends early is an input failure, not a broken rule of ours.
    const char16_t* ioFailure = u"IOException in ByteArray::readFromStream";
    uint8_t lengthWord[4];
    in.read(reinterpret_cast<char*>(lengthWord), 4);
    if (in.gcount() != 4) {
        throw IOException(ioFailure);
    }
    int32_t length = decodeLength(lengthWord);
    // A length out of range fails an assertion here, whereas deserializeFromFile throws
    // IOException for it.
    wirelaceAssert(length < maxByteArraySize, u"length.value < maxByteArraySize");
    wirelaceAssert(length >= 0, u"length.value >= 0");
    std::vector<uint8_t> bytes;
    bool complete = readExactly(length, bytes, [&in](uint8_t* buffer, size_t n) {
        in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(n));
        // gcount tells how much this one read delivered, which is how readExactly notices an early
        // end.
        return static_cast<size_t>(in.gcount());
    });
    if (!complete) {
        throw IOException(ioFailure);
    }
    auto ba = std::make_unique<ByteArray>(bytes.data(), length, true);
    WIRELACE_ASSERT(ba->checkSentinel());
    return ba;
}

ByteArray operator+(const ByteArray& a, const ByteArray& b)
{
    // Summed in 64 bits first, so the 32-bit sum used for the allocation cannot overflow.
    if (static_cast<int64_t>(a.length()) + b.length() > INT32_MAX) {
        throw MemoryAllocationFailureException(u"allocating ByteArray");
    }
    ByteArray bigOne(a.length() + b.length());
    bigOne.copyFrom(0, a, 0, a.length());
    bigOne.copyFrom(a.length(), b, 0, b.length());
    WIRELACE_ASSERT(bigOne.checkSentinel());
    return bigOne;
}

// Writes the binary form with its length word, unlike the wide-stream operator, which prints
// readable numbers.
std::ostream& operator<<(std::ostream& out, const ByteArray& bytes)
{
    bytes.writeToStream(out);
    return out;
}

std::wostream& operator<<(std::wostream& out, const ByteArray& bytes)
{
    const uint8_t* data = bytes.getData();
    for (int32_t i = 0; i < bytes.length(); ++i) {
        if (i > 0) {
            out << L", ";
        }
        // The cast prints a number and not a character: bytes 1 and 255 come out as "1, 255".
        out << static_cast<unsigned>(data[i]);
    }
    return out;
}

} // namespace wirelace
