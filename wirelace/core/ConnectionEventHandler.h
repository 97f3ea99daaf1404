#pragma once
// Receives everything a connection produces: each unwrapped message and the life events.
// It keeps the connections it serves and destroys those that closed or failed.
#include <set>
#include <string>

namespace wirelace {

class ByteArray;
class Connection;
class ConnectionEventHandler;
class InternalException;
class Listener;

// Whoever owns a handler (a connection domain) is told when the handler goes away.
class ConnectionOwner {
public:
    virtual ~ConnectionOwner();
    virtual void forgetHandler(ConnectionEventHandler* handler) = 0;
};

class ConnectionEventHandler {
public:
    ConnectionEventHandler() = default;
    virtual ~ConnectionEventHandler();
    ConnectionEventHandler(const ConnectionEventHandler&) = delete;
    ConnectionEventHandler& operator=(const ConnectionEventHandler&) = delete;

    virtual void dataReceived(Connection* connection, const ByteArray& message) = 0;
    // Overriders call the base body first: it destroys the connection if it is one of ours.
    virtual void connectionClosed(Connection* connection, const InternalException* cause) = 0;
    virtual void connectionDiscarded(Connection* connection, const InternalException* cause);
    virtual void connectionEstablished(Connection* connection) = 0;
    virtual void connectionFailed(Connection* connection, const InternalException* cause) = 0;
    virtual void addConnection(Connection* connection);
    virtual void connectionDeleted(Connection* connection);
    virtual void setOwner(ConnectionOwner* owner);

    bool serves(const Connection* connection) const;
    const std::set<Connection*>& getConnections() const { return mConnections; }
    const std::u16string& getName() const { return mName; }
    void setName(const std::u16string& newName) { mName = newName; }

protected:
    std::set<Connection*> mConnections;
    std::u16string mName = u"Unknown";
    ConnectionOwner* mConnectionOwner = nullptr;
};

// A handler that keeps the base behaviour for every life event (a closed or failed
// connection is destroyed), so that a service overrides only what it acts on.
class ConnectionService : public ConnectionEventHandler {
public:
    void connectionClosed(Connection* connection, const InternalException* cause) override;
    void connectionEstablished(Connection* connection) override;
    void connectionFailed(Connection* connection, const InternalException* cause) override;
};

// Asked by a connection domain who will serve a connection that a listener accepted.
class ListenerEventHandler {
public:
    virtual ~ListenerEventHandler();
    // The handler to serve the accepted connection, or null.
    virtual ConnectionEventHandler* connectionAccepted(Connection* connection, Listener* listener) = 0;
    virtual void acceptException(Listener* listener) = 0;
};

} // namespace wirelace
