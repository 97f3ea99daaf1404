/* Wirelace: the public C interface of libwirelace.so.
 *
 * A host creates a connection from a transport and a protocol specification, then drives it
 * by calling pumpConnection from its own thread; events and received bytes come back only
 * through the two callbacks, and only from inside pumpConnection or writeToConnection.
 * No export ever throws: failures return a result code and leave a text in getLastError(). */
#ifndef WIRELACE_WIRELACE_H
#define WIRELACE_WIRELACE_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#if defined(WIRELACE_BUILDING_LIBRARY)
#define WIRELACE_API __attribute__((visibility("default")))
#else
#define WIRELACE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque connection handle: valid until the host has received EventDeleted for it. */
typedef struct WirelaceConnection* ConnectionHandle;

/* The names of the event types and of the result codes are the ones the programs built on the
   library use: they stay as they are. */
/* NOLINTBEGIN(readability-identifier-naming) */
/* ConnectionEventRecord.type */
enum ConnectionEventType {
    EventEstablished = 0, /* the transport finished opening */
    EventClosed = 1, /* the connection was closed; message says why */
    EventFailed = 2, /* the connection could not be opened; message says why */
    EventDeleted = 3 /* the connection is being destroyed; the handle dies after this call */
};

/* Result codes of pumpConnection, writeToConnection and setConnectionWriteTimeout. */
#define WIRELACE_SUCCESS 1u
#define ErrorAlreadyClosed 0xFACE0001u
#define ErrorOperationFailed 0xFACE0009u
/* NOLINTEND(readability-identifier-naming) */

/* Both records belong to the library and are valid only during the callback. */
typedef struct ConnectionEventRecord {
    int32_t type; /* a ConnectionEventType */
    ConnectionHandle connection;
    const char16_t* message; /* NUL-terminated UTF-16; "noMessage" when there is no cause */
} ConnectionEventRecord;

typedef struct ConnectionDataRecord {
    ConnectionHandle connection;
    const uint8_t* data; /* one received message */
    int32_t length;
} ConnectionDataRecord;

typedef void (*ConnectionEventCallback)(ConnectionEventRecord* record);
typedef void (*ConnectionDataCallback)(ConnectionDataRecord* record);

/* Returns the new connection, or null (see getLastError). The first call with two non-null
 * callbacks fixes them for every later connection of the library. */
WIRELACE_API ConnectionHandle createConnection(const char16_t* transport, const char16_t* protocol,
                                               ConnectionEventCallback onEvent, ConnectionDataCallback onData);
/* One pump step: 1, ErrorAlreadyClosed or ErrorOperationFailed. */
WIRELACE_API uint32_t pumpConnection(ConnectionHandle connection);
/* Frames and sends length bytes: 1 or ErrorOperationFailed. */
WIRELACE_API uint32_t writeToConnection(ConnectionHandle connection, const uint8_t* data, int32_t length);
/* Sets the write-stall limit in milliseconds: 1 or ErrorOperationFailed. */
WIRELACE_API uint32_t setConnectionWriteTimeout(ConnectionHandle connection, int32_t milliseconds);
/* The last failure's text, NUL-terminated UTF-16; never null, empty before any failure. */
WIRELACE_API const char16_t* getLastError(void);
/* Empties the last-error text. */
WIRELACE_API void clearLastError(void);

#ifdef __cplusplus
}
#endif

#endif
