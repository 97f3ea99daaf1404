#pragma once
// An in-memory transport for tests: opens at once, captures what is written into an array
// that the test owns, delivers queued arrays on read, and fails once on request.
#include <deque>

#include "wirelace/core/Transport.h"

namespace wirelace {

class TestTransport : public Transport {
public:
    TestTransport();
    ~TestTransport() override;

    int32_t write(const uint8_t* data, int32_t length) override;
    std::unique_ptr<ByteArray> read() override;
    void close() override;
    void open() override;
    bool isOpenPending() override { return false; }
    bool finishOpen() override;
    bool isClosed() override { return !mOpen; }
    uint16_t getLocalPort() override { return 9; }
    void getLocalAddress(std::u16string& out) override { out = u"6.7.8.0"; }
    uint16_t getRemotePort() override { return 1; }
    void getRemoteAddress(std::u16string& out) override { out = u"2.3.4.5"; }
    void getTypeName(std::u16string& out) override { out = u"test"; }

    void setCaptureArray(ByteArray* capture);
    void resetCapturePosition() { mCapturePosition = 0; }
    std::unique_ptr<ByteArray> getCapturedBytes() const;
    void queueIncoming(const ByteArray& bytes);
    // The next read after the queued arrays reports a peer close.
    void queuePeerClose();

    // Makes the n-th operation from now on fail (counting open, finishOpen, write, read and
    // close; 1 is the next one): open and finishOpen as a failed open, write and read as a
    // lost connection, close as a socket failure. 0 fails none.
    void failOperation(int32_t n);
    // Test transports that exist now, and failures failOperation has caused so far.
    static int32_t liveCount();
    static int32_t failuresCaused();

    // One-shot fault switches: each fires once, then clears itself.
    bool mFailOpen = false;
    bool mFailFinishOpen = false;
    bool mFailWriteCanNotOpen = false;
    bool mFailWriteLost = false;
    bool mFailReadCanNotOpen = false;
    bool mFailReadLost = false;

private:
    // Counts one operation; true when it is the one to fail.
    bool failsNow();

    bool mOpen = false;
    int32_t mOperationsUntilFailure = 0;
    ByteArray* mCapture = nullptr;
    int32_t mCapturePosition = 0;
    std::deque<ByteArray*> mIncoming;
};

} // namespace wirelace
