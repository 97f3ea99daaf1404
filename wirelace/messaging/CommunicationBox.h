#pragma once
// A simple blocking packet exchange over one accepted connection: the box listens in a
// connection domain of its own, adopts the connection that a peer opens (a later peer
// replaces an earlier one) and queues every packet that arrives. Its waits are short polling
// loops on the calling thread: up to 10 rounds of a 10 ms sleep and a pump.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "wirelace/core/ConnectionEventHandler.h"

namespace wirelace {

class ByteArray;
class ConnectionDomain;
class Pumpable;

class CommunicationBox : public ConnectionEventHandler, public ListenerEventHandler {
public:
    // Listens at once, in the domain "happy", which the application station pumps too.
    CommunicationBox(const std::u16string& listenerSpec, const std::u16string& protocolSpec);
    ~CommunicationBox() override;

    // Waits for a peer, pumping other (with deadline 0) as well when given; fails
    // "Timeout getting a connection." after 10 rounds.
    void getConnection(Pumpable* other);
    // Whether a packet is queued, waiting up to 10 rounds for one; fails "NULL != mConnection"
    // when the peer has gone and nothing is queued.
    bool hasPacket();
    // The oldest packet; fails when hasPacket finds none.
    std::unique_ptr<ByteArray> waitForPacket();
    // One packet to the peer; fails "NULL != mConnection" without one.
    void sendPacket(const ByteArray& bytes);
    // Stops listening and ends the connection.
    void close();
    // Waits up to 10 rounds for the peer to close; true once the connection is gone.
    bool waitForClose();
    // One sweep of the box's domain.
    void pumpDomain();

    bool isConnected() const { return mConnection != nullptr; }
    bool isListening() const;
    size_t queuedPackets() const { return mReceived.size(); }
    // The port peers reach the box on; 0 once it stopped listening.
    uint16_t listeningPort() const;

    ConnectionEventHandler* connectionAccepted(Connection* connection, Listener* listener) override;
    void acceptException(Listener* listener) override;

    void dataReceived(Connection* connection, const ByteArray& message) override;
    void connectionClosed(Connection* connection, const InternalException* cause) override;
    void connectionDiscarded(Connection* connection, const InternalException* cause) override;
    void connectionEstablished(Connection* connection) override;
    void connectionFailed(Connection* connection, const InternalException* cause) override;

private:
    std::unique_ptr<ConnectionDomain> mDomain;
    Listener* mListener = nullptr;
    // The adopted connection; null before a peer came and once it is gone.
    Connection* mConnection = nullptr;
    std::deque<std::unique_ptr<ByteArray>> mReceived;
};

} // namespace wirelace
