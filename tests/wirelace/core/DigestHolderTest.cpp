/*
 * Checks digests created by name against known results for the empty message and for "abc". One
 * test takes a single holder per table row through several ways of feeding data, so it also relies
 * on each final leaving the holder ready for a new message. The other covers names that give no
 * holder and ranges that are refused without disturbing the digest.
 */
#include <gtest/gtest.h>

#include "wirelace/core/DigestHolder.h"
#include "wirelace/core/InternalException.h"

using namespace wirelace;

namespace {

// The size is in bytes, so the hex strings have twice as many digits: 16 for MD5 means 32
// characters.
struct Vector {
    std::u16string name;
    int32_t size;
    std::u16string ofEmpty;
    std::u16string ofAbc;
};

// Published test vectors; CRC-32 as Crypto++ emits it (least significant byte first).
const Vector kVectors[] = {
    { u"MD5", 16, u"D41D8CD98F00B204E9800998ECF8427E", u"900150983CD24FB0D6963F7D28E17F72" },
    { u"SHA", 20, u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709", u"A9993E364706816ABA3E25717850C26C9CD0D89D" },
    { u"SHA1", 20, u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709", u"A9993E364706816ABA3E25717850C26C9CD0D89D" },
    { u"SHA256", 32, u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855",
      u"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD" },
    { u"RIPEMD160", 20, u"9C1185A5C5E9FC54612808977EE8F548B2258D31", u"8EB208F7E05D987A9B044A8E98C6B087F15A0BFC" },
    { u"CRC32", 4, u"00000000", u"C2412435" },
};

} // namespace

TEST(Digest, KnownVectorsByName)
{
    const ByteArray abc(std::string("abc"));
    const ByteArray framed(std::string("xabcx"));
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(std::string(v.name.begin(), v.name.end()));
        auto holder = createHashTransformation(v.name);
        ASSERT_NE(holder, nullptr);
        // "SHA1" is accepted as a second name, but the holder reports itself as "SHA".
        EXPECT_EQ(holder->getName(), v.name == u"SHA1" ? u"SHA" : v.name);
        EXPECT_EQ(holder->getDigestSize(), v.size);

        // Nothing fed, twice: nothing leaks from one message into the next.
        EXPECT_EQ(holder->final()->toHexString(), v.ofEmpty);
        EXPECT_EQ(holder->final()->toHexString(), v.ofEmpty);

        EXPECT_EQ(holder->hashArray(abc)->toHexString(), v.ofAbc);
        // Offset 1 and length 3 cut "abc" out of "xabcx".
        EXPECT_EQ(holder->hashRange(framed, 1, 3)->toHexString(), v.ofAbc);
        // Three partial updates, "a", "b" and "c", must add up to the same digest as one call.
        holder->updateRaw(abc.getData(), 1);
        holder->updateByte('b');
        holder->updateRange(abc, 2, 1);
        EXPECT_EQ(holder->final()->toHexString(), v.ofAbc);

        // Restart has to drop the bytes already fed, leaving the empty message.
        holder->update(framed);
        holder->restart();
        EXPECT_EQ(holder->final()->toHexString(), v.ofEmpty);
    }
}

TEST(Digest, UnknownNamesAndBadRanges)
{
    // Names must match exactly, including case and punctuation; an unknown one yields null, not an
    // exception.
    for (const std::u16string name : { u"sha1", u"SHA-1", u"md5", u"", u"SHA512" }) {
        EXPECT_EQ(createHashTransformation(name), nullptr);
    }
    auto holder = createHashTransformation(u"SHA256");
    const ByteArray abc(std::string("abc"));
    EXPECT_THROW(holder->updateRange(abc, 2, 2), ArrayBoundsExceededException);
    EXPECT_THROW(holder->updateRange(abc, -1, 1), ArrayBoundsExceededException);
    // Here offset plus length overflows 32 bits, so a check that simply added them could wrap and
    // let the range pass.
    EXPECT_THROW(holder->updateRange(abc, 1, INT32_MAX), ArrayBoundsExceededException);
    EXPECT_THROW(holder->updateRaw(abc.getData(), -1), ArrayBoundsExceededException);
    // Index 3 is the SHA256 row, so the table's order matters here. The empty digest proves that
    // no refused call fed even part of its range.
    EXPECT_EQ(holder->final()->toHexString(), kVectors[3].ofEmpty);
}
