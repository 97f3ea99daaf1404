/*
 * Fixes the bit-level layout of the message streams by comparing written hex, then checks that the
 * input stream reads it back. The writers append bits, highest first, to a 64-bit accumulator that
 * is flushed whenever it fills, and toByteArray pads what is left. No types or widths are stored,
 * so a reader must make matching calls in the same order with the same bit counts. Values and
 * lengths that do not fit raise FSSerializationException, whereas a bad count given to the raw bit
 * writer is a FatalError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/ThrownMessage.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/messaging/FSBitInputStream.h"
#include "wirelace/messaging/FSBitOutputStream.h"
#include "wirelace/messaging/FSSerializationException.h"

using namespace wirelace;

namespace {

// Finishing pads the pending bits to a full group, so even one written bit shows up as sixteen hex
// digits.
std::u16string finishedHex(FSBitOutputStream& out)
{
    return out.toByteArray().toHexString();
}

// The vector is gone when this returns, so the array must not go on pointing into it.
ByteArray bitBytesOf(std::vector<uint8_t> bytes)
{
    return ByteArray(bytes.data(), static_cast<int32_t>(bytes.size()), true);
}

// Returns the message of the exception, or "<nothing thrown>" when the action completes, which
// callers compare against.
template <class Action>
std::u16string serializationError(Action action)
{
    return testsupport::thrownMessage<FSSerializationException>(action);
}

} // namespace

TEST(BitOutputStream, LaysBitsOutMostSignificantFirstAndPadsTheLastGroup)
{
    FSBitOutputStream a;
    a.writeBool(true);
    // A bool takes two bits, 01 for true, so the first byte is 0100 0000; the other 62 bits are
    // padding.
    EXPECT_EQ(finishedHex(a), u"4000000000000000");

    FSBitOutputStream b;
    b.writeString(u"A");
    // The 32-bit length counts bytes, not characters: 2 for one UTF-16 unit. The unit follows with
    // its low byte first, 41 00, and two bytes of padding.
    EXPECT_EQ(finishedHex(b), u"0000000241000000");

    FSBitOutputStream c;
    c.writeUINT8(15, 4);
    c.writeBool(false);
    c.writeINT8(-1, 2);
    // The bits are 1111 for 15, 00 for false and 11 for -1 in two bits, together 1111 0011.
    EXPECT_EQ(finishedHex(c), u"F300000000000000");

    FSBitOutputStream d;
    d.writeFloat(1.0f);
    d.writeDouble(-2.0);
    // Both numbers are stored as their IEEE 754 patterns, highest byte first. They fill 96 bits,
    // so 32 bits of padding complete the second group.
    EXPECT_EQ(finishedHex(d),
              u"3F800000"
              u"C000000000000000"
              u"00000000");
}

TEST(BitOutputStream, FlushesEveryFullGroupOfSixtyFourBits)
{
    FSBitOutputStream aligned;
    aligned.writeBits(64, 0x0123456789ABCDEFull);
    // The group goes out as soon as it is full, and finishing must not add an empty one after it.
    EXPECT_EQ(aligned.getByteCount(), 8);
    EXPECT_EQ(finishedHex(aligned), u"0123456789ABCDEF");

    FSBitOutputStream offset;
    offset.writeBits(3, 0b111);
    // These make 67 bits: the three ones and 61 zeros go out as a group, and the last three zeros
    // wait.
    offset.writeBits(64, 0);
    EXPECT_EQ(offset.getByteCount(), 8); // three bits still wait in the accumulator
    EXPECT_EQ(finishedHex(offset),
              u"E000000000000000"
              u"0000000000000000");

    // Finishing does not reset: a later finish includes the earlier bytes.
    offset.writeUINT8(0xFF, 8);
    EXPECT_EQ(finishedHex(offset),
              u"E000000000000000"
              u"0000000000000000"
              u"FF00000000000000");
}

// After the accumulator empties, the rest of a byte array goes to the buffer in one piece.
TEST(BitOutputStream, ByteArraysAlignAndTheirBytesStandAsTheyAre)
{
    FSBitOutputStream out;
    out.writeBits(3, 0b101);
    out.writeByteArray(bitBytesOf({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }), 8);
    // The 3 bits and the 32-bit length 12 end at bit 35, and five zero bits align the data to byte
    // 5. Bytes 1 to 3 then fill the first group. The other nine bypass the accumulator, which is
    // empty at the end, so the result is 17 bytes with no padding to a multiple of eight.
    EXPECT_EQ(finishedHex(out),
              u"A00000018001020304050607"
              u"08090A0B0C");
}

TEST(BitOutputStream, RangeChecksOfTheTypedWriters)
{
    struct Case {
        std::function<void(FSBitOutputStream&)> write;
        const char16_t* error; // null: accepted
    };
    // Signed writers take the two's complement range of the width: -8 to 7 in four bits, and -1 or
    // 0 in one. writeChar checks its value as signed too, so 0x8000 is refused even at 16 bits. A
    // width beyond the type is refused even when the value is zero.
    const Case cases[] = {
        { [](auto& s) { s.writeUINT8(15, 4); }, nullptr },
        { [](auto& s) { s.writeUINT8(16, 4); },
          u"FSBitOutputStream::writeUINT8: numBits is too small to contain the value" },
        { [](auto& s) { s.writeUINT16(256, 8); },
          u"FSBitOutputStream::writeUINT16: numBits is too small to contain the value" },
        { [](auto& s) { s.writeUINT32(0x10000, 16); },
          u"FSBitOutputStream::writeUINT32: numBits is too small to contain the value" },
        { [](auto& s) { s.writeINT8(7, 4); }, nullptr },
        { [](auto& s) { s.writeINT8(8, 4); }, u"numBits too low for specified value" },
        { [](auto& s) { s.writeINT8(-8, 4); }, nullptr },
        { [](auto& s) { s.writeINT8(-9, 4); }, u"numBits too low for specified value" },
        { [](auto& s) { s.writeINT8(-128, 8); }, nullptr },
        { [](auto& s) { s.writeINT32(0x7FFFFFFF, 32); }, nullptr },
        { [](auto& s) { s.writeINT64(std::numeric_limits<int64_t>::min(), 64); }, nullptr },
        { [](auto& s) { s.writeINT64(-1, 1); }, nullptr },
        { [](auto& s) { s.writeINT64(1, 1); }, u"numBits too low for specified value" },
        { [](auto& s) { s.writeChar(0x7FFF, 16); }, nullptr },
        { [](auto& s) { s.writeChar(0x8000, 16); }, u"numBits too low for specified value" },
        { [](auto& s) { s.writeINT8(0, 9); }, u"FSBitOutputStream::writeINT8: too many bits requested (max 8)" },
        { [](auto& s) { s.writeUINT8(0, 9); }, u"FSBitOutputStream::writeUINT8: too many bits requested (max 8)" },
        { [](auto& s) { s.writeINT16(0, 17); }, u"FSBitOutputStream::writeINT16: too many bits requested (max 16)" },
        { [](auto& s) { s.writeUINT16(0, 17); }, u"FSBitOutputStream::writeUINT16: too many bits requested (max 16)" },
        { [](auto& s) { s.writeINT32(0, 33); }, u"FSBitOutputStream::writeINT32: too many bits requested (max 32)" },
        { [](auto& s) { s.writeUINT32(0, 33); }, u"FSBitOutputStream::writeUINT32: too many bits requested (max 32)" },
        { [](auto& s) { s.writeINT64(0, 65); }, u"FSBitOutputStream::writeINT64: too many bits requested (max 64)" },
        { [](auto& s) { s.writeChar(0, 17); }, u"FSBitOutputStream::writeChar: too many bits requested" },
        // The reader takes 1 to 8 bits per byte only, so the writer refuses the rest.
        { [](auto& s) { s.writeBytes(nullptr, 0, 9); }, u"FSBitOutputStream: bits per byte must be 1 to 8" },
        { [](auto& s) { s.writeByteArray(ByteArray(1), 0); }, u"FSBitOutputStream: bits per byte must be 1 to 8" },
    };
    int index = 0;
    for (const Case& c : cases) {
        FSBitOutputStream out;
        const std::u16string error = serializationError([&] { c.write(out); });
        EXPECT_EQ(error, c.error ? c.error : u"<nothing thrown>") << "case " << index;
        if (c.error) {
            // A single stray bit, or a length written ahead of the check, would be padded to eight
            // bytes and show here.
            EXPECT_EQ(out.toByteArray().length(), 0) << "a refused value writes nothing, case " << index;
        }
        ++index;
    }
}

TEST(BitOutputStream, BitCountOutsideOneToSixtyFourIsAnAssertion)
{
    FSBitOutputStream out;
    // The raw writer treats a bad count as a programming error: the message is the failed
    // condition itself. FAIL() leaves the test if nothing is thrown.
    try {
        out.writeBits(0, 0);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.getMessage(), u"numBits > 0");
    }
    try {
        out.writeBits(65, 0);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.getMessage(), u"numBits <= 64");
    }
}

TEST(BitStreams, EveryTypeRoundTripsAtOddOffsets)
{
    const std::vector<std::u16string> list = { u"one", u"", u"\u4E2D\u6587" };
    FSBitOutputStream out;
    // These two bits put the following fields off byte boundaries; the 32-bit integer, for
    // example, starts at bit 2 + 8 + 13 + 8 = 31.
    out.writeBool(true);
    out.writeINT8(-128, 8);
    out.writeUINT16(0x1ABC, 13);
    out.writeChar(u'Z', 8);
    out.writeINT32(std::numeric_limits<int32_t>::min(), 32);
    out.writeINT64(-5, 64);
    out.writeUINT64(0xFEDCBA9876543210ull);
    out.writeFloat(-1.5f);
    // Each byte must fit the five bits it is given; 0x1F is the largest that does.
    out.writeByteArray(bitBytesOf({ 0x00, 0x1F, 0x10 }), 5);
    out.writeBool(false);
    out.writeDouble(3.25);
    // At eight bits per byte the writer aligns before the data, so the reader has to skip the same
    // filler bits or everything after it shifts.
    out.writeByteArray(bitBytesOf({ 0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3, 4, 5, 6, 7 }), 8);
    out.writeStringList(list);
    out.writeUINT8(3, 2);
    const ByteArray bytes = out.toByteArray();

    FSBitInputStream in(&bytes);
    EXPECT_TRUE(in.readBool());
    EXPECT_EQ(in.readINT8(8), -128);
    EXPECT_EQ(in.readUINT16(13), 0x1ABC);
    EXPECT_EQ(in.readChar(8), u'Z');
    EXPECT_EQ(in.readINT32(32), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(in.readINT64(), -5);
    // The signed reader returns the same 64 bits, and the cast recovers the unsigned value.
    EXPECT_EQ(static_cast<uint64_t>(in.readINT64()), 0xFEDCBA9876543210ull);
    EXPECT_EQ(in.readFloat(), -1.5f);
    // The caller owns the array returned by readNewByteArray.
    std::unique_ptr<ByteArray> fiveBit(in.readNewByteArray(5));
    EXPECT_EQ(*fiveBit, bitBytesOf({ 0x00, 0x1F, 0x10 }));
    EXPECT_FALSE(in.readBool());
    EXPECT_EQ(in.readDouble(), 3.25);
    // Starts empty, so readByteArray must bring it to the length found in the stream.
    ByteArray eightBit(0);
    in.readByteArray(eightBit, 8);
    EXPECT_EQ(eightBit, bitBytesOf({ 0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3, 4, 5, 6, 7 }));
    std::vector<std::u16string> readList;
    in.readStringList(readList);
    EXPECT_EQ(readList, list);
    EXPECT_EQ(in.readUINT8(2), 3);
}

TEST(BitInputStream, SignedReadersDoNotSignExtendAndBoolsNeedZeroOne)
{
    FSBitOutputStream out;
    out.writeINT8(-1, 4);
    out.writeBits(2, 0b10);
    out.writeBits(2, 0b11);
    out.writeBits(2, 0b01);
    const ByteArray bytes = out.toByteArray();
    FSBitInputStream in(&bytes);
    // The four bits 1111 come back as 15: narrow signed values lose their sign, and only a
    // full-width read such as readINT8(8) restores a negative number.
    EXPECT_EQ(in.readINT8(4), 15);
    // Only the pattern 01 reads as true, so 10 and 11 both give false.
    EXPECT_FALSE(in.readBool());
    EXPECT_FALSE(in.readBool());
    EXPECT_TRUE(in.readBool());
}

TEST(BitInputStream, ReadsStopAtTheEndOfTheSource)
{
    const ByteArray one = bitBytesOf({ 0xAB });
    FSBitInputStream whole(&one);
    EXPECT_EQ(whole.readBits(8), 0xABu);
    EXPECT_EQ(serializationError([&] { whole.readBits(1); }), u"attempt to read more bytes than available");

    FSBitInputStream tooFar(&one);
    EXPECT_EQ(serializationError([&] { tooFar.readBits(12); }), u"attempt to read more bytes than available");
    // The high half of 0xAB shows that the position did not move when 12 bits were asked of 8.
    EXPECT_EQ(tooFar.readBits(4), 0xAu); // the failed read consumed nothing

    FSBitInputStream bad(&one);
    // Unlike the raw writer, the reader reports a bad count as a serialization error.
    EXPECT_EQ(serializationError([&] { bad.readBits(0); }), u"requested invalid number of bits");
    EXPECT_EQ(serializationError([&] { bad.readBits(65); }), u"requested invalid number of bits");
    // The typed readers must refuse these widths too, but the wording is left open.
    EXPECT_NE(serializationError([&] { bad.readINT8(9); }), u"<nothing thrown>");
    EXPECT_NE(serializationError([&] { bad.readUINT32(0); }), u"<nothing thrown>");
}

TEST(BitInputStream, EmptySourceReadsAsEndlessZeros)
{
    const ByteArray empty(0);
    FSBitInputStream in(&empty);
    // A source of length zero is a special case: it never runs out, whereas a source with data
    // fails at its end. Lengths and counts therefore read as 0, giving an empty list and an empty
    // string.
    EXPECT_EQ(in.readBits(64), 0u);
    EXPECT_FALSE(in.readBool());
    std::vector<std::u16string> list;
    in.readStringList(list);
    EXPECT_TRUE(list.empty());
    std::u16string text = u"old";
    EXPECT_EQ(in.readString(text), u"");
}

// Lengths come from peers: a negative one, or one beyond what remains, is refused before
// anything is allocated or copied.
TEST(BitInputStream, BadLengthsAreSerializationErrors)
{
    // Builds a stream by hand: the length as four bytes, highest first, then the data. A length of
    // 9 becomes 00 00 00 09, and -1 becomes four FF bytes.
    auto withLength = [](int32_t length, std::vector<uint8_t> tail) {
        std::vector<uint8_t> bytes = { static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                                       static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length) };
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bitBytesOf(bytes);
    };
    const ByteArray negative = withLength(-1, { 1, 2, 3 });
    const ByteArray tooLong = withLength(9, { 1, 2, 3 }); // 9 bytes, or 27 bits at 3 bits per byte
    // Sizing this in 32-bit arithmetic would go wrong: 0x7FFFFFFF times 8 wraps to -8, which would
    // pass a check for "more than remains".
    const ByteArray huge = withLength(0x7FFFFFFF, { 1, 2, 3 });
    for (int bitsPerByte : { 8, 3 }) {
        FSBitInputStream a(&negative);
        // The delete runs only if the read wrongly succeeds, so that such a failure does not also
        // leak.
        EXPECT_EQ(serializationError([&] { delete a.readNewByteArray(bitsPerByte); }),
                  u"negative byte array length in stream");
        FSBitInputStream b(&tooLong);
        EXPECT_EQ(serializationError([&] { delete b.readNewByteArray(bitsPerByte); }),
                  u"attempt to read more bytes than available");
        FSBitInputStream c(&huge);
        EXPECT_EQ(serializationError([&] { delete c.readNewByteArray(bitsPerByte); }),
                  u"attempt to read more bytes than available");
    }
    FSBitInputStream d(&negative);
    // Both the width and the length are bad here, and which one is reported is left open.
    EXPECT_NE(serializationError([&] { delete d.readNewByteArray(9); }), u"<nothing thrown>");

    // Starts at a value no case expects, so the 3 checked below must come from readRawBytes.
    int length = -2;
    FSBitInputStream raw(&tooLong);
    EXPECT_EQ(serializationError([&] { raw.readRawBytes(length); }), u"attempt to read more bytes than available");
    FSBitInputStream rawNegative(&negative);
    EXPECT_EQ(serializationError([&] { rawNegative.readRawBytes(length); }), u"negative byte array length in stream");
    // The declared length equals what remains, the largest that is accepted.
    const ByteArray exact = withLength(3, { 7, 8, 9 });
    FSBitInputStream rawExact(&exact);
    const uint8_t* p = rawExact.readRawBytes(length);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(p[0], 7);
    EXPECT_EQ(p[2], 9);
}

TEST(BitInputStream, StringsDropAnOddLastByte)
{
    FSBitOutputStream out;
    // The length is passed explicitly because the text contains a zero byte. A and the zero form
    // one UTF-16 unit; B is half a unit, which readString drops.
    out.writeBytes(reinterpret_cast<const uint8_t*>("A\0B"), 3, 8);
    const ByteArray bytes = out.toByteArray();
    FSBitInputStream in(&bytes);
    std::u16string text;
    EXPECT_EQ(in.readString(text), u"A");
}
