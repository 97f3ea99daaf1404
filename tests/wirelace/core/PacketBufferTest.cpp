/*
 * Exercises a byte buffer that grows at the back and is emptied from the front. The tests compare
 * its live contents after each kind of change, and provoke failed checks to confirm both the
 * condition text and that the contents stay as they were.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "support/ThrownMessage.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/PacketBuffer.h"

using namespace wirelace;
using testsupport::thrownMessage;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies only the live bytes, so data() has to follow the front after a consume.
Bytes contentsOf(const PacketBuffer& buffer)
{
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}

Bytes packetBytesOf(const ByteArray& array)
{
    return Bytes(array.getData(), array.getData() + array.length());
}

} // namespace

// Capacity is rounded up to a multiple of 1024 and is at least one step: 1025 gives 2048, while 0
// and -5 give 1024.
TEST(PacketBuffer, CapacityGrowsInSteps)
{
    struct Case {
        int32_t requested, capacity;
    };
    for (Case c :
         { Case { 1000, 1024 }, Case { 1024, 1024 }, Case { 1025, 2048 }, Case { 0, 1024 }, Case { -5, 1024 } }) {
        EXPECT_EQ(PacketBuffer(c.requested).capacity(), c.capacity) << c.requested;
    }

    Bytes bytes(1500);
    std::iota(bytes.begin(), bytes.end(), 0);
    PacketBuffer buffer;
    buffer.appendRaw(bytes.data(), 1000);
    // 1000 + 500 exceeds the first step, so this append must grow the buffer and keep the earlier
    // bytes.
    buffer.appendRaw(bytes.data() + 1000, 500);
    EXPECT_EQ(buffer.capacity(), 2048);
    EXPECT_EQ(contentsOf(buffer), bytes);

    buffer.reserve(10); // never shrinks
    EXPECT_EQ(buffer.capacity(), 2048);
    buffer.reset();
    EXPECT_EQ(buffer.size(), 0);
    EXPECT_EQ(buffer.capacity(), 2048);
}

TEST(PacketBuffer, ConsumeAndTakeFromTheFront)
{
    Bytes bytes(10);
    std::iota(bytes.begin(), bytes.end(), 0);
    ByteArray array(bytes.data(), 10, false);
    PacketBuffer buffer(&array);

    buffer.consume(3);
    EXPECT_EQ(contentsOf(buffer), (Bytes { 3, 4, 5, 6, 7, 8, 9 }));
    // Take returns the front bytes and removes them, leaving 7, 8 and 9.
    EXPECT_EQ(packetBytesOf(*buffer.take(4)), (Bytes { 3, 4, 5, 6 }));
    EXPECT_EQ(buffer.take(0)->length(), 0);
    EXPECT_EQ(contentsOf(buffer), (Bytes { 7, 8, 9 }));
    EXPECT_EQ(packetBytesOf(buffer.getBytes()), (Bytes { 7, 8, 9 }));

    EXPECT_EQ(thrownMessage<FatalError>([&] { buffer.take(4); }), u"size <= mBufferSize");
    EXPECT_EQ(thrownMessage<FatalError>([&] { buffer.take(-1); }), u"size >= 0");
    EXPECT_EQ(thrownMessage<FatalError>([&] { buffer.consume(4); }), u"size <= mBufferSize");
    EXPECT_EQ(thrownMessage<FatalError>([&] { buffer.consume(-1); }), u"size >= 0");
    // The four refused calls removed nothing.
    EXPECT_EQ(contentsOf(buffer), (Bytes { 7, 8, 9 }));

    // Consuming exactly what is left is allowed; only more than that fails.
    buffer.consume(3);
    EXPECT_EQ(buffer.size(), 0);
}

TEST(PacketBuffer, AppendsAndTheirChecks)
{
    ByteArray abc(std::string("abc"));
    PacketBuffer buffer;
    buffer.append(&abc);
    buffer.appendSlice(&abc, 1, 2);
    // Appending the buffer to itself doubles the five bytes to ten, so the source length must be
    // fixed before the size changes.
    buffer.appendBuffer(&buffer);
    // A negative raw length is ignored, whereas appendSlice below throws for a negative offset.
    buffer.appendRaw(abc.getData(), -1);
    EXPECT_EQ(contentsOf(buffer), (Bytes { 'a', 'b', 'c', 'b', 'c', 'a', 'b', 'c', 'b', 'c' }));
    // Returns the current size, 10, not the new capacity, which is five steps of 1024.
    EXPECT_EQ(buffer.ensure(5000), 10);
    EXPECT_EQ(buffer.capacity(), 5120);
    EXPECT_EQ(packetBytesOf(*buffer.toByteArray()), contentsOf(buffer));

    EXPECT_EQ(thrownMessage<FatalError>([&] { buffer.append(nullptr); }), u"inBytes != NULL");
    EXPECT_EQ(thrownMessage<FatalError>([&] { buffer.appendSlice(&abc, -1, 1); }), u"offset >= 0");
    EXPECT_EQ(thrownMessage<FatalError>([&] { buffer.appendSlice(&abc, 2, 2); }), u"offset + len <= inBytes->length()");
    // 1 + INT32_MAX does not fit in 32 bits, yet must still be refused as too long.
    EXPECT_EQ(thrownMessage<FatalError>([&] { buffer.appendSlice(&abc, 1, INT32_MAX); }),
              u"offset + len <= inBytes->length()");
    EXPECT_EQ(thrownMessage<FatalError>([&] { buffer.appendBuffer(nullptr); }), u"inBuffer != NULL");
    EXPECT_EQ(thrownMessage<FatalError>([] { PacketBuffer(static_cast<const ByteArray*>(nullptr)); }),
              u"inBytes != NULL");
    EXPECT_EQ(buffer.size(), 10);
}
