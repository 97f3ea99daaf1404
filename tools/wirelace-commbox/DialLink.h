/*
 * Declares a link that is its own connection handler: it owns the domain, hands itself to the
 * connection as the receiver of events, and keeps what they report in its fields. Nothing arrives
 * unless waitForAnswer, pump or finish runs the connection.
 */
#pragma once
// The calling end: a "packet" connection to a box listening on 127.0.0.1.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "PacketLink.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/ConnectionEventHandler.h"

namespace commbox {

class DialLink : public PacketLink, public wirelace::ConnectionService {
 public:
  explicit DialLink(uint16_t port);
  ~DialLink() override;

  // Pumps until the call is answered or refused; true when it was answered.
  bool waitForAnswer();

  void pump() override;
  // Both parts are needed: the pointer is already set while the call is unanswered, and
  // mEstablished stays true after a close.
  bool isConnected() const override { return mConnection != nullptr && mEstablished; }
  std::unique_ptr<wirelace::ByteArray> takePacket() override;
  void send(const wirelace::ByteArray& packet) override;
  void finish() override;

  void dataReceived(wirelace::Connection* connection, const wirelace::ByteArray& message) override;
  void connectionClosed(wirelace::Connection* connection, const wirelace::InternalException* cause) override;
  void connectionDiscarded(wirelace::Connection* connection, const wirelace::InternalException* cause) override;
  void connectionEstablished(wirelace::Connection* connection) override;
  void connectionFailed(wirelace::Connection* connection, const wirelace::InternalException* cause) override;

 private:
  void forget(wirelace::Connection* connection);

  std::unique_ptr<wirelace::ConnectionDomain> mDomain;
  // Not owned here; null once the connection has closed, failed or been discarded.
  wirelace::Connection* mConnection = nullptr;
  bool mEstablished = false;
  // Oldest packet at the front.
  std::deque<std::unique_ptr<wirelace::ByteArray>> mReceived;
};

}  // namespace commbox
