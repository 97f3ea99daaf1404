#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>

namespace wirelace {

// A length-counted byte block. An owned array allocates a guard word behind its data that
// catches overruns; a view merely points at bytes owned elsewhere. Numbers inside are
// big-endian: typed writes are bounds-checked, typed reads are not (framing code checks a
// frame's length once).
class ByteArray {
public:
    static constexpr int32_t maxByteArraySize = 0x40000000;
    static constexpr uint32_t guardWord = 0xC0DEFACE;

    // Owned, n bytes of '*'.
    explicit ByteArray(int32_t n);
    // copy false: a view of the caller's bytes; true: an owned copy.
    ByteArray(const uint8_t* bytes, int32_t n, bool copy);
    ByteArray(const ByteArray& other);
    // Owned copy of source bytes [offset, offset + n).
    ByteArray(const ByteArray& source, int32_t offset, int32_t n);
    // The UTF-16 code units, low byte first.
    explicit ByteArray(const std::u16string& text);
    explicit ByteArray(const std::string& text);
    ByteArray(ByteArray&& other) noexcept;
    ByteArray& operator=(const ByteArray& other);
    ByteArray& operator=(ByteArray&& other) noexcept;
    ~ByteArray()
    {
        if (mOwned)
            release();
    }

    // A view of n bytes that the caller has already checked, made without any checks: one
    // per received message.
    static ByteArray view(const uint8_t* bytes, int32_t n) noexcept { return ByteArray(bytes, n); }

    int32_t length() const { return mLength; }
    bool isOwned() const { return mOwned; }
    // Views are never checked: they have no guard word.
    bool checkSentinel() const { return !mOwned || ownedSentinelHolds(); }

    uint8_t* getData()
    {
        checkSentinelForData();
        return mData;
    }
    const uint8_t* getData() const
    {
        checkSentinelForData();
        return mData;
    }
    uint8_t* pointerAt(int32_t offset);
    const uint8_t* constPointerAt(int32_t offset) const;

    // Unchecked: the caller guarantees offset + width <= length().
    uint32_t getUInt32BE(int32_t offset) const;
    int32_t getInt16BE(int32_t offset) const;
    uint16_t getUInt16BE(int32_t offset) const;
    uint8_t getByte(int32_t offset) const;

    void putInt64BE(int32_t offset, int64_t value);
    void putInt32BE(int32_t offset, int32_t value);
    void putInt16BE(int32_t offset, int16_t value);
    void putUInt16BE(int32_t offset, uint16_t value);
    void putByte(int32_t offset, uint8_t value);

    // Copies n bytes of source, from sourceOffset, to offset.
    void copyFrom(int32_t offset, const ByteArray& source, int32_t sourceOffset, int32_t n);

    bool contains(uint8_t value) const;
    bool operator==(const ByteArray& other) const;
    bool operator!=(const ByteArray& other) const { return !(*this == other); }
    // Whether bytes [offset, offset + n) equal other's; n = 0 means to the end, for equal lengths only.
    bool compare(const ByteArray& other, int32_t offset, int32_t n) const;

    std::u16string toHexString() const;
    // Null for an odd length or a character outside "0123456789ABCDEF".
    static std::unique_ptr<ByteArray> fromHexString(const std::u16string& text);
    // UTF-16 (low byte first, up to a NUL) when any byte is zero, else narrow text.
    std::u16string toWString() const;

    // Serialized form: int32 little-endian length, then the bytes.
    void serializeIntoFile(std::FILE* file) const;
    static std::unique_ptr<ByteArray> deserializeFromFile(std::FILE* file);
    void writeToStream(std::ostream& out) const;
    static std::unique_ptr<ByteArray> readFromStream(std::istream& in);

private:
    ByteArray(const uint8_t* bytes, int32_t n) noexcept : mLength(n), mData(const_cast<uint8_t*>(bytes)) { }
    bool ownedSentinelHolds() const;
    void checkSentinelForData() const
    {
        if (mOwned && !ownedSentinelHolds())
            sentinelFailed();
    }
    [[noreturn]] static void sentinelFailed();
    void allocate(int32_t n);
    void checkRange(int32_t offset, int32_t width) const;
    void release() noexcept;

    int32_t mLength = 0;
    uint8_t* mData = nullptr;
    bool mOwned = false;
};

ByteArray operator+(const ByteArray& a, const ByteArray& b);
// The serialized form.
std::ostream& operator<<(std::ostream& out, const ByteArray& bytes);
// The bytes as decimal numbers separated by ", ".
std::wostream& operator<<(std::wostream& out, const ByteArray& bytes);

} // namespace wirelace
