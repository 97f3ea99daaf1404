// The connection through the library's C interface, its pump and its events.
#include <cerrno>
#include <exception>
#include <string>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/EntryPoint.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/ui/RestartClient.h"
#include "kestrane/link/server/ServerClock.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/TextCodec.h"

namespace kestrane {
namespace {

// A write that stalls this long closes the connection.
constexpr std::int32_t kWriteTimeoutMillis = 600000;
// Extra pumps of one tick while reads bring bytes: at most half the tick, and never more than
// this many (a clock that stands still, as in tests, must not hold the tick for ever).
constexpr int kMaxExtraPumps = 127;
// What the loop reads while it would idle, in one turn: keys, paints, timers and signals come
// between such slices, however fast the server sends.
constexpr std::int64_t kIdleSliceMillis = 4;
// A read that finds the connection drained in the middle of a burst most often means the sender
// is a moment behind: the connection is looked at again this soon, for as long as bytes came this
// recently, rather than at the next tick. A burst that ended costs a few such looks.
constexpr std::int64_t kRecheckMillis = 1;
constexpr std::int64_t kBurstGapMillis = 10;

// The per-server folder: the address after a kind prefix of at most three letters ("tcp:"),
// without its colons, appended to the settings folder as it is.
std::string perServerFolder(const std::string& spec) {
  const std::size_t colon = spec.find(':');
  std::string address = colon != std::string::npos && colon <= 3 ? spec.substr(colon + 1) : spec;
  std::erase(address, ':');
  return settingsDirectory() + address;
}

void onConnectionEvent(ConnectionEventRecord* record) {
  ServerInterface::instance().connectionEvent(record->type, record->connection);
}

void onConnectionData(ConnectionDataRecord* record) {
  if (record->length <= 0) {
    debugMessage("empty data arrived", true);
    return;
  }
  ServerInterface::instance().dataReceived(reinterpret_cast<const char*>(record->data),
                                           static_cast<std::size_t>(record->length));
}

// Marks a pump tick as running for its lifetime, whatever way it ends.
class PumpBusy {
 public:
  explicit PumpBusy(bool& busy) : busy_(busy) { busy_ = true; }
  ~PumpBusy() { busy_ = false; }
  PumpBusy(const PumpBusy&) = delete;
  PumpBusy& operator=(const PumpBusy&) = delete;

 private:
  bool& busy_;
};

}  // namespace

void ServerInterface::connect(const std::string& spec) {
  errno = 0;
  perServerPrefix_ = perServerFolder(spec);
  try {
    const std::u16string transport = platform::toUtf16(spec);
    WirelaceConnection* connection =
        api_.createConnection(transport.c_str(), u"direct", &onConnectionEvent, &onConnectionData);
    connection_ = connection;
    if (connection == nullptr)
      showPopupMessage("connect failed: " + platform::fromUtf16(api_.getLastError()), "Error");
    else
      api_.setConnectionWriteTimeout(connection, kWriteTimeoutMillis);
  } catch (const std::exception&) {
    showPopupMessage("Exception in ZADUREZ::createConnection", "Error");
  }
  pumpEnabled_ = true;
}

void ServerInterface::startPumpTimer() {
  if (pumpTimer_ != 0) return;
  pumpTimer_ = platform::Services::instance().timers().startTimer(kPumpMillis, [] { instance().pumpTick(); });
}

void ServerInterface::stopPumpTimer() {
  stopRecheck();
  if (pumpTimer_ == 0) return;
  platform::Services::instance().timers().stopTimer(pumpTimer_);
  pumpTimer_ = 0;
}

void ServerInterface::stopRecheck() {
  if (recheckTimer_ == 0) return;
  platform::Services::instance().timers().stopTimer(recheckTimer_);
  recheckTimer_ = 0;
}

void ServerInterface::pumpLibrary() {
  lastPumpReceived_ = false;
  WirelaceConnection* const connection = connection_;
  if (connection == nullptr || !pumpEnabled_) return;
  receivedThisPump_ = 0;
  if (api_.pumpConnection(connection) != WIRELACE_SUCCESS)
    showPopupMessage("pumping failed:" + platform::fromUtf16(api_.getLastError()), "Error");
  lastPumpReceived_ = receivedThisPump_ > 0;
  if (lastPumpReceived_) lastBytesMillis_ = platform::Services::instance().clock().tickMillis();
}

void ServerInterface::drainSendQueue() {
  if (queue_.empty()) {
    sentThisTick_ = false;
    return;
  }
  for (std::size_t i = 0; i < kQueuedPerTick && !queue_.empty(); ++i) {
    QueuedCommand next = std::move(queue_.front());
    queue_.pop_front();
    writeCommand(next.text, next.echo);
  }
}

void ServerInterface::pump() {
  pumpLibrary();
  drainSendQueue();
}

void ServerInterface::readFor(std::int64_t millis) {
  // One read of the library per pump: a burst is read on while reads bring bytes, so that it does
  // not trickle in at one read per tick. A short read only means the sender has not caught up
  // yet; an empty one ends the reading.
  auto& clock = platform::Services::instance().clock();
  const std::int64_t start = clock.tickMillis();
  pumpLibrary();
  for (int extra = 0; lastPumpReceived_ && extra < kMaxExtraPumps && clock.tickMillis() - start < millis; ++extra)
    pumpLibrary();
}

void ServerInterface::pumpTick() {
  // A tick that comes while one runs further up the stack (inside a box that a handler opened)
  // does nothing.
  if (pumpBusy_) return;
  pumpOnce(true);
}

void ServerInterface::readOnWhenIdle() {
  // Half a tick of reading leaves the loop idle until the next tick while a burst waits: it is
  // read on in that time, after the player's input and the paints.
  if (readOnAsked_) return;
  if (!lastPumpReceived_) {
    recheckSoon();
    return;
  }
  readOnAsked_ = true;
  platform::Services::instance().timers().callWhenIdle([] {
    if (ServerInterface* server = existing()) server->readOn();
  });
}

void ServerInterface::recheckSoon() {
  auto& services = platform::Services::instance();
  if (recheckTimer_ != 0 || connection_ == nullptr || !pumpEnabled_ ||
      services.clock().tickMillis() - lastBytesMillis_ >= kBurstGapMillis)
    return;
  recheckTimer_ = services.timers().startTimer(kRecheckMillis, [] {
    if (ServerInterface* server = existing()) server->recheck();
  });
}

void ServerInterface::recheck() {
  stopRecheck();
  if (pumpBusy_) return;
  // Only a look at the connection: what it brings is read on as in a slice.
  {
    PumpBusy busy(pumpBusy_);
    atEntryPoint(
        "exception pumping", [this] { pumpLibrary(); }, "exception pumping");
  }
  if (lastPumpReceived_)
    pumpOnce(false);
  else
    recheckSoon();
}

void ServerInterface::readOn() {
  readOnAsked_ = false;
  readOnAfterTick_ = false;
  if (pumpBusy_) return;
  pumpOnce(false);
}

void ServerInterface::pumpOnce(bool tick) {
  {
    PumpBusy busy(pumpBusy_);
    atEntryPoint(
        "exception pumping",
        [this, tick] {
          // Commands keep the ticks' pace: only a tick sends what waits, before it reads, so that a
          // command typed during a flood does not wait for the tick's reading too.
          if (tick) drainSendQueue();
          // A tick whose last reading still waits to be read on has come straight after it: the
          // reading took longer than a tick (a slow build, a loaded machine), and the timer is due
          // again at once. The toolkit serves due timers before paints and idle calls, so ticks
          // that read each time would hold back every paint for as long as the flood lasts: this
          // one leaves the reading to the read-on, which comes after the paints.
          if (!tick || !readOnAfterTick_) readFor(tick ? kPumpMillis / 2 : kIdleSliceMillis);
          streamOutput().flushDeferredText();
        },
        "exception pumping");
  }
  readOnWhenIdle();
  if (tick) readOnAfterTick_ = readOnAsked_;
}

void ServerInterface::connectionEvent(int type, WirelaceConnection* connection) {
  atEntryPoint(
      "exception in connectionEvent",
      [&] {
        switch (type) {
          case EventEstablished:
            debugMessage("connection established", true);
            break;
          case EventClosed:
            if (connection == connection_) {
              connection_ = nullptr;
              ServerClock::instance().stop();
            }
            if (quitSent_)
              showMainWindowNotice("Not connected.  You will need to login again to continue playing.");
            else
              showPopupMessage(
                  "Connection to the game has been lost.  You will need to login again to continue playing.", "Error");
            break;
          case EventFailed:
            if (connection == connection_) {
              connection_ = nullptr;
              // What waited to go out (the login lines) was for this connection, which never opened:
              // sent later it would only raise a second box behind this one.
              queue_.clear();
            }
            if (askRetryCancel("Connect Failed", "Cannot connect to game server.")) restartClient();
            shutdownApplication(0, false);
            break;
          case EventDeleted:
            if (connection == connection_) connection_ = nullptr;
            debugMessage("Connection destroyed", true);
            break;
          default:
            fatalError("Unknown Connection notify");
            break;
        }
      },
      "exception in connectionEvent");
}

}  // namespace kestrane
