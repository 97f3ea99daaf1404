#include "wirelace/core/StringMap.h"

#include "wirelace/core/SingletonList.h"
#include "wirelace/messaging/FSBitInputStream.h"
#include "wirelace/messaging/FSBitOutputStream.h"
#include "wirelace/messaging/FSSerializationException.h"

namespace wirelace {

namespace {

// One stream serves every map; the singleton registry frees it at teardown.
FSBitOutputStream* sharedStream = nullptr;

FSBitOutputStream& resetSharedStream()
{
    if (sharedStream == nullptr) {
        sharedStream = new FSBitOutputStream();
        SingletonList::instance().registerCleanup(&sharedStream);
    }
    sharedStream->reset();
    return *sharedStream;
}

} // namespace

StringMap::StringMap() = default;

StringMap::StringMap(const ByteArray& serialized)
{
    readFrom(serialized);
}

StringMap::StringMap(const StringMap& other)
{
    for (const auto& [name, value] : other.mEntries) {
        mEntries[name] = value ? std::make_unique<ByteArray>(*value) : nullptr;
    }
}

StringMap& StringMap::operator=(const StringMap& other)
{
    if (this != &other) {
        StringMap copy(other);
        mEntries.swap(copy.mEntries);
    }
    return *this;
}

StringMap::~StringMap() = default;

void StringMap::clearValues()
{
    mEntries.clear();
}

void StringMap::put(const std::u16string& name, const std::u16string& text)
{
    mEntries[name] = std::make_unique<ByteArray>(text);
}

void StringMap::putCopy(const std::u16string& name, const ByteArray& value)
{
    mEntries[name] = std::make_unique<ByteArray>(value);
}

void StringMap::putOwned(const std::u16string& name, ByteArray* value)
{
    std::unique_ptr<ByteArray>& slot = mEntries[name];
    if (slot.get() != value) {
        slot.reset(value);
    }
}

bool StringMap::contains(const std::u16string& name) const
{
    return mEntries.count(name) != 0;
}

ByteArray* StringMap::getByteArray(const std::u16string& name) const
{
    const auto it = mEntries.find(name);
    return it == mEntries.end() ? nullptr : it->second.get();
}

std::u16string StringMap::getString(const std::u16string& name) const
{
    const ByteArray* value = getByteArray(name);
    return value ? value->toWString() : std::u16string();
}

std::unique_ptr<ByteArray>& StringMap::operator[](const std::u16string& name)
{
    return mEntries[name];
}

void StringMap::merge(const ByteArray& serialized)
{
    readFrom(serialized);
}

void StringMap::readFrom(const ByteArray& serialized)
{
    FSBitInputStream in(&serialized);
    // Writers never produce more than 32767 entries; the count is read unsigned so that
    // nothing a peer sent in the 16 bits is lost.
    const int count = in.readUINT16(16);
    for (int i = 0; i < count; ++i) {
        std::u16string name;
        in.readString(name);
        std::unique_ptr<ByteArray> value(in.readNewByteArray(8));
        putOwned(name, value.release());
    }
}

void StringMap::writeToSharedStream() const
{
    // A larger count would not survive the 16-bit field: refuse rather than send a map
    // that reads back empty or cut short.
    if (mEntries.size() > static_cast<size_t>(maxSerializedEntries)) {
        throw FSSerializationException(u"StringMap has too many entries to serialize (at most 32767)");
    }
    FSBitOutputStream& out = resetSharedStream();
    out.writeINT16(static_cast<int16_t>(mEntries.size()), 16);
    const ByteArray noValue(0);
    for (const auto& [name, value] : mEntries) {
        out.writeString(name);
        // An entry made by operator[] and never filled goes out as an empty value.
        out.writeByteArray(value ? *value : noValue, 8);
    }
}

ByteArray* StringMap::serializeToNewArray() const
{
    writeToSharedStream();
    return sharedStream->newByteArray();
}

ByteArray StringMap::toByteArray() const
{
    writeToSharedStream();
    return sharedStream->toByteArray();
}

std::u16string StringMap::toString() const
{
    std::u16string text;
    for (const auto& [name, value] : mEntries) {
        text += u"<" + name + u">" + (value ? value->toWString() : std::u16string()) + u"</" + name + u">";
    }
    return text;
}

} // namespace wirelace
