#include "wirelace/core/Connection.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "wirelace/core/BuiltInConfigVariables.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/ConnectionEventHandler.h"
#include "wirelace/core/DebugOutput.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/PacketBuffer.h"
#include "wirelace/core/Protocol.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/core/Transport.h"

namespace wirelace {

namespace {

// What one read of a stream transport may bring.
constexpr int32_t kReadRoomHint = 8192;

// Messages handed out between two looks at the clock while a deadline runs: one message
// costs far less than reading the clock.
constexpr int32_t kMessagesPerClockCheck = 64;

// Frames the inbound framing finds in one call.
constexpr int32_t kFramesPerScan = 32;

// Numbers connection descriptions.
int32_t descriptionCounter = 0;

std::u16string decimal(int64_t value)
{
    return int64ToWString(value);
}

// Room for extra more bytes, doubling the capacity when it must grow, so that a backlog
// built from many small appends is copied a bounded number of times.
void growFor(PacketBuffer& buffer, int32_t extra)
{
    const int64_t needed = static_cast<int64_t>(buffer.size()) + extra;
    if (needed <= buffer.capacity())
        return;
    const int64_t doubled = std::min<int64_t>(static_cast<int64_t>(buffer.capacity()) * 2, ByteArray::maxByteArraySize);
    buffer.reserve(static_cast<int32_t>(std::min<int64_t>(std::max(needed, doubled), INT32_MAX)));
}

// An unknown scheme gives no transport: nothing is made and no handler hears of it.
std::unique_ptr<Transport> transportFor(const std::u16string& spec)
{
    std::unique_ptr<Transport> transport = createTransport(spec);
    if (!transport)
        throw InvalidTransportSpecificationException(u"unrecognized transport specification: " + spec);
    return transport;
}

} // namespace

Connection::Connection(const std::u16string& transportSpec, const std::u16string& protocolSpec,
                       ConnectionEventHandler* handler)
    : Connection(transportSpec, protocolSpec, handler, -1, defaultHeartBeatMillis.getValue(),
                 defaultWriteTimeoutMillis.getValue())
{
}

Connection::Connection(const std::u16string& transportSpec, const std::u16string& protocolSpec,
                       ConnectionEventHandler* handler, int32_t inactivityLimitMillis, int32_t heartBeatMillis,
                       int32_t writeTimeoutMillis)
    : Connection(transportFor(transportSpec), protocolSpec, inactivityLimitMillis, heartBeatMillis, writeTimeoutMillis)
{
    mTransportSpec = transportSpec;
    mTransport->open();
    attachTo(handler);
}

Connection::Connection(std::unique_ptr<Transport> accepted, const std::u16string& protocolSpec,
                       ConnectionEventHandler* handler)
    : Connection(std::move(accepted), protocolSpec, -1, defaultHeartBeatMillis.getValue(),
                 defaultWriteTimeoutMillis.getValue())
{
    mTransport->getTypeName(mTransportSpec);
    wirelaceAssert(mTransport->finishOpen(), u"mTransport->isOpen()");
    markOpen();
    attachTo(handler);
}

Connection::Connection(std::unique_ptr<Transport> transport, const std::u16string& protocolSpec,
                       int32_t inactivityLimitMillis, int32_t heartBeatMillis, int32_t writeTimeoutMillis)
    : mProtocolSpec(protocolSpec), mTransport(std::move(transport))
{
    mInboundProtocol = createProtocol(protocolSpec);
    mOutboundProtocol = createProtocol(protocolSpec);
    mInputBuffer = std::make_unique<PacketBuffer>();
    mOutputBuffer = std::make_unique<PacketBuffer>();
    mWriteTimer.stop();
    mHeartBeatMillis = heartBeatMillis;
    mWriteTimeoutMillis = writeTimeoutMillis;
    if (inactivityLimitMillis < 0)
        applyInactivityDefault();
    else
        mInactivityLimitMillis = inactivityLimitMillis;
}

void Connection::attachTo(ConnectionEventHandler* handler)
{
    mCallback = handler;
    if (mCallback)
        mCallback->addConnection(this);
}

Connection::~Connection() = default;

void Connection::beforeDelete()
{
    // Free what the connection owns first, so that the host's deleted event finds the
    // socket already closed.
    mTransport.reset();
    mInboundProtocol.reset();
    mOutboundProtocol.reset();
    mPendingOpenFailException.reset();
    mPendingCloseException.reset();
    mPendingDiscardException.reset();
    mInputBuffer.reset();
    mOutputBuffer.reset();
    mDeleted = true;
    if (mCallback)
        mCallback->connectionDeleted(this);
}

void Connection::checkAlive() const
{
    WIRELACE_ASSERT(!mDeleted);
}

void Connection::applyInactivityDefault()
{
    mInactivityLimitMillis =
        mInboundProtocol->getHeartbeatPacket() != nullptr ? defaultInactivityLimitMillis.getValue() : 0;
}

bool Connection::isOpen()
{
    checkAlive();
    if (mClosed || mOpenFailPending)
        return false;
    try {
        return mTransport->finishOpen();
    } catch (const CanNotOpenException& e) {
        // The socket reports a failed open only once: keep it for the pump, which tells the
        // handler, or a program that asks before pumping would wait for ever.
        if (!mOpenFailPending)
            setOpenFailPending(std::make_unique<CanNotOpenException>(e));
        return false;
    }
}

bool Connection::isOpenPending()
{
    checkAlive();
    return mTransport->isOpenPending();
}

const std::u16string& Connection::getDescription()
{
    checkAlive();
    if (mDescription.empty()) {
        std::u16string transport;
        mTransport->describe(transport);
        mDescription = u"C" + decimal(descriptionCounter) + u"T" + transport;
        ++descriptionCounter;
    }
    return mDescription;
}

void Connection::getLocalAddress(std::u16string& out)
{
    checkAlive();
    mTransport->getLocalAddress(out);
}

void Connection::getRemoteAddress(std::u16string& out)
{
    checkAlive();
    mTransport->getRemoteAddress(out);
}

void Connection::setInactivityLimit(int32_t millis)
{
    mInactivityLimitMillis = millis;
    mInactivityTimer.start();
}

int32_t Connection::pendingOutput() const
{
    return mOutputBuffer ? mOutputBuffer->size() : 0;
}

void Connection::shutdown()
{
    destroy();
}

void Connection::destroy()
{
    checkAlive();
    if (!mClosed) {
        if (mTransport) {
            try {
                mTransport->close();
            } catch (const InternalException&) {
                // A socket that never opened has nothing to close.
            }
        }
        mClosed = true;
        setDeletePending(nullptr);
    }
    requestDelete();
}

void Connection::setDeletePending(std::unique_ptr<InternalException> cause)
{
    mDiscardPending = true;
    mPendingDiscardException = std::move(cause);
}

void Connection::setClosePending(std::unique_ptr<InternalException> cause)
{
    mClosePending = true;
    mPendingCloseException = std::move(cause);
}

void Connection::setOpenFailPending(std::unique_ptr<InternalException> cause)
{
    mOpenFailPending = true;
    WIRELACE_ASSERT(mPendingOpenFailException == NULL);
    mPendingOpenFailException = std::move(cause);
}

void Connection::pump(int64_t deadline)
{
    checkAlive();
    const Hold hold(*this);
    if (mDiscardPending) {
        if (mCallback)
            mCallback->connectionDiscarded(this, nullptr);
    } else if (mClosePending) {
        deliverPendingClose();
    } else if (mOpenFailPending) {
        deliverOpenFailure(std::move(mPendingOpenFailException));
    } else if (!mOpenPending || finishOpen()) {
        if (!mClosed) {
            heartbeatCheck();
            flushOutput();
            if (!mClosed)
                processInput(deadline);
        }
        if (mClosePending)
            deliverPendingClose();
    }
}

void Connection::deliverPendingClose()
{
    std::unique_ptr<InternalException> cause = std::move(mPendingCloseException);
    deliverClose(std::move(cause));
}

bool Connection::finishOpen()
{
    bool open = false;
    try {
        open = mTransport->finishOpen();
    } catch (const NetworkSocketException& e) {
        deliverOpenFailure(std::make_unique<NetworkSocketException>(e));
        return false;
    } catch (const CanNotOpenException& e) {
        deliverOpenFailure(std::make_unique<CanNotOpenException>(e));
        return false;
    }
    if (!open)
        return false;
    markOpen();
    if (mCallback)
        mCallback->connectionEstablished(this);
    return true;
}

void Connection::markOpen()
{
    mOpenPending = false;
    mClosed = false;
    mClosePending = false;
    mInactivityTimer.start();
    mHeartBeatTimer.start();
}

void Connection::heartbeatCheck()
{
    // The framing is asked first: reading the clock on every step costs more than that.
    const ByteArray* heartbeat = mHeartBeatMillis > 0 ? mOutboundProtocol->getHeartbeatPacket() : nullptr;
    if (heartbeat == nullptr || mHeartBeatTimer.elapsedMillis() <= mHeartBeatMillis)
        return;
    mOutputBuffer->appendRaw(heartbeat->getData(), heartbeat->length());
    mHeartBeatTimer.start();
}

void Connection::flushOutput()
{
    const int32_t waiting = mOutputBuffer->size();
    if (waiting <= 0) {
        // The stall limit only runs while bytes wait to be sent: an idle link never stalls.
        if (mWriteTimer.isRunning())
            mWriteTimer.stop();
        return;
    }
    int32_t taken = 0;
    try {
        taken = mTransport->write(mOutputBuffer->data(), waiting);
    } catch (const ConnectionLostException& e) {
        setClosePending(std::make_unique<ConnectionLostException>(e));
        return;
    }
    if (taken == 0) {
        if (!mWriteTimer.isRunning()) {
            mWriteTimer.start();
        } else if (mWriteTimer.elapsedMillis() > mWriteTimeoutMillis) {
            const std::u16string text = u"write timeout after " + decimal(mWriteTimeoutMillis) + u"ms";
            debugOutput(text);
            deliverClose(std::make_unique<TimeoutException>(text)); // closes the transport
            return;
        }
    } else if (mWriteTimer.isRunning()) {
        mWriteTimer.stop();
    }
    mOutputBuffer->consume(taken);
}

void Connection::processInput(int64_t deadline)
{
    if (mDelivering)
        return;
    // Room for one more read, grown geometrically so that a long frame arriving in many
    // reads is copied a bounded number of times.
    growFor(*mInputBuffer, kReadRoomHint);
    int32_t arrived = 0;
    try {
        arrived = mTransport->readInto(*mInputBuffer);
    } catch (const ConnectionLostException&) {
        // A peer that went away is a close without a cause.
        mClosePending = true;
        mPendingCloseException.reset();
        return;
    } catch (const CanNotOpenException& e) {
        deliverOpenFailure(std::make_unique<CanNotOpenException>(e));
        mPendingCloseException.reset();
        return;
    }
    if (mInputBuffer->size() > 0 || arrived > 0) {
        // Leftovers of an incomplete frame count as activity too. Without a silence limit
        // the timer is never read (setting a limit restarts it).
        if (mInactivityLimitMillis > 0)
            mInactivityTimer.start();
        deliverInput(deadline);
    }
    if (!mClosed && mInactivityLimitMillis > 0) {
        const int64_t silent = mInactivityTimer.elapsedMillis();
        if (silent > mInactivityLimitMillis) {
            deliverClose(
                std::make_unique<TimeoutException>(u"no incoming bytes in " + decimal(silent) + u" milliseconds."));
        }
    }
}

// While a connection hands out its input: a pump started from a callback leaves the input
// to the step already delivering it; at the end the bytes handed out are dropped at once.
class Connection::Delivery {
public:
    explicit Delivery(Connection& connection) : mConnection(connection), mExceptionsAtStart(std::uncaught_exceptions())
    {
        mConnection.mDelivering = true;
    }
    ~Delivery()
    {
        // A callback threw between frames: the rest is looked at afresh next time.
        if (std::uncaught_exceptions() != mExceptionsAtStart)
            mConnection.mScanResume = 0;
        mConnection.mDelivering = false;
        if (mConnection.mInputBuffer)
            mConnection.mInputBuffer->consume(handedOut);
    }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    int32_t handedOut = 0;

private:
    Connection& mConnection;
    int mExceptionsAtStart;
};

void Connection::deliverInput(int64_t deadline)
{
    // Frames are handed out as views into the input buffer and the consumed bytes are
    // dropped once at the end, so the cost per message does not grow with the number of
    // messages that share one read.
    std::unique_ptr<InvalidProtocolDataException> badData;
    {
        Delivery delivery(*this);
        int32_t& offset = delivery.handedOut;
        // The first message is followed by a look at the clock (a deadline already past lets
        // exactly one through), then every kMessagesPerClockCheck-th.
        int32_t sinceClockCheck = kMessagesPerClockCheck - 1;
        FrameScan frames[kFramesPerScan];
        for (;;) {
            const int32_t size = mInputBuffer->size();
            // The transport is closed only through this connection, which marks itself.
            if (offset >= size || mClosed)
                break;
            const uint8_t* const input = mInputBuffer->data();
            int32_t found = 0;
            try {
                found =
                    mInboundProtocol->scanFrames(input + offset, size - offset, mScanResume, frames, kFramesPerScan);
            } catch (const InvalidProtocolDataException& e) {
                badData = std::make_unique<InvalidProtocolDataException>(e);
                break;
            }
            if (found == 0)
                break;
            int32_t handed = 0;
            bool stop = false;
            while (handed < found && !stop) {
                const FrameScan& frame = frames[handed++];
                const uint8_t* const start = input + offset;
                offset += frame.consumed;
                if (frame.kind == FrameScan::message && mCallback)
                    mCallback->dataReceived(this, ByteArray::view(start + frame.payloadOffset, frame.payloadLength));
                if (deadline != 0 && ++sinceClockCheck == kMessagesPerClockCheck) {
                    sinceClockCheck = 0;
                    stop = currentTimeMillis() > deadline;
                }
                stop = stop || mClosed;
            }
            // Where the framing stopped looking holds only after the last frame it found.
            if (handed < found)
                mScanResume = 0;
            if (stop)
                break;
        }
    }
    if (badData)
        deliverClose(std::move(badData));
}

void Connection::deliverClose(std::unique_ptr<InternalException> cause)
{
    mClosePending = false;
    mClosed = true;
    try {
        mTransport->close();
    } catch (const InternalException&) {
        // A socket that never opened has nothing to close.
    }
    mOpenPending = false;
    if (mCallback)
        mCallback->connectionClosed(this, cause.get());
}

void Connection::deliverOpenFailure(std::unique_ptr<InternalException> cause)
{
    mOpenFailPending = false;
    mClosed = true;
    mOpenPending = false;
    if (mCallback)
        mCallback->connectionFailed(this, cause.get());
    setDeletePending(nullptr);
}

void Connection::write(const ByteArray& message)
{
    write(message.getData(), message.length());
}

void Connection::write(const uint8_t* data, int32_t length)
{
    checkAlive();
    const Hold hold(*this);
    growFor(*mOutputBuffer, std::max(length, 0) + 64);
    mOutboundProtocol->wrapRaw(data, length, *mOutputBuffer);
    if (!mClosePending && !mOpenFailPending && !mOpenPending && !mClosed)
        flushOutput();
}

bool Connection::flushWithTimeLimit(int32_t millis)
{
    checkAlive();
    const int64_t started = currentTimeMillis();
    while (!mClosed && !mClosePending && mOutputBuffer->size() > 0 && currentTimeMillis() - started < millis)
        flushOutput();
    if (mClosePending) {
        deliverPendingClose();
        return true;
    }
    return mOutputBuffer->size() == 0;
}

} // namespace wirelace
