#pragma once

#include <map>
#include <memory>
#include <string>

#include "wirelace/core/ByteArray.h"

namespace wirelace {

// The library's name/value record: wide-string names, in code-unit order, to byte arrays
// the map owns (text values hold the text's UTF-16 code units). Its serialized form, on
// the bit streams: a 16-bit entry count, then per entry the name as a wide string and the
// value as a byte array of 8 bits per byte.
class StringMap {
public:
    // Serialization refuses larger maps: the count field is a signed 16-bit number.
    static constexpr int maxSerializedEntries = 32767;

    StringMap();
    // Reads the serialized form; throws FSSerializationException for malformed bytes.
    explicit StringMap(const ByteArray& serialized);
    StringMap(const StringMap& other);
    StringMap& operator=(const StringMap& other);
    ~StringMap();

    void clearValues();
    void put(const std::u16string& name, const std::u16string& text);
    void putCopy(const std::u16string& name, const ByteArray& value);
    // The map takes value; an older value is deleted unless it is the same array.
    void putOwned(const std::u16string& name, ByteArray* value);

    bool contains(const std::u16string& name) const;
    // Still owned by the map; null when absent.
    ByteArray* getByteArray(const std::u16string& name) const;
    // The stored bytes as text (ByteArray::toWString: UTF-16 when they hold a zero byte,
    // else narrow text), as the directory's replies come in either form; empty when absent.
    std::u16string getString(const std::u16string& name) const;
    // The value slot of the entry, made with no value when absent.
    std::unique_ptr<ByteArray>& operator[](const std::u16string& name);
    int size() const { return static_cast<int>(mEntries.size()); }

    // Reads the serialized form into this map, keeping entries the bytes do not name.
    void merge(const ByteArray& serialized);

    // Throw FSSerializationException for more than maxSerializedEntries entries.
    ByteArray* serializeToNewArray() const;
    ByteArray toByteArray() const;

    // "<name>value</name>" for every entry in order, values as getString reads them.
    std::u16string toString() const;

    using Entries = std::map<std::u16string, std::unique_ptr<ByteArray>>;
    Entries::const_iterator begin() const { return mEntries.begin(); }
    Entries::const_iterator end() const { return mEntries.end(); }

private:
    void readFrom(const ByteArray& serialized);
    void writeToSharedStream() const;

    Entries mEntries;
};

} // namespace wirelace
