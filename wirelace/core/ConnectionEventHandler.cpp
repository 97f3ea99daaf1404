/*
 * Keeps the set of connections a handler serves and ends them when they close, fail or outlive the
 * handler. connectionClosed() and connectionFailed() destroy only connections in that set, and
 * connectionDeleted() takes one out. The owner, if set, hears of the handler's end last, after its
 * connections were dealt with.
 */
#include "wirelace/core/ConnectionEventHandler.h"

#include "wirelace/core/Connection.h"
#include "wirelace/core/FatalError.h"

namespace wirelace {

ConnectionOwner::~ConnectionOwner() = default;
ListenerEventHandler::~ListenerEventHandler() = default;

ConnectionEventHandler::~ConnectionEventHandler()
{
    // A copy, because connectionDeleted() erases from mConnections, and an erase during the loop
    // would invalidate its iterator.
    const std::set<Connection*> remaining = mConnections;
    for (Connection* aCon : remaining) {
        if (aCon->getCallback() != this)
            continue; // already handed to another handler: not ours to destroy
        aCon->clearCallback();
        // With its handler cleared the connection reports nothing when it is deleted.
        if (mConnections.count(aCon) != 0)
            aCon->destroy();
    }
    if (mConnectionOwner)
        mConnectionOwner->forgetHandler(this);
}

void ConnectionEventHandler::connectionClosed(Connection* connection, const InternalException*)
{
    if (mConnections.count(connection) != 0)
        connection->destroy();
}

void ConnectionEventHandler::connectionDiscarded(Connection*, const InternalException*)
{
}

void ConnectionEventHandler::connectionEstablished(Connection*)
{
}

void ConnectionEventHandler::connectionFailed(Connection* connection, const InternalException*)
{
    if (mConnections.count(connection) != 0)
        connection->destroy();
}

void ConnectionEventHandler::addConnection(Connection* connection)
{
    mConnections.insert(connection);
}

// connectionDiscarded() runs while the connection is still in the set, so serves() is still true
// inside it. A second call for the same connection does nothing.
void ConnectionEventHandler::connectionDeleted(Connection* connection)
{
    if (mConnections.count(connection) != 0) {
        connectionDiscarded(connection, nullptr);
        mConnections.erase(connection);
    }
}

void ConnectionEventHandler::setOwner(ConnectionOwner* owner)
{
    // An owner can be set, set again to the same value or cleared; going from one owner to another
    // needs a null in between.
    WIRELACE_ASSERT((NULL == mConnectionOwner) || (owner == mConnectionOwner) || (NULL == owner));
    mConnectionOwner = owner;
}

void ConnectionService::connectionClosed(Connection* connection, const InternalException* cause)
{
    // The base declares this pure but still has a body, which the qualified call reaches without
    // virtual dispatch.
    ConnectionEventHandler::connectionClosed(connection, cause);
}

void ConnectionService::connectionEstablished(Connection* connection)
{
    ConnectionEventHandler::connectionEstablished(connection);
}

void ConnectionService::connectionFailed(Connection* connection, const InternalException* cause)
{
    ConnectionEventHandler::connectionFailed(connection, cause);
}

bool ConnectionEventHandler::serves(const Connection* connection) const
{
    // Only the address is looked up and nothing is dereferenced, so even a pointer to a deleted
    // connection can be asked about.
    return mConnections.count(const_cast<Connection*>(connection)) != 0;
}

} // namespace wirelace
