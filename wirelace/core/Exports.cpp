// The six exported C functions: the whole contract between the library and a host. No
// exception leaves them; each failure returns a code and leaves a text in the last error.
#include <memory>
#include <string>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionHandler.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/wirelace.h"

namespace {

using namespace wirelace;

constexpr uint32_t kSuccess = 1;

// Made by the first call with two callbacks; lives as long as the library.
ConnectionHandler* theHandler = nullptr;
// Shared by all connections. A successful call leaves it as it was, so it tells something only
// after a failure code or a null handle.
std::u16string lastError;

// Linux cannot catch the fault of a stale handle, so every handle is checked against the
// connections that are alive before it is used.
Connection* liveConnection(ConnectionHandle handle)
{
    Connection* connection = reinterpret_cast<Connection*>(handle);
    // serves() compares addresses only, so a stale handle is refused without being read.
    if (handle == nullptr || theHandler == nullptr || !theHandler->serves(connection))
        return nullptr;
    return connection;
}

} // namespace

extern "C" {

WIRELACE_API ConnectionHandle createConnection(const char16_t* transport, const char16_t* protocol,
                                               ConnectionEventCallback onEvent, ConnectionDataCallback onData)
{
    try {
        // One handler serves every connection, so the callbacks of the call that makes it stay in
        // force and those passed later are ignored. It is made before the specifications are
        // checked, so it remains even when that first call then fails.
        if (theHandler == nullptr) {
            if (onEvent == nullptr || onData == nullptr) {
                lastError = u"createConnection: the first connection needs both an event and a data callback.";
                return nullptr;
            }
            theHandler = new ConnectionHandler(onEvent, onData);
        }
        if (transport == nullptr || protocol == nullptr)
            throw InvalidTransportSpecificationException(u"missing specification");
        Connection* connection = new Connection(transport, protocol, theHandler);
        return reinterpret_cast<ConnectionHandle>(connection);
    } catch (const NetworkSocketException& e) {
        lastError = e.getMessage();
    } catch (...) {
        // Failures of other types get this fixed text in place of their own message.
        lastError = u"createConnection: Unhandled Exception trying to create connection and pump once.";
    }
    return nullptr;
}

WIRELACE_API uint32_t pumpConnection(ConnectionHandle handle)
{
    const char16_t* const unhandled = u"pumpConnection: Unhandled Exception trying to create connection and pump once.";
    try {
        Connection* connection = liveConnection(handle);
        if (connection == nullptr) {
            lastError = unhandled;
            return ErrorOperationFailed;
        }
        connection->pump(0);
        return kSuccess;
    } catch (const CanNotOpenException& e) {
        lastError = e.getMessage();
    } catch (const ClientGeneratedException& e) {
        lastError = e.getMessage();
    } catch (const NetworkSocketException& e) {
        lastError = e.getMessage();
    } catch (const AlreadyClosedException& e) {
        // The clauses are tried in order, so this one has to stay ahead of the general
        // InternalException clause. It alone returns ErrorAlreadyClosed; the other failures end in
        // ErrorOperationFailed below.
        lastError = e.getMessage();
        return ErrorAlreadyClosed;
    } catch (const InternalException& e) {
        lastError = e.getMessage();
    } catch (...) {
        lastError = unhandled;
    }
    return ErrorOperationFailed;
}

WIRELACE_API uint32_t writeToConnection(ConnectionHandle handle, const uint8_t* data, int32_t length)
{
    try {
        Connection* connection = liveConnection(handle);
        // An empty write may come with null data, but a null pointer with a length above 0 or a
        // negative length is refused.
        if (connection != nullptr && length >= 0 && (data != nullptr || length == 0)) {
            // Gives the ByteArray a valid address when data is null; with length 0 the byte itself
            // is not part of the message.
            const uint8_t none = 0;
            ByteArray copy(data != nullptr ? data : &none, length, true);
            connection->write(copy);
            return kSuccess;
        }
    } catch (...) {
    }
    // Reached both by a refused argument and by an exception swallowed above, so the host cannot
    // tell the two apart.
    lastError = u"writeToConnection: Unhandled Exception trying to write connection.";
    return ErrorOperationFailed;
}

WIRELACE_API uint32_t setConnectionWriteTimeout(ConnectionHandle handle, int32_t milliseconds)
{
    try {
        // A handle that is not alive skips the block and ends in the same failure text as an
        // exception.
        if (Connection* connection = liveConnection(handle)) {
            connection->setWriteTimeout(milliseconds);
            return kSuccess;
        }
    } catch (...) {
    }
    lastError = u"setConnectionWriteTimeout: Unhandled Exception trying to set write timeout.";
    return ErrorOperationFailed;
}

WIRELACE_API const char16_t* getLastError(void)
{
    // The pointer leads into lastError itself: the host must copy the text before a later call
    // changes or clears it. With no error it is an empty string, not null.
    return lastError.c_str();
}

WIRELACE_API void clearLastError(void)
{
    lastError.clear();
}

} // extern "C"
