/*
 * Checks how a map from names to byte arrays is serialized, read back, rendered as text and how it
 * owns its values. Values go in as text or as bytes and are stored as bytes either way, so reading
 * one as text depends on a rule about zero bytes. Serialized maps are fed back through the
 * constructor or merge, which puts writer and reader to the test together. Hand-made streams cover
 * what the map itself would not write, such as repeated names and broken lengths.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/StringMap.h"
#include "wirelace/messaging/FSBitOutputStream.h"
#include "wirelace/messaging/FSSerializationException.h"

using namespace wirelace;

namespace {

// The size comes from the list, so zero bytes anywhere in it are kept.
ByteArray mapBytesOf(std::initializer_list<uint8_t> bytes)
{
    return ByteArray(bytes.begin(), static_cast<int32_t>(bytes.size()), true);
}

} // namespace

TEST(StringMap, SerializedBytesAndRoundTrip)
{
    StringMap map;
    map.put(u"a", u"x");
    map.putCopy(u"B", mapBytesOf({ 1, 2 }));
    // Upper-case names sort before lower-case ones: plain code-unit order.
    EXPECT_EQ(map.toByteArray().toHexString(),
              u"0002000000024200"
              u"0000000201020000"
              u"0002610000000002"
              u"7800");

    map.put(u"\u4E2D\u6587", u"\u6570\u636E");
    map.putCopy(u"empty", ByteArray(0));
    // Reading through the brackets is enough to add the entry, which is why five are expected
    // below.
    map[u"unfilled"]; // an entry without a value goes out as an empty one
    // The caller owns the returned array, hence the unique_ptr.
    std::unique_ptr<ByteArray> bytes(map.serializeToNewArray());
    const StringMap back(*bytes);
    ASSERT_EQ(back.size(), 5);
    EXPECT_EQ(*back.getByteArray(u"B"), mapBytesOf({ 1, 2 }));
    EXPECT_EQ(*back.getByteArray(u"a"), ByteArray(std::u16string(u"x")));
    EXPECT_EQ(*back.getByteArray(u"\u4E2D\u6587"), ByteArray(std::u16string(u"\u6570\u636E")));
    EXPECT_EQ(back.getByteArray(u"empty")->length(), 0);
    EXPECT_EQ(back.getByteArray(u"unfilled")->length(), 0);
    // Values read as text by the zero-byte rule: none in 01 02 or in the UTF-16 bytes of
    // these two CJK characters (70 65 6E 63), so both are narrow text.
    EXPECT_EQ(back.toString(),
              u"<B>\u0001\u0002</B><a>x</a><empty></empty><unfilled></unfilled><\u4E2D\u6587>"
              u"penc</\u4E2D\u6587>");
}

// A value with a zero byte is read as UTF-16, one without as narrow text. Latin text stored as
// UTF-16 has a zero in every unit, which makes the guess work for it.
TEST(StringMap, ValuesReadAsTextByTheZeroByteRule)
{
    struct Case {
        const char* name;
        ByteArray stored;
        std::u16string text;
    };
    // For 61 00 00 00 62 00 the second unit is NUL, so the text ends after a. For 61 00 62 the
    // last byte has no partner and is read as 62 00, giving ab.
    const Case cases[] = {
        { "text put as text", ByteArray(std::u16string(u"xy")), u"xy" },
        { "narrow bytes, no zero byte", ByteArray(std::string("abc")), u"abc" },
        { "UTF-16 ends at its first NUL", mapBytesOf({ 'a', 0, 0, 0, 'b', 0 }), u"a" },
        { "an odd last byte pairs with a NUL", mapBytesOf({ 'a', 0, 'b' }), u"ab" },
        { "empty", ByteArray(0), u"" },
    };
    for (const Case& c : cases) {
        StringMap map;
        map.putCopy(u"k", c.stored);
        EXPECT_EQ(map.getString(u"k"), c.text) << c.name;
        EXPECT_EQ(map.toString(), u"<k>" + c.text + u"</k>") << c.name;
    }
}

TEST(StringMap, EmptyMapIsTheCountAlone)
{
    const StringMap empty;
    const ByteArray bytes = empty.toByteArray();
    EXPECT_EQ(bytes.toHexString(), u"0000000000000000");
    EXPECT_EQ(StringMap(bytes).size(), 0);
    // Input without any bytes, not even a count, is accepted as an empty map instead of being an
    // error.
    EXPECT_EQ(StringMap(ByteArray(0)).size(), 0);
}

TEST(StringMap, ValuesAreReplacedAndOwned)
{
    StringMap map;
    map.put(u"k", u"old");
    map.put(u"k", u"new");
    EXPECT_EQ(map.getString(u"k"), u"new");

    auto* owned = new ByteArray(std::u16string(u"mine"));
    map.putOwned(u"k", owned);
    // Freeing the old value before storing the new one would free the very array being stored, so
    // the map has to notice that they are the same.
    map.putOwned(u"k", owned); // the same array again is kept, not freed
    EXPECT_EQ(map.getByteArray(u"k"), owned);
    EXPECT_EQ(map.getString(u"k"), u"mine");

    EXPECT_FALSE(map.contains(u"absent"));
    // An absent name reads as empty text, just like an empty value; contains or the null from
    // getByteArray tells them apart.
    EXPECT_EQ(map.getString(u"absent"), u"");
    EXPECT_EQ(map.getByteArray(u"absent"), nullptr);

    // A copy has arrays of its own, so changing one map leaves the other alone and each can free
    // its values.
    StringMap copy(map);
    map.put(u"k", u"changed");
    EXPECT_EQ(copy.getString(u"k"), u"mine");
    copy = map;
    EXPECT_EQ(copy.getString(u"k"), u"changed");
    EXPECT_NE(copy.getByteArray(u"k"), map.getByteArray(u"k"));
    map.clearValues();
    EXPECT_EQ(map.size(), 0);
}

TEST(StringMap, ReadingKeepsTheLaterOfTwoEqualNamesAndMergeKeepsOthers)
{
    FSBitOutputStream out;
    // Written by hand because a map cannot hold a name twice. The count says two and both entries
    // are called n.
    out.writeINT16(2, 16);
    out.writeString(u"n");
    out.writeByteArray(ByteArray(std::u16string(u"first")), 8);
    out.writeString(u"n");
    out.writeByteArray(ByteArray(std::u16string(u"second")), 8);
    const ByteArray bytes = out.toByteArray();
    EXPECT_EQ(StringMap(bytes).getString(u"n"), u"second");

    StringMap map;
    map.put(u"kept", u"1");
    map.put(u"n", u"replaced");
    map.merge(bytes);
    // The incoming n replaces the existing one and kept is untouched, so two entries remain, not
    // three.
    EXPECT_EQ(map.size(), 2);
    EXPECT_EQ(map.getString(u"kept"), u"1");
    EXPECT_EQ(map.getString(u"n"), u"second");
}

// The count field holds 32767 at most; a larger map must not go out as bytes that read
// back empty.
TEST(StringMap, MoreEntriesThanTheCountHoldsRefuseToSerialize)
{
    StringMap map;
    for (int i = 0; i < StringMap::maxSerializedEntries; ++i) {
        // One-unit names starting at 0x100 are all different and, with 32767 of them, end at
        // 0x80FE, below the surrogate range.
        map.putCopy(std::u16string(1, static_cast<char16_t>(0x100 + i)), ByteArray(0));
    }
    EXPECT_EQ(StringMap(map.toByteArray()).size(), StringMap::maxSerializedEntries);
    map.put(u"one too many", u"");
    // The failure must come on both ways of serializing; the delete in the next check would free
    // the array if no exception came.
    EXPECT_THROW(map.toByteArray(), FSSerializationException);
    EXPECT_THROW(delete map.serializeToNewArray(), FSSerializationException);
}

TEST(StringMap, MalformedBytesAreSerializationErrors)
{
    // All three announce one entry. Here the name length ffffffff is -1 as a signed number; the
    // next announces 4096 bytes where two remain; the last has a complete name but ends before the
    // value's length.
    const ByteArray negativeNameLength = mapBytesOf({ 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x00 });
    const ByteArray nameBeyondEnd = mapBytesOf({ 0x00, 0x01, 0x00, 0x00, 0x10, 0x00, 0x41, 0x00 });
    const ByteArray missingValue = mapBytesOf({ 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x41, 0x00 });
    for (const ByteArray* bytes : { &negativeNameLength, &nameBeyondEnd, &missingValue }) {
        EXPECT_THROW(StringMap map(*bytes), FSSerializationException);
    }
}
