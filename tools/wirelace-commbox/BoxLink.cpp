#include "BoxLink.h"

#include "wirelace/core/Clock.h"
#include "wirelace/core/TextConversion.h"

namespace commbox {

BoxLink::BoxLink(uint16_t port) : mBox(u"tcp:127.0.0.1:" + wirelace::intToWString(port), u"packet") {}

void BoxLink::waitForPeer() {
  // The box's own wait gives up after a tenth of a second; a person starts the peer later.
  while (!mBox.isConnected()) {
    mBox.pumpDomain();
    wirelace::sleepMillis(10);
  }
}

void BoxLink::pump() { mBox.pumpDomain(); }

std::unique_ptr<wirelace::ByteArray> BoxLink::takePacket() {
  // Only what has arrived: the box's wait would insist on a peer that may have gone.
  return mBox.queuedPackets() > 0 ? mBox.waitForPacket() : nullptr;
}

void BoxLink::send(const wirelace::ByteArray& packet) { mBox.sendPacket(packet); }

void BoxLink::finish() {
  if (mBox.isConnected()) mBox.pumpDomain();  // one more turn writes out what sendPacket left waiting
  mBox.close();
}

}  // namespace commbox
