/*
 * Runs the transport calls against in-memory state and throws simulated failures on demand.
 * write() and read() check the failOperation() countdown first, then the one-shot switches, then
 * whether the transport is open, and only then touch the capture array or the queue. A test sets
 * up faults and data beforehand and then drives the transport like a real one.
 */
#include "wirelace/core/TestTransport.h"

#include <algorithm>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/InternalException.h"

namespace wirelace {

namespace {

// Reads and clears the switch in one step, so it affects a single call.
bool fire(bool& fault)
{
    const bool fired = fault;
    fault = false;
    return fired;
}

// Shared by all test transports; a live count above its earlier value shows a test that some were
// not destroyed.
int32_t live = 0;
int32_t caused = 0;

} // namespace

TestTransport::TestTransport()
{
    ++live;
}

TestTransport::~TestTransport()
{
    // The queue owns its arrays through raw pointers. Deleting the null entries that mark a peer
    // close does nothing.
    for (ByteArray* queued : mIncoming)
        delete queued;
    --live;
}

int32_t TestTransport::liveCount()
{
    return live;
}

void TestTransport::failOperation(int32_t n)
{
    mOperationsUntilFailure = n;
}

int32_t TestTransport::failuresCaused()
{
    return caused;
}

bool TestTransport::failsNow()
{
    // With n = 3 the counter goes to 2, then 1, and the third call reaches 0 and fails. After that
    // it stays at 0, so nothing more fails until failOperation() sets it again.
    if (mOperationsUntilFailure <= 0 || --mOperationsUntilFailure != 0)
        return false;
    ++caused;
    return true;
}

void TestTransport::open()
{
    // When the switch fires, failsNow() is not evaluated, so this call does not use up a step of
    // the countdown.
    if (fire(mFailOpen) || failsNow())
        throw CanNotOpenException(u"simulated exception");
    mOpen = true;
}

bool TestTransport::finishOpen()
{
    if (fire(mFailFinishOpen) || failsNow())
        throw CanNotOpenException(u"simulated exception");
    return mOpen;
}

void TestTransport::close()
{
    if (failsNow())
        throw NetworkSocketException(u"simulated exception");
    mOpen = false;
}

int32_t TestTransport::write(const uint8_t* data, int32_t length)
{
    if (failsNow())
        throw ConnectionLostException(u"simulated exception");
    if (fire(mFailWriteCanNotOpen))
        throw CanNotOpenException(u"simulated exception");
    if (fire(mFailWriteLost))
        throw ConnectionLostException(u"simulated exception");
    if (!mOpen)
        throw AlreadyClosedException(u"simulated exception");
    // Without a capture array no byte is taken, as with a socket that has no room.
    if (mCapture == nullptr)
        return 0;
    const int32_t n = std::min(length, mCapture->length());
    ByteArray source(data, n, false);
    mCapture->copyFrom(mCapturePosition, source, 0, n);
    mCapturePosition += n;
    return n;
}

std::unique_ptr<ByteArray> TestTransport::read()
{
    if (failsNow())
        throw ConnectionLostException(u"simulated exception");
    if (fire(mFailReadCanNotOpen))
        throw CanNotOpenException(u"simulated exception");
    if (fire(mFailReadLost))
        throw ConnectionLostException(u"simulated exception");
    if (!mOpen)
        throw AlreadyClosedException(u"simulated exception");
    if (mIncoming.empty())
        return nullptr;
    // Takes ownership before the pointer leaves the queue, so the array is freed even if the
    // caller drops the result.
    std::unique_ptr<ByteArray> next(mIncoming.front());
    mIncoming.pop_front();
    // Null is the mark from queuePeerClose(). It has already been popped, so the close is reported
    // once and later entries remain readable.
    if (!next)
        throw ConnectionLostException(u"simulated exception");
    return next;
}

// The transport only borrows the array: it must outlive its use here or be replaced first.
void TestTransport::setCaptureArray(ByteArray* capture)
{
    mCapture = capture;
    mCapturePosition = 0;
}

std::unique_ptr<ByteArray> TestTransport::getCapturedBytes() const
{
    if (mCapture == nullptr)
        return std::make_unique<ByteArray>(0);
    return std::make_unique<ByteArray>(*mCapture, 0, mCapturePosition);
}

void TestTransport::queueIncoming(const ByteArray& bytes)
{
    mIncoming.push_back(new ByteArray(bytes));
}

void TestTransport::queuePeerClose()
{
    mIncoming.push_back(nullptr);
}

} // namespace wirelace
