// How the exports classify what escapes a pump step, driven through the test transport.
#include <gtest/gtest.h>

#include <string>

#include "wirelace/core/TestTransport.h"
#include "wirelace/core/Transport.h"
#include "wirelace/wirelace.h"

using namespace wirelace;

namespace {

std::vector<int32_t> events;

void onEvent(ConnectionEventRecord* record)
{
    events.push_back(record->type);
}

void onData(ConnectionDataRecord*)
{
}

std::u16string lastError()
{
    return getLastError();
}

// A connection over a test transport that the test can break; pumped until established.
ConnectionHandle overTestTransport(TestTransport*& transport)
{
    static int counter = 0;
    const std::u16string name = u"exports-test-" + std::u16string(1, static_cast<char16_t>(u'a' + counter++));
    transport = new TestTransport();
    registerTransport(name, transport);
    ConnectionHandle c = createConnection(name.c_str(), u"direct", &onEvent, &onData);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(pumpConnection(c), 1u);
    return c;
}

TEST(ExportClassification, AlreadyClosedEscapingAPumpGivesItsOwnCode)
{
    TestTransport* transport = nullptr;
    ConnectionHandle c = overTestTransport(transport);
    const uint8_t byte = 'x';
    ASSERT_EQ(writeToConnection(c, &byte, 1), 1u); // taken: nothing, the stall begins
    transport->close();
    clearLastError();
    EXPECT_EQ(pumpConnection(c), ErrorAlreadyClosed);
    EXPECT_EQ(lastError(), u"simulated exception");
}

TEST(ExportClassification, OtherLibraryExceptionsGiveOperationFailedWithTheirText)
{
    TestTransport* transport = nullptr;
    ConnectionHandle c = overTestTransport(transport);
    const uint8_t byte = 'x';
    ASSERT_EQ(writeToConnection(c, &byte, 1), 1u);
    transport->mFailWriteCanNotOpen = true;
    clearLastError();
    EXPECT_EQ(pumpConnection(c), ErrorOperationFailed);
    EXPECT_EQ(lastError(), u"simulated exception");
    // The same failure inside a write is reported with the write's fixed text.
    transport->mFailWriteCanNotOpen = true;
    EXPECT_EQ(writeToConnection(c, &byte, 1), ErrorOperationFailed);
    EXPECT_EQ(lastError(), u"writeToConnection: Unhandled Exception trying to write connection.");
}

TEST(ExportClassification, LostConnectionOnWriteIsAnEventNotAFailure)
{
    TestTransport* transport = nullptr;
    ConnectionHandle c = overTestTransport(transport);
    events.clear();
    transport->mFailWriteLost = true;
    const uint8_t byte = 'x';
    EXPECT_EQ(writeToConnection(c, &byte, 1), 1u); // the loss waits for the next pump
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(pumpConnection(c), 1u);
    EXPECT_EQ(events, (std::vector<int32_t> { EventClosed, EventDeleted }));
}

} // namespace
