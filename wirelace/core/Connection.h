#pragma once
// One logical, message-oriented link: a transport that moves bytes, an inbound and an
// outbound framing, an input and an output buffer, and the handler that receives messages
// and events. Everything happens inside pump.
#include <cstdint>
#include <memory>
#include <string>

#include "wirelace/core/DeleteManager.h"
#include "wirelace/core/Pumpable.h"
#include "wirelace/core/Stopwatch.h"

namespace wirelace {

class ByteArray;
class ConnectionEventHandler;
class InternalException;
class PacketBuffer;
class Protocol;
class Transport;

class Connection : public Pumpable, public DeleteManager {
public:
    // Limits from the configuration defaults. Throws when either specification is unusable;
    // nothing is registered with the handler then.
    Connection(const std::u16string& transportSpec, const std::u16string& protocolSpec,
               ConnectionEventHandler* handler);
    Connection(const std::u16string& transportSpec, const std::u16string& protocolSpec, ConnectionEventHandler* handler,
               int32_t inactivityLimitMillis, int32_t heartBeatMillis, int32_t writeTimeoutMillis);
    // Over a transport that a listener accepted (already open).
    Connection(std::unique_ptr<Transport> accepted, const std::u16string& protocolSpec,
               ConnectionEventHandler* handler);
    ~Connection() override;

    void shutdown() override;
    void pump(int64_t deadline) override;
    virtual void destroy();
    virtual void write(const ByteArray& message);
    void write(const uint8_t* data, int32_t length);

    ConnectionEventHandler* getCallback() const { return mCallback; }
    void clearCallback() { mCallback = nullptr; }
    Transport* getTransport() const { return mTransport.get(); }
    bool isOpen();
    bool isClosed() const { return mClosed; }
    bool isOpenPending();
    const std::u16string& getDescription();
    void getLocalAddress(std::u16string& out);
    void getRemoteAddress(std::u16string& out);

    int32_t getInactivityLimit() const { return mInactivityLimitMillis; }
    void setInactivityLimit(int32_t millis);
    int32_t getHeartBeatMillis() const { return mHeartBeatMillis; }
    void setHeartBeatMillis(int32_t millis) { mHeartBeatMillis = millis; }
    int32_t getWriteTimeout() const { return mWriteTimeoutMillis; }
    void setWriteTimeout(int32_t millis) { mWriteTimeoutMillis = millis; }
    void applyInactivityDefault();

    void setDeletePending(std::unique_ptr<InternalException> cause);
    void setClosePending(std::unique_ptr<InternalException> cause);
    void setOpenFailPending(std::unique_ptr<InternalException> cause);
    // Flushes until the output is empty, the connection closes or the time is up; true when
    // everything went out (or a pending close was delivered).
    bool flushWithTimeLimit(int32_t millis);

    // Bytes framed but not yet taken by the transport.
    int32_t pendingOutput() const;

protected:
    void beforeDelete() override;

private:
    // What every connection is made of: its transport, two framings of the protocol
    // specification, empty buffers and the limits (a negative inactivity limit: the
    // framing's default).
    Connection(std::unique_ptr<Transport> transport, const std::u16string& protocolSpec, int32_t inactivityLimitMillis,
               int32_t heartBeatMillis, int32_t writeTimeoutMillis);
    void attachTo(ConnectionEventHandler* handler);
    void checkAlive() const;
    bool finishOpen();
    void markOpen();
    void heartbeatCheck();
    void flushOutput();
    void processInput(int64_t deadline);
    class Delivery;
    void deliverInput(int64_t deadline);
    void deliverClose(std::unique_ptr<InternalException> cause);
    void deliverOpenFailure(std::unique_ptr<InternalException> cause);
    void deliverPendingClose();

    std::u16string mDescription;
    std::u16string mTransportSpec;
    std::u16string mProtocolSpec;
    std::unique_ptr<Transport> mTransport;
    std::unique_ptr<Protocol> mInboundProtocol;
    std::unique_ptr<Protocol> mOutboundProtocol;
    std::unique_ptr<PacketBuffer> mInputBuffer;
    std::unique_ptr<PacketBuffer> mOutputBuffer;
    ConnectionEventHandler* mCallback = nullptr;
    bool mOpenPending = true;
    bool mClosed = false;
    bool mOpenFailPending = false;
    bool mClosePending = false;
    bool mDiscardPending = false;
    std::unique_ptr<InternalException> mPendingOpenFailException;
    std::unique_ptr<InternalException> mPendingCloseException;
    std::unique_ptr<InternalException> mPendingDiscardException;
    Stopwatch mInactivityTimer;
    Stopwatch mHeartBeatTimer;
    Stopwatch mWriteTimer;
    int32_t mInactivityLimitMillis = 0;
    int32_t mHeartBeatMillis = 0;
    int32_t mWriteTimeoutMillis = 0;
    bool mDeleted = false;
    // How far the inbound framing searched the unconsumed input without finding a frame.
    int32_t mScanResume = 0;
    // Set while messages are being handed out: a pump started from inside a data callback
    // leaves the input to the step that is already delivering it.
    bool mDelivering = false;
};

} // namespace wirelace
