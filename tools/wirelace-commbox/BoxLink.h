#pragma once
// The listening end: a communication box on 127.0.0.1 that adopts the peer that calls.
#include <cstdint>

#include "PacketLink.h"
#include "wirelace/messaging/CommunicationBox.h"

namespace commbox {

class BoxLink : public PacketLink {
 public:
  // Listens on the port (0: a free one).
  explicit BoxLink(uint16_t port);

  uint16_t port() const { return mBox.listeningPort(); }
  // Pumps until a peer has called.
  void waitForPeer();

  void pump() override;
  bool isConnected() const override { return mBox.isConnected(); }
  std::unique_ptr<wirelace::ByteArray> takePacket() override;
  void send(const wirelace::ByteArray& packet) override;
  void finish() override;

 private:
  wirelace::CommunicationBox mBox;
};

}  // namespace commbox
