#pragma once
// One end of the exchange, whichever side opened it: packets in and out over one connection.
#include <memory>

#include "wirelace/core/ByteArray.h"

namespace commbox {

class PacketLink {
 public:
  virtual ~PacketLink() = default;

  // One turn of the link's connection.
  virtual void pump() = 0;
  virtual bool isConnected() const = 0;
  // The oldest packet that arrived, or null.
  virtual std::unique_ptr<wirelace::ByteArray> takePacket() = 0;
  virtual void send(const wirelace::ByteArray& packet) = 0;
  // Sends what is still waiting, then hangs up.
  virtual void finish() = 0;
};

}  // namespace commbox
