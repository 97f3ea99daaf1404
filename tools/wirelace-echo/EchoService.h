#pragma once
// Serves every connection that the echo tool's listener accepts: each message goes back
// on the connection it came from.
#include "wirelace/core/ConnectionEventHandler.h"

namespace wirelace {

class EchoService : public ConnectionService, public ListenerEventHandler {
public:
    ConnectionEventHandler* connectionAccepted(Connection* connection, Listener* listener) override;
    void acceptException(Listener* listener) override;

    void dataReceived(Connection* connection, const ByteArray& message) override;
};

} // namespace wirelace
