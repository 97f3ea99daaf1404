#pragma once
// A group of connections and listeners driven together: each pump gives every listener and
// then every connection one turn in rotation, until a deadline. The domain is the event
// handler of all its connections and forwards each message and event to the handler that
// really serves the connection.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "wirelace/core/ConnectionEventHandler.h"
#include "wirelace/core/Pumpable.h"

namespace wirelace {

class Listener;

class ConnectionDomain : public Pumpable, public ConnectionEventHandler, public ConnectionOwner {
public:
    // With registerWithStation, the application station's loop pumps the domain.
    ConnectionDomain(const std::u16string& name, bool registerWithStation);
    ~ConnectionDomain() override;

    // A new connection served by handler (which must not be null).
    Connection* createConnection(const std::u16string& transportSpec, const std::u16string& protocolSpec,
                                 ConnectionEventHandler* handler);
    void attachConnection(Connection* connection, ConnectionEventHandler* handler);
    // A new listener owned by the domain; listenHandler decides who serves what it accepts.
    Listener* addListener(const std::u16string& listenerSpec, const std::u16string& protocolSpec,
                          ListenerEventHandler* listenHandler);
    // Called by a listener for each connection it accepts.
    void acceptConnection(Connection* connection, Listener* listener);
    // Forgets the listener and deletes it.
    void removeListener(Listener* listener);
    // Called by a handler that goes away: forgets it and closes the connections it served.
    void forgetHandler(ConnectionEventHandler* handler) override;

    size_t connectionCount() const { return mConnections.size(); }
    size_t listenerCount() const { return mListeners.size(); }
    // Whether the listener is still the domain's (a listener that closed is gone).
    bool hasListener(Listener* listener) const { return mListeners.count(listener) != 0; }
    // The handler serving the connection, or null when it is not attached.
    ConnectionEventHandler* handlerOf(Connection* connection) const;

    void pumpForTimeSlice();
    void pump(int64_t deadline) override;
    void shutdown() override;

    void dataReceived(Connection* connection, const ByteArray& message) override;
    void connectionClosed(Connection* connection, const InternalException* cause) override;
    void connectionDiscarded(Connection* connection, const InternalException* cause) override;
    void connectionEstablished(Connection* connection) override;
    void connectionFailed(Connection* connection, const InternalException* cause) override;

    int64_t getTimeSlice() const { return mTimeSlice; }

private:
    using ConnectionMap = std::map<Connection*, ConnectionEventHandler*>;
    using ListenerMap = std::map<Listener*, ListenerEventHandler*>;

    void pumpListeners(int64_t deadline);
    void pumpConnections(int64_t deadline);
    void shutdownListeners();
    void eraseConnection(Connection* connection);
    // The handler to tell about the connection: null when it is not attached or when the
    // domain serves it itself.
    ConnectionEventHandler* forwardTo(Connection* connection) const;

    int64_t mTimeSlice = 100000;
    ConnectionMap mConnections;
    ListenerMap mListeners;
    std::set<ConnectionEventHandler*> mOwnedHandlers;
    // The entry pumped last, and where the running sweep stops.
    ConnectionMap::iterator mConnectionCursor;
    ConnectionMap::iterator mConnectionSweepEnd;
    ListenerMap::iterator mListenerCursor;
    ListenerMap::iterator mListenerSweepEnd;
};

} // namespace wirelace
