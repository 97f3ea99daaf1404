#pragma once
// The handler behind the exported functions: turns a connection's events and messages into
// calls of the host's two callbacks.
#include "wirelace/core/ConnectionEventHandler.h"
#include "wirelace/wirelace.h"

namespace wirelace {

class ConnectionHandler : public ConnectionEventHandler {
public:
    ConnectionHandler(ConnectionEventCallback onEvent, ConnectionDataCallback onData);

    void dataReceived(Connection* connection, const ByteArray& message) override;
    void connectionClosed(Connection* connection, const InternalException* cause) override;
    void connectionEstablished(Connection* connection) override;
    void connectionFailed(Connection* connection, const InternalException* cause) override;
    void connectionDeleted(Connection* connection) override;

private:
    void notifyClient(int32_t type, Connection* connection, const InternalException* cause);

    // Reused for every call: a callback copies what it keeps.
    ConnectionEventRecord mEventRecord {};
    ConnectionDataRecord mDataRecord {};
    ConnectionEventCallback mEventCallback;
    ConnectionDataCallback mDataCallback;
};

} // namespace wirelace
