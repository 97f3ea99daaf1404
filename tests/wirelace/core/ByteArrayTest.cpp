/*
 * Exercises ByteArray through its public interface: guard bytes behind the data, construction from
 * slices, big-endian access, range checks, hex text, the file and stream forms, comparison and
 * text conversion. The helpers turn arrays and temporary files into plain byte vectors, so that a
 * test can compare whole contents with a literal. Failures are checked by the text that
 * thrownMessage returns for the expected exception type, which makes the messages part of the
 * tested behaviour. The tests of refused writes and copies compare the array again afterwards, to
 * show that nothing was half done.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <sstream>
#include <vector>

#include "support/ThrownMessage.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"

using namespace wirelace;
using testsupport::thrownMessage;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies exactly length() bytes, so the guard bytes behind them stay out and the result does not
// depend on the array's lifetime.
Bytes bytesOf(const ByteArray& array)
{
    const uint8_t* data = array.getData();
    return Bytes(data, data + array.length());
}

// Taking the vector by value lets callers pass a brace list. The vector is gone once the function
// returns, so the array has to keep its own copy of the bytes, which is what true asks for.
ByteArray arrayOf(Bytes bytes)
{
    return ByteArray(bytes.data(), static_cast<int32_t>(bytes.size()), true);
}

// A temporary file holding the given bytes, positioned at the start.
std::FILE* fileWith(const Bytes& bytes)
{
    // A tmpfile is deleted when it is closed, so a test needs no clean-up beyond fclose.
    std::FILE* file = std::tmpfile();
    // An empty vector's data() may be null, which fwrite must not be given.
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    // C requires a reposition between writing and reading on the same stream; this one also puts
    // the reader at the first byte.
    std::rewind(file);
    return file;
}

// Reads from the start whatever the current position and leaves the file at its end, so a caller
// that wants to read again must rewind first.
Bytes fileContents(std::FILE* file)
{
    std::rewind(file);
    Bytes bytes;
    // c has to stay an int: held in a char, the byte 0xFF could be taken for EOF and cut the
    // contents short.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return bytes;
}

} // namespace

TEST(ByteArray, NewArrayIsFilledAndGuardedAndOverrunIsCaught)
{
    ByteArray array(3);
    uint8_t* data = array.getData();
    // Reads four bytes beyond the length of 3 on purpose: a new array is filled with 0x2A, the
    // character '*', and the guard CE FA DE C0 follows directly.
    EXPECT_EQ(Bytes(data, data + 7), (Bytes { 0x2A, 0x2A, 0x2A, 0xCE, 0xFA, 0xDE, 0xC0 }));

    data[3] = 0; // a write past the end
    // A second array with its guard intact, so that the b in the message below can be traced to
    // the damaged right-hand operand.
    ByteArray intact(3);
    EXPECT_EQ(thrownMessage<FatalError>([&] { array.toHexString(); }), u"checkSentinel()");
    EXPECT_EQ(thrownMessage<FatalError>([&] { (void)(intact == array); }), u"b.checkSentinel()");
    // One guard byte was overwritten, so putting 0xCE back makes the guard whole again.
    data[3] = 0xCE;
    EXPECT_TRUE(array.checkSentinel());
}

TEST(ByteArray, BadConstructorLengthsAreRejected)
{
    const uint8_t raw[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    ByteArray source(raw, 8, true);
    struct Slice {
        int32_t offset;
        int32_t n;
    };
    // The source holds 8 bytes. Offset 4 with 5 bytes ends at 9, one too far. INT32_MAX with 2
    // would overflow a plain 32-bit sum, possibly to a negative number, so a check written as
    // offset + n > 8 could let it pass.
    for (Slice bad :
         { Slice { -1, 2 }, Slice { 2, -1 }, Slice { 4, 5 }, Slice { INT32_MAX, 2 }, Slice { 2, INT32_MAX } }) {
        EXPECT_EQ(thrownMessage<ArrayBoundsExceededException>([&] { ByteArray(source, bad.offset, bad.n); }),
                  u"Invalid length passed to constructor")
            << bad.offset << "," << bad.n;
    }
    EXPECT_EQ(bytesOf(ByteArray(source, 2, 6)), (Bytes { 2, 3, 4, 5, 6, 7 }));
    // An offset equal to the length is valid as long as no byte is taken from there.
    EXPECT_EQ(ByteArray(source, 8, 0).length(), 0);

    EXPECT_EQ(thrownMessage<ArrayBoundsExceededException>([] { ByteArray(-1); }),
              u"Invalid length passed to constructor");
    EXPECT_EQ(thrownMessage<ArrayBoundsExceededException>([&] { ByteArray(raw, -1, true); }),
              u"Invalid length passed to constructor");
    // A null pointer with a length above zero is refused in the same way as a negative length.
    EXPECT_EQ(thrownMessage<ArrayBoundsExceededException>([] { ByteArray(nullptr, 4, false); }),
              u"Invalid length passed to constructor");
}

TEST(ByteArray, TypedWritesAreBigEndianAndBoundsChecked)
{
    ByteArray array(8);
    array.putInt32BE(4, 0x01020304);
    // As 16 bits, -2 is 0xFFFE, stored high byte first as FF FE. The reads below give the same two
    // bytes back as -2 signed and 0xFFFE unsigned.
    array.putInt16BE(0, -2);
    array.putUInt16BE(2, 0xABCD);
    EXPECT_EQ(bytesOf(array), (Bytes { 0xFF, 0xFE, 0xAB, 0xCD, 1, 2, 3, 4 }));
    EXPECT_EQ(array.getUInt32BE(4), 0x01020304u);
    EXPECT_EQ(array.getInt16BE(0), -2);
    EXPECT_EQ(array.getUInt16BE(0), 0xFFFE);
    // The result is 171 and not -85, so bytes come back unsigned.
    EXPECT_EQ(array.getByte(2), 0xAB);
    array.putInt64BE(0, 0x0102030405060708LL);
    EXPECT_EQ(bytesOf(array), (Bytes { 1, 2, 3, 4, 5, 6, 7, 8 }));
    array.putByte(7, 9);
    EXPECT_EQ(array.getByte(7), 9);

    // Each of these is one byte too far (or negative) and must leave the array untouched.
    const std::vector<std::function<void()>> outOfRange = {
        [&] { array.putInt32BE(5, 0); },   [&] { array.putInt64BE(1, 0); }, [&] { array.putInt16BE(7, 0); },
        [&] { array.putUInt16BE(-1, 0); }, [&] { array.putByte(8, 0); },    [&] { array.putByte(-1, 0); },
        [&] { array.pointerAt(8); },       [&] { array.pointerAt(-1); },
    };
    for (size_t i = 0; i < outOfRange.size(); ++i) {
        EXPECT_EQ(thrownMessage<ArrayBoundsExceededException>(outOfRange[i]), u"") << "case " << i;
    }
    EXPECT_EQ(bytesOf(array), (Bytes { 1, 2, 3, 4, 5, 6, 7, 9 }));
}

TEST(ByteArray, CopyFromChecksBothRanges)
{
    ByteArray target(4);
    ByteArray source = arrayOf({ 10, 11, 12 });
    // Takes 11 and 12 from source positions 1 and 2; target positions 0 and 3 keep the '*' that a
    // new array is filled with.
    target.copyFrom(1, source, 1, 2);
    EXPECT_EQ(bytesOf(target), (Bytes { '*', 11, 12, '*' }));

    struct Copy {
        int32_t offset, sourceOffset, n;
    };
    // The target holds 4 bytes and the source 3. Copy { 3, 0, 2 } fits the source but needs target
    // byte 4, and Copy { 0, 2, 2 } fits the target but needs source byte 3, so checking one range
    // alone would not do.
    for (Copy bad : { Copy { 3, 0, 2 }, Copy { -1, 0, 1 }, Copy { 0, 2, 2 }, Copy { 0, -1, 1 }, Copy { 0, 0, -1 },
                      Copy { INT32_MAX, 0, 1 }, Copy { 0, INT32_MAX, 1 } }) {
        EXPECT_EQ(thrownMessage<ArrayBoundsExceededException>(
                      [&] { target.copyFrom(bad.offset, source, bad.sourceOffset, bad.n); }),
                  u"")
            << bad.offset << "," << bad.sourceOffset << "," << bad.n;
    }
    EXPECT_EQ(bytesOf(target), (Bytes { '*', 11, 12, '*' }));
}

// Malformed text yields a null pointer instead of an exception, so callers have to check the
// result; empty text is valid and yields an empty array.
TEST(ByteArray, HexText)
{
    EXPECT_EQ(arrayOf({ 0x0A, 0xFF }).toHexString(), u"0AFF");
    EXPECT_EQ(bytesOf(*ByteArray::fromHexString(u"0AFF")), (Bytes { 0x0A, 0xFF }));
    EXPECT_EQ(ByteArray::fromHexString(u"")->length(), 0);
    // Odd length, lower case, other characters, and wide characters whose low byte is a digit.
    for (const std::u16string text : { u"0AF", u"0aff", u"0G", u"  ", u"\u01300A", u"0\uFF41" }) {
        // U+FF41 has the low byte 0x41, the code of 'A', so narrowing the units before checking
        // them would let the last text through as 0x0A.
        EXPECT_EQ(ByteArray::fromHexString(text), nullptr);
    }
}

TEST(ByteArray, FileForm)
{
    std::FILE* file = std::tmpfile();
    ByteArray(0).serializeIntoFile(file);
    EXPECT_EQ(fileContents(file), (Bytes { 0, 0, 0, 0 }));
    std::fclose(file);

    file = fileWith({});
    arrayOf({ 0x0A, 0xFF }).serializeIntoFile(file);
    // The length comes first as four bytes, low byte first, unlike the big-endian putters; the
    // data follows unchanged.
    EXPECT_EQ(fileContents(file), (Bytes { 2, 0, 0, 0, 0x0A, 0xFF }));
    // fileContents left the position at the end, where the read below would find no length.
    std::rewind(file);
    EXPECT_EQ(bytesOf(*ByteArray::deserializeFromFile(file)), (Bytes { 0x0A, 0xFF }));
    std::fclose(file);

    struct Bad {
        Bytes content;
        std::u16string message;
    };
    const std::u16string badLength = u"bad length found in ByteArray::deserializeFromFile";
    const std::u16string ioFailure = u"IOException in ByteArray::deserializeFromFile";
    // FF FF FF FF reads as the length -1 and 00 00 00 40 as 0x40000000, and both are refused as
    // lengths. The other three end too early: two of five promised bytes, half a length, and no
    // length at all.
    for (const Bad& bad :
         { Bad { { 0xFF, 0xFF, 0xFF, 0xFF }, badLength }, Bad { { 0, 0, 0, 0x40 }, badLength },
           Bad { { 5, 0, 0, 0, 1, 2 }, ioFailure }, Bad { { 1, 0 }, ioFailure }, Bad { {}, ioFailure } }) {
        file = fileWith(bad.content);
        EXPECT_EQ(thrownMessage<IOException>([&] { ByteArray::deserializeFromFile(file); }), bad.message);
        std::fclose(file);
    }
}

TEST(ByteArray, StreamForm)
{
    std::stringstream stream;
    stream << arrayOf({ 1, 2, 3 });
    arrayOf({}).writeToStream(stream);
    // The count of 11 is needed because the text contains zero bytes, at which a string built from
    // the bare literal would stop. It is 4 + 3 bytes for the first array and 4 for the empty one.
    EXPECT_EQ(stream.str(), std::string("\x03\0\0\0\x01\x02\x03\0\0\0\0", 11));
    // Two reads in a row return the two arrays, so a read must consume exactly its own bytes.
    EXPECT_EQ(bytesOf(*ByteArray::readFromStream(stream)), (Bytes { 1, 2, 3 }));
    EXPECT_EQ(ByteArray::readFromStream(stream)->length(), 0);

    std::stringstream negative(std::string("\xFF\xFF\xFF\xFF", 4));
    // Unlike the file form, a bad length in a stream raises a FatalError carrying the failed
    // condition; a stream that ends too early still gives an IOException.
    EXPECT_EQ(thrownMessage<FatalError>([&] { ByteArray::readFromStream(negative); }), u"length.value >= 0");
    std::stringstream huge(std::string("\0\0\0\x40", 4));
    EXPECT_EQ(thrownMessage<FatalError>([&] { ByteArray::readFromStream(huge); }), u"length.value < maxByteArraySize");
    std::stringstream truncated(std::string("\x09\0\0\0\x01", 5));
    EXPECT_THROW(ByteArray::readFromStream(truncated), IOException);
}

TEST(ByteArray, EqualityAndCompare)
{
    ByteArray abc(std::string("abc"));
    ByteArray abd(std::string("abd"));
    ByteArray ab(std::string("ab"));
    ByteArray view(abc.getData(), 3, false);
    EXPECT_TRUE(abc == view);
    EXPECT_TRUE(abc != abd);
    EXPECT_TRUE(abc == ByteArray(abc));

    // The arguments are an offset and a length: 0, 2 looks at "ab" on both sides, while 1, 2
    // reaches the differing third character.
    EXPECT_TRUE(abc.compare(abd, 0, 2));
    EXPECT_FALSE(abc.compare(abd, 1, 2));
    EXPECT_FALSE(abc.compare(ab, 0, 3)); // other too short
    EXPECT_FALSE(abc.compare(ab, 0, 0)); // to the end needs equal lengths
    EXPECT_TRUE(abc.compare(view, 1, 0));
    // Offset 2 with length 2 passes the end of abc itself, which throws; when merely the other
    // array is too short, as with ab above, the answer is false.
    EXPECT_EQ(thrownMessage<FatalError>([&] { abc.compare(abd, 2, 2); }),
              u"tried to compare() with bad offset or length values");
    EXPECT_EQ(thrownMessage<FatalError>([&] { abc.compare(abd, -1, 1); }),
              u"tried to compare() with bad offset or length values");
}

TEST(ByteArray, TextFormsAndConcatenation)
{
    ByteArray wide(u"A\u00e9");
    // Each UTF-16 unit takes two bytes, the low one first: U+0041 gives 41 00 and U+00E9 gives E9
    // 00.
    EXPECT_EQ(bytesOf(wide), (Bytes { 0x41, 0, 0xE9, 0 }));
    EXPECT_EQ(wide.toWString(), u"A\u00e9");
    EXPECT_EQ(ByteArray(std::string("plain")).toWString(), u"plain");
    EXPECT_EQ(ByteArray(0).toWString(), u"");
    EXPECT_TRUE(arrayOf({ 0x41, 0, 0, 0, 0x42, 0 }).toWString() == u"A"); // ends at the first NUL unit

    EXPECT_EQ(bytesOf(arrayOf({ 1, 2 }) + arrayOf({ 3 })), (Bytes { 1, 2, 3 }));
    EXPECT_TRUE(arrayOf({ 1, 2 }).contains(2));
    EXPECT_FALSE(arrayOf({ 1, 2 }).contains(0));

    std::wostringstream printed;
    // On a wide stream << prints decimal values for reading; on the byte stream in StreamForm it
    // writes the binary form.
    printed << arrayOf({ 10, 255, 0 });
    EXPECT_EQ(printed.str(), L"10, 255, 0");
}
