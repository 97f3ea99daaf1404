/*
 * Stands between connections and the handlers that serve them: connections it creates report to
 * the domain, which looks up the handler in mConnections and passes the event on. A pump gives
 * listeners, then connections, one turn each in rotation until the deadline. Callbacks may erase
 * entries in the middle of a sweep, so the cursors are members that each erasure resets. Events
 * that end a connection are forwarded before its entry goes, because the lookup needs the entry.
 */
#include "wirelace/core/ConnectionDomain.h"

#include <iterator>
#include <vector>

#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/Listener.h"

namespace wirelace {

namespace {

// After any erasure a sweep restarts after the first entry and runs to the last one.
template <class Map>
void resetCursor(Map& map, typename Map::iterator& cursor, typename Map::iterator& sweepEnd)
{
    // Either iterator may have pointed at the erased entry. If C of A, B, C, D is erased in its
    // own turn, the cursor goes to A and the end to D, so B and D follow. With one entry left both
    // point at it and the sweep stops.
    cursor = map.begin();
    sweepEnd = map.empty() ? map.end() : std::prev(map.end());
}

// One turn for every entry, starting after the one served last and ending with it, until
// the deadline. turn(entry) serves one entry.
template <class Map, class Turn>
void sweep(Map& map, typename Map::iterator& cursor, typename Map::iterator& sweepEnd, int64_t deadline, Turn turn)
{
    if (map.empty())
        return;
    // A fresh cursor counts the first entry as served last, so A, B, C are served as B, C, A.
    if (cursor == map.end())
        cursor = map.begin();
    sweepEnd = cursor;
    for (;;) {
        // Checked before each turn, so a deadline already past serves nobody. The cursor stays on
        // the last entry served, and the next sweep goes on from there.
        if (currentTimeMillis() >= deadline)
            return;
        ++cursor;
        if (cursor == map.end())
            cursor = map.begin();
        // The turn may erase this very entry. The cursor and the end are references to the
        // domain's members, so a reset made inside the turn is seen here.
        turn(*cursor);
        if (cursor == sweepEnd || map.empty())
            return;
    }
}

} // namespace

ConnectionDomain::ConnectionDomain(const std::u16string& name, bool registerWithStation)
{
    setName(name);
    mConnectionCursor = mConnections.end();
    mConnectionSweepEnd = mConnections.end();
    mListenerCursor = mListeners.end();
    mListenerSweepEnd = mListeners.end();
    if (registerWithStation)
        ApplicationStation::instance()->addPumpable(this);
}

ConnectionDomain::~ConnectionDomain()
{
    try {
        shutdown();
    } catch (...) {
        // A destructor cannot report; the sockets are released below all the same.
    }
    // Entries are left only when shutdown threw before it had emptied the map.
    for (auto& entry : mListeners)
        delete entry.first;
    mListeners.clear();
    if (registered)
        ApplicationStation::instance()->removePumpable(this);
}

Connection* ConnectionDomain::createConnection(const std::u16string& transportSpec, const std::u16string& protocolSpec,
                                               ConnectionEventHandler* handler)
{
    WIRELACE_ASSERT(handler != NULL);
    // The domain itself is the connection's callback; the caller's handler is known only to the
    // map. If the constructor throws, no entry is made here.
    Connection* connection = new Connection(transportSpec, protocolSpec, this);
    attachConnection(connection, handler);
    return connection;
}

void ConnectionDomain::attachConnection(Connection* connection, ConnectionEventHandler* handler)
{
    // Attaching a connection again replaces its handler instead of adding a second entry.
    mConnections[connection] = handler;
}

Listener* ConnectionDomain::addListener(const std::u16string& listenerSpec, const std::u16string& protocolSpec,
                                        ListenerEventHandler* listenHandler)
{
    WIRELACE_ASSERT(listenHandler != NULL);
    // Ownership moves from the smart pointer to the raw pointer in the map; removeListener or the
    // destructor deletes it.
    Listener* listener = createListener(listenerSpec, protocolSpec, this).release();
    mListeners[listener] = listenHandler;
    return listener;
}

void ConnectionDomain::acceptConnection(Connection* connection, Listener* listener)
{
    auto found = mListeners.find(listener);
    ListenerEventHandler* hand = found == mListeners.end() ? nullptr : found->second;
    WIRELACE_ASSERT(hand != NULL);
    ConnectionEventHandler* handler = hand->connectionAccepted(connection, listener);
    if (handler == nullptr) {
        // Refused: close it now, so the peer sees the close instead of a silent socket.
        connection->destroy();
        return;
    }
    handler->setOwner(this);
    // Remembers who holds a pointer to this domain, so that shutdown can clear it. The set does
    // not own the handlers' memory, and a handler serving several accepted connections is in it
    // once.
    mOwnedHandlers.insert(handler);
    attachConnection(connection, handler);
}

void ConnectionDomain::removeListener(Listener* listener)
{
    if (mListeners.erase(listener) != 0)
        resetCursor(mListeners, mListenerCursor, mListenerSweepEnd);
    // Deleted even when the map had no entry for it, so the pointer is dead after this call.
    delete listener;
}

void ConnectionDomain::forgetHandler(ConnectionEventHandler* handler)
{
    mOwnedHandlers.erase(handler);
    // Collected first, because erasing inside the loop would invalidate its iterator.
    std::vector<Connection*> orphans;
    for (const auto& [connection, serving] : mConnections) {
        if (serving == handler)
            orphans.push_back(connection);
    }
    // All entries go before the first destroy, so events raised by it find no handler and cannot
    // reach the one being forgotten.
    for (Connection* connection : orphans)
        eraseConnection(connection);
    // Nobody serves them any more: close them, as a refused connection is closed, so that
    // their peers see the close instead of a silent socket.
    for (Connection* connection : orphans) {
        if (serves(connection))
            connection->destroy();
    }
}

ConnectionEventHandler* ConnectionDomain::handlerOf(Connection* connection) const
{
    auto found = mConnections.find(connection);
    return found == mConnections.end() ? nullptr : found->second;
}

// Returns null for an unknown connection and for one served by the domain itself; without the
// second case the event methods below would call themselves endlessly.
ConnectionEventHandler* ConnectionDomain::forwardTo(Connection* connection) const
{
    ConnectionEventHandler* handler = handlerOf(connection);
    // A connection the domain serves itself has nobody further to tell.
    return handler == this ? nullptr : handler;
}

void ConnectionDomain::eraseConnection(Connection* connection)
{
    if (mConnections.erase(connection) != 0)
        resetCursor(mConnections, mConnectionCursor, mConnectionSweepEnd);
}

void ConnectionDomain::pumpForTimeSlice()
{
    pump(currentTimeMillis() + mTimeSlice);
}

void ConnectionDomain::pump(int64_t deadline)
{
    // Listeners go first, so a connection accepted now can get its first turn in the same pump, if
    // time is left.
    pumpListeners(deadline);
    pumpConnections(deadline);
}

void ConnectionDomain::pumpListeners(int64_t deadline)
{
    sweep(mListeners, mListenerCursor, mListenerSweepEnd, deadline, [this, deadline](ListenerMap::value_type& entry) {
        Listener* listener = entry.first;
        if (entry.second == nullptr)
            return;
        try {
            listener->acceptConnections(deadline);
        } catch (const ListenerAcceptException&) {
            // Looked up afresh, since callbacks during the accept may have changed the map. The
            // handler is told before removeListener deletes the listener.
            auto found = mListeners.find(listener);
            ListenerEventHandler* hand = found == mListeners.end() ? nullptr : found->second;
            WIRELACE_ASSERT(NULL != hand);
            hand->acceptException(listener);
            removeListener(listener);
        } catch (const InternalException&) {
            assertionFailed(u"Why?");
        }
    });
}

void ConnectionDomain::pumpConnections(int64_t deadline)
{
    sweep(mConnections, mConnectionCursor, mConnectionSweepEnd, deadline, [deadline](ConnectionMap::value_type& entry) {
        if (entry.second == nullptr)
            return;
        try {
            entry.first->pump(deadline);
        } catch (const InternalException& failure) {
            // Leaves the sweep at once, with the cursor on the failing connection, so a later
            // sweep starts with the one after it.
            throw FatalError(failure.getMessage());
        }
    });
}

void ConnectionDomain::shutdownListeners()
{
    while (!mListeners.empty()) {
        Listener* first = mListeners.begin()->first;
        try {
            first->close();
        } catch (const InternalException&) {
            assertionFailed(u"Exception while closing in shutdownListeners");
        }
        // Only the pointer's value is compared, because the close may already have removed and
        // deleted the listener.
        if (!mListeners.empty() && mListeners.begin()->first == first)
            removeListener(first); // a listener whose close did not leave the domain
    }
    mListeners.clear();
    resetCursor(mListeners, mListenerCursor, mListenerSweepEnd);
}

void ConnectionDomain::shutdown()
{
    // Listeners go first, so none can accept a connection while the map is being emptied. A
    // repeated shutdown finds nothing left and tells nobody.
    shutdownListeners();
    while (!mConnections.empty()) {
        // Takes the first entry afresh each time, because the handler's callback may erase entries
        // itself.
        Connection* connection = mConnections.begin()->first;
        if (ConnectionEventHandler* handler = forwardTo(connection))
            handler->connectionClosed(connection, nullptr);
        eraseConnection(connection);
    }
    // Walks a copy, so a handler that calls forgetHandler from setOwner does not disturb the loop.
    const std::set<ConnectionEventHandler*> owned = mOwnedHandlers;
    mOwnedHandlers.clear();
    for (ConnectionEventHandler* handler : owned)
        handler->setOwner(nullptr);
}

// Connection passes a view into its input buffer, so a handler that keeps the bytes must copy them
// before returning.
void ConnectionDomain::dataReceived(Connection* connection, const ByteArray& message)
{
    if (ConnectionEventHandler* handler = forwardTo(connection))
        handler->dataReceived(connection, message);
}

// The cause belongs to the calling connection and lasts only for this call; it is null when the
// peer went away.
void ConnectionDomain::connectionClosed(Connection* connection, const InternalException* cause)
{
    if (ConnectionEventHandler* handler = forwardTo(connection))
        handler->connectionClosed(connection, cause);
    eraseConnection(connection);
    ConnectionEventHandler::connectionClosed(connection, cause);
}

void ConnectionDomain::connectionDiscarded(Connection* connection, const InternalException*)
{
    // Connection::pump reports a discard on every call once it is pending; after the first report
    // has erased the entry, later ones stop here.
    if (mConnections.count(connection) == 0)
        return;
    if (ConnectionEventHandler* handler = forwardTo(connection))
        handler->connectionDiscarded(connection, nullptr);
    eraseConnection(connection);
}

// Accepted connections are already open when built and do not come through here; their handler
// first hears of them in connectionAccepted.
void ConnectionDomain::connectionEstablished(Connection* connection)
{
    if (ConnectionEventHandler* handler = forwardTo(connection))
        handler->connectionEstablished(connection);
    ConnectionEventHandler::connectionEstablished(connection);
}

void ConnectionDomain::connectionFailed(Connection* connection, const InternalException* cause)
{
    if (ConnectionEventHandler* handler = forwardTo(connection))
        handler->connectionFailed(connection, cause);
    // The connection marks itself for discard right after this call; with the entry gone, the
    // handler gets no second notice.
    eraseConnection(connection);
    ConnectionEventHandler::connectionFailed(connection, cause);
}

} // namespace wirelace
