/*
 * Calls a listening box and turns the connection's events into the polled interface of PacketLink.
 * Pumping the domain drives the events: arriving packets are queued until takePacket fetches them,
 * and the end of the connection clears the pointer that the other methods test before using it.
 * Packets already queued can still be taken after that.
 */
#include "DialLink.h"

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/TextConversion.h"

namespace commbox {

namespace {

// How long finishing waits for the last packets to leave.
constexpr int32_t kFlushMillis = 1000;

}  // namespace

DialLink::DialLink(uint16_t port) : mDomain(std::make_unique<wirelace::ConnectionDomain>(u"wirelace-commbox", false)) {
  mConnection = mDomain->createConnection(u"tcp:127.0.0.1:" + wirelace::intToWString(port), u"packet", this);
}

// Ends the domain while the other members and this class's overrides still exist, so that an event
// raised during the teardown finds a complete object.
DialLink::~DialLink() { mDomain.reset(); }

bool DialLink::waitForAnswer() {
  while (mConnection != nullptr && !mEstablished) {
    mDomain->pumpForTimeSlice();
    // Tested again because the pump may just have brought the answer or the refusal; neither
    // should cost another sleep.
    if (mConnection != nullptr && !mEstablished) wirelace::sleepMillis(10);
  }
  return isConnected();
}

void DialLink::pump() { mDomain->pumpForTimeSlice(); }

std::unique_ptr<wirelace::ByteArray> DialLink::takePacket() {
  if (mReceived.empty()) return nullptr;
  std::unique_ptr<wirelace::ByteArray> oldest = std::move(mReceived.front());
  mReceived.pop_front();
  return oldest;
}

void DialLink::send(const wirelace::ByteArray& packet) {
  // Once the connection has ended, the packet is dropped silently.
  if (mConnection != nullptr) mConnection->write(packet);
}

void DialLink::finish() {
  if (mConnection == nullptr) return;
  {
    // A close found while flushing ends the connection: keep it until the flush returns.
    const wirelace::DeleteManager::Hold hold(*mConnection);
    mConnection->flushWithTimeLimit(kFlushMillis);
  }
  // The flush may have reported a close, in which case forget has cleared the pointer.
  if (mConnection != nullptr) mConnection->destroy();
}

void DialLink::dataReceived(wirelace::Connection*, const wirelace::ByteArray& message) {
  mReceived.push_back(std::make_unique<wirelace::ByteArray>(message.getData(), message.length(), true));
}

void DialLink::connectionClosed(wirelace::Connection* connection, const wirelace::InternalException* cause) {
  forget(connection);
  ConnectionService::connectionClosed(connection, cause);
}

void DialLink::connectionDiscarded(wirelace::Connection* connection, const wirelace::InternalException*) {
  forget(connection);
}

void DialLink::connectionEstablished(wirelace::Connection* connection) {
  mEstablished = true;
  ConnectionService::connectionEstablished(connection);
}

void DialLink::connectionFailed(wirelace::Connection* connection, const wirelace::InternalException* cause) {
  forget(connection);
  ConnectionService::connectionFailed(connection, cause);
}

void DialLink::forget(wirelace::Connection* connection) {
  // An event about another connection leaves the current one in place.
  if (connection == mConnection) mConnection = nullptr;
}

}  // namespace commbox
