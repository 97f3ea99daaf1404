#include "wirelace/messaging/CommunicationBox.h"

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/Listener.h"
#include "wirelace/core/Pumpable.h"
#include "wirelace/core/TCPListener.h"
#include "wirelace/core/TCPListeningSocket.h"

namespace wirelace {

namespace {

constexpr int kWaitRounds = 10;
constexpr int64_t kRoundMillis = 10;

} // namespace

CommunicationBox::CommunicationBox(const std::u16string& listenerSpec, const std::u16string& protocolSpec)
    : mDomain(std::make_unique<ConnectionDomain>(u"happy", true))
{
    mListener = mDomain->addListener(listenerSpec, protocolSpec, this);
}

CommunicationBox::~CommunicationBox()
{
    // The domain's shutdown closes the listener and tells the box that its connection closed,
    // which ends it.
    mDomain.reset();
    mListener = nullptr;
    if (mConnection != nullptr) {
        Connection* connection = mConnection;
        mConnection = nullptr;
        connection->destroy();
    }
}

void CommunicationBox::getConnection(Pumpable* other)
{
    for (int round = 0; round < kWaitRounds; ++round) {
        sleepMillis(kRoundMillis);
        pumpDomain();
        if (other != nullptr)
            other->pump(0);
        if (mConnection != nullptr)
            return;
    }
    assertionFailed(u"Timeout getting a connection.");
}

bool CommunicationBox::hasPacket()
{
    for (int round = 0; round < kWaitRounds; ++round) {
        if (!mReceived.empty())
            return true;
        sleepMillis(kRoundMillis);
        pumpDomain();
        // A peer that sends and then closes leaves its last packets behind: they count first.
        if (mReceived.empty())
            WIRELACE_ASSERT(NULL != mConnection);
    }
    return !mReceived.empty();
}

std::unique_ptr<ByteArray> CommunicationBox::waitForPacket()
{
    wirelaceAssert(hasPacket(), u"(hasPacket()) test failed in CommunicationBox::waitForPacket().");
    std::unique_ptr<ByteArray> oldest = std::move(mReceived.front());
    mReceived.pop_front();
    return oldest;
}

void CommunicationBox::sendPacket(const ByteArray& bytes)
{
    WIRELACE_ASSERT(NULL != mConnection);
    mConnection->pump(0);
    WIRELACE_ASSERT(NULL != mConnection);
    mConnection->write(bytes);
}

void CommunicationBox::close()
{
    if (isListening())
        mListener->close(); // leaves the domain, which deletes it
    mListener = nullptr;
    if (mConnection != nullptr) {
        Connection* connection = mConnection;
        mConnection = nullptr;
        connection->destroy();
    }
}

bool CommunicationBox::waitForClose()
{
    for (int round = 0; round < kWaitRounds && mConnection != nullptr; ++round) {
        sleepMillis(kRoundMillis);
        mConnection->pump(0);
    }
    return mConnection == nullptr;
}

void CommunicationBox::pumpDomain()
{
    mDomain->pumpForTimeSlice();
}

bool CommunicationBox::isListening() const
{
    // The domain deletes a listener whose accepting failed, or all of them when the
    // application station shuts it down.
    return mListener != nullptr && mDomain->hasListener(mListener);
}

uint16_t CommunicationBox::listeningPort() const
{
    const auto* tcp = isListening() ? dynamic_cast<const TCPListener*>(mListener) : nullptr;
    return tcp != nullptr ? tcp->getSocket()->getLocalPort() : 0;
}

ConnectionEventHandler* CommunicationBox::connectionAccepted(Connection* connection, Listener*)
{
    if (mConnection != nullptr) {
        Connection* earlier = mConnection;
        mConnection = nullptr;
        earlier->destroy();
    }
    mConnection = connection;
    return this;
}

void CommunicationBox::acceptException(Listener*)
{
    assertionFailed(u"Don't expect to get acceptException.");
}

void CommunicationBox::dataReceived(Connection*, const ByteArray& message)
{
    mReceived.push_back(std::make_unique<ByteArray>(message.getData(), message.length(), true));
}

void CommunicationBox::connectionClosed(Connection* connection, const InternalException* cause)
{
    ConnectionEventHandler::connectionClosed(connection, cause);
    if (connection == mConnection) {
        mConnection = nullptr;
        connection->destroy();
    }
}

void CommunicationBox::connectionDiscarded(Connection* connection, const InternalException* cause)
{
    // However the connection ends, the box never names it afterwards.
    if (connection == mConnection)
        mConnection = nullptr;
    ConnectionEventHandler::connectionDiscarded(connection, cause);
}

void CommunicationBox::connectionEstablished(Connection*)
{
    assertionFailed(u"Don't expect to get connectionEstablished.");
}

void CommunicationBox::connectionFailed(Connection*, const InternalException*)
{
    assertionFailed(u"Don't expect to get connectionFailed.");
}

} // namespace wirelace
