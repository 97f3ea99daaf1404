#include "wirelace/messaging/ConfigurationDirectoryClient.h"

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/DebugOutput.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/Stopwatch.h"
#include "wirelace/messaging/DirectoryAddresses.h"
#include "wirelace/messaging/FSConfigurationDirectoryResponseTimeout.h"
#include "wirelace/messaging/FSConnectionFailedException.h"

namespace wirelace {

namespace {

int64_t gWaitLimitMillis = 15000;
constexpr int64_t kPollMillis = 20;
constexpr int32_t kInactivityLimitMillis = 60000;
constexpr int32_t kHeartBeatMillis = 20000;
constexpr int32_t kWriteTimeoutMillis = 60000;

} // namespace

int64_t ConfigurationDirectoryClient::setWaitLimitMillis(int64_t millis)
{
    const int64_t previous = gWaitLimitMillis;
    gWaitLimitMillis = millis;
    return previous;
}

ConfigurationDirectoryClient::ConfigurationDirectoryClient(const std::u16string& directoryAddress)
    : mDirectoryAddress(directoryAddress.empty() ? defaultDirectoryAddress() : directoryAddress)
{
    open();
}

ConfigurationDirectoryClient::~ConfigurationDirectoryClient() = default;

void ConfigurationDirectoryClient::open()
{
    try {
        mServerConnection = new Connection(mDirectoryAddress, mProtocolName, this, kInactivityLimitMillis,
                                           kHeartBeatMillis, kWriteTimeoutMillis);
    } catch (const InvalidProtocolSpecificationException&) {
        assertionFailed((u"protocol was invalid using " + mProtocolName).c_str());
    }
    Stopwatch waited;
    // The pump reports the outcome of the open; asking the connection directly could take
    // a refusal away from the pump that must deliver it.
    while (!mOpenFailed && !mEstablished && mServerConnection != nullptr && waited.elapsedMillis() < gWaitLimitMillis) {
        mServerConnection->pump(0);
        if (!mOpenFailed && !mEstablished)
            sleepMillis(kPollMillis);
    }
    if (mOpenFailed || mServerConnection == nullptr)
        throw FSConnectionFailedException(u"failed to connect to service directory at " + mDirectoryAddress);
    if (!mEstablished)
        throw FSConnectionFailedException(u"timed out connecting to service directory at " + mDirectoryAddress);
}

std::u16string ConfigurationDirectoryClient::getConfiguration(const std::u16string& id)
{
    sendRequest(id);
    return waitForResponse();
}

void ConfigurationDirectoryClient::sendRequest(const std::u16string& id)
{
    wirelaceAssert(!id.empty(), u"ID != FS_T(\"\")");
    mReplyReceived = false;
    mReply.reset();
    if (mServerConnection == nullptr)
        throw FSConnectionFailedException(u"lost connection to service directory at " + mDirectoryAddress);
    mServerConnection->write(ByteArray(u"GET\t" + id));
}

std::u16string ConfigurationDirectoryClient::waitForResponse()
{
    Stopwatch waited;
    while (!mReplyReceived && waited.elapsedMillis() < gWaitLimitMillis) {
        // A closed connection is gone: the wait then only runs out its time.
        if (mServerConnection != nullptr)
            mServerConnection->pump(0);
        sleepMillis(kPollMillis);
    }
    if (!mReplyReceived)
        throw FSConfigurationDirectoryResponseTimeout(u"Time out receiving response for configuration data request");
    const std::u16string text = mReply->toWString();
    mReply.reset();
    return text;
}

void ConfigurationDirectoryClient::dataReceived(Connection* con, const ByteArray& message)
{
    WIRELACE_ASSERT(con == mServerConnection);
    if (mReplyReceived) {
        // A directory that answers twice must not end the process: the first answer stands.
        debugOutput(u"configuration directory at " + mDirectoryAddress +
                    u" sent a second reply before the next request; dropped");
        return;
    }
    mReply = std::make_unique<ByteArray>(message.getData(), message.length(), true);
    mReplyReceived = true;
}

void ConfigurationDirectoryClient::connectionClosed(Connection* con, const InternalException* cause)
{
    WIRELACE_ASSERT(con == mServerConnection);
    ConnectionEventHandler::connectionClosed(con, cause);
}

void ConfigurationDirectoryClient::connectionEstablished(Connection* con)
{
    WIRELACE_ASSERT(con == mServerConnection);
    mEstablished = true;
    ConnectionEventHandler::connectionEstablished(con);
}

void ConfigurationDirectoryClient::connectionFailed(Connection* con, const InternalException* cause)
{
    WIRELACE_ASSERT(con == mServerConnection);
    mOpenFailed = true;
    ConnectionEventHandler::connectionFailed(con, cause);
}

void ConfigurationDirectoryClient::connectionDeleted(Connection* con)
{
    if (con == mServerConnection)
        mServerConnection = nullptr;
    ConnectionEventHandler::connectionDeleted(con);
}

} // namespace wirelace
