#include "wirelace/core/TestTransport.h"

#include <algorithm>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/InternalException.h"

namespace wirelace {

namespace {

bool fire(bool& fault)
{
    const bool fired = fault;
    fault = false;
    return fired;
}

} // namespace

TestTransport::~TestTransport()
{
    for (ByteArray* queued : mIncoming)
        delete queued;
}

void TestTransport::open()
{
    if (fire(mFailOpen))
        throw CanNotOpenException(u"simulated exception");
    mOpen = true;
}

bool TestTransport::finishOpen()
{
    if (fire(mFailFinishOpen))
        throw CanNotOpenException(u"simulated exception");
    return mOpen;
}

int32_t TestTransport::write(const uint8_t* data, int32_t length)
{
    if (fire(mFailWriteCanNotOpen))
        throw CanNotOpenException(u"simulated exception");
    if (fire(mFailWriteLost))
        throw ConnectionLostException(u"simulated exception");
    if (!mOpen)
        throw AlreadyClosedException(u"simulated exception");
    if (mCapture == nullptr)
        return 0;
    const int32_t n = std::min(length, mCapture->length());
    ByteArray source(data, n, false);
    mCapture->copyFrom(mCapturePosition, source, 0, n);
    mCapturePosition += n;
    return n;
}

int32_t TestTransport::writeArray(const ByteArray& data)
{
    return write(data.getData(), data.length());
}

std::unique_ptr<ByteArray> TestTransport::read()
{
    if (fire(mFailReadCanNotOpen))
        throw CanNotOpenException(u"simulated exception");
    if (fire(mFailReadLost))
        throw ConnectionLostException(u"simulated exception");
    if (!mOpen)
        throw AlreadyClosedException(u"simulated exception");
    if (mIncoming.empty())
        return nullptr;
    std::unique_ptr<ByteArray> next(mIncoming.front());
    mIncoming.pop_front();
    if (!next)
        throw ConnectionLostException(u"simulated exception");
    return next;
}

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
