/*
 * Passes connection events and messages to the two host callbacks through two records that are
 * refilled for each call. The life events run the base body first, which may destroy the
 * connection, and then go through notifyClient(). From there on the connection serves only as an
 * address for the handle.
 */
#include "wirelace/core/ConnectionHandler.h"

#include <memory>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/InternalException.h"

namespace wirelace {

namespace {

// The handle is the connection's address and carries no ownership.
ConnectionHandle handleOf(Connection* connection)
{
    return reinterpret_cast<ConnectionHandle>(connection);
}

} // namespace

ConnectionHandler::ConnectionHandler(ConnectionEventCallback onEvent, ConnectionDataCallback onData)
    : mEventCallback(onEvent), mDataCallback(onData)
{
}

void ConnectionHandler::dataReceived(Connection* connection, const ByteArray& message)
{
    // The record points at the message's own bytes, so the data is good only while the callback
    // runs.
    mDataRecord.connection = handleOf(connection);
    mDataRecord.data = message.getData();
    mDataRecord.length = message.length();
    mDataCallback(&mDataRecord);
}

void ConnectionHandler::connectionClosed(Connection* connection, const InternalException* cause)
{
    ConnectionEventHandler::connectionClosed(connection, cause);
    notifyClient(EventClosed, connection, cause);
}

void ConnectionHandler::connectionEstablished(Connection* connection)
{
    ConnectionEventHandler::connectionEstablished(connection);
    notifyClient(EventEstablished, connection, nullptr);
}

void ConnectionHandler::connectionFailed(Connection* connection, const InternalException* cause)
{
    ConnectionEventHandler::connectionFailed(connection, cause);
    notifyClient(EventFailed, connection, cause);
}

void ConnectionHandler::connectionDeleted(Connection* connection)
{
    // The base body acts only on connections in the set, but the host is told in either case.
    ConnectionEventHandler::connectionDeleted(connection);
    notifyClient(EventDeleted, connection, nullptr);
}

void ConnectionHandler::notifyClient(int32_t type, Connection* connection, const InternalException* cause)
{
    mEventRecord.type = type;
    mEventRecord.connection = handleOf(connection);
    // A fresh copy per event: the host may not keep it beyond the call.
    const std::u16string text = cause ? cause->getMessage() : std::u16string(u"noMessage");
    // One unit more than the text for the closing zero: "noMessage" has 9 units and takes 10.
    std::unique_ptr<char16_t[]> message(new char16_t[text.size() + 1]);
    std::copy(text.begin(), text.end(), message.get());
    message[text.size()] = u'\0';
    mEventRecord.message = message.get();
    try {
        mEventCallback(&mEventRecord);
    } catch (...) {
        // The text is freed when this function ends, so the record must not keep its address on
        // either way out.
        mEventRecord.message = nullptr;
        // Whatever the host threw becomes one known type, which pumpConnection() turns into an
        // error text and code.
        throw ClientGeneratedException(u"Client Callback has resulted in an exception thrown.");
    }
    mEventRecord.message = nullptr;
}

} // namespace wirelace
