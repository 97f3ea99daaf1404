// wirelace-commbox listen PORT [NAME]
// wirelace-commbox connect PORT [NAME]
// Two processes exchange messages over loopback: one listens through a communication box on
// 127.0.0.1:PORT (0 takes a free port; "listening on N" names it), the other connects to it.
// Each line of standard input goes to the peer as a message from NAME; each message that
// arrives is printed as "received from SENDER: TEXT". The end of standard input ends the
// exchange ("peer closed" on the other side); exit code 0, or 1 when the peer cannot be
// reached, 2 for a bad command line.
#include <clocale>
#include <iostream>
#include <memory>
#include <string>

#include "BoxLink.h"
#include "DialLink.h"
#include "InputLines.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/SingletonList.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/core/Utf16Bytes.h"
#include "wirelace/messaging/Message.h"

using namespace wirelace;

namespace {

constexpr int kInputWaitMillis = 10;

bool isPort(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  return std::stoul(text) <= 65535;
}

void say(const std::u16string& line) { std::cout << wideToNarrow(line) << std::endl; }

void show(const ByteArray& packet) {
  try {
    const std::unique_ptr<Message> message = Message::fromByteArray(packet);
    std::u16string text;
    const ByteArray& body = message->getBody();
    for (int32_t i = 0; i + 1 < body.length(); i += 2)
      text.push_back(static_cast<char16_t>(body.getByte(i) | (body.getByte(i + 1) << 8)));
    say(u"received from " + message->getSender() + u": " + text);
  } catch (const InternalException& error) {
    say(u"received a packet that is not a message: " + error.getMessage());
  }
}

// Sends every line of standard input and shows every message, until either side ends.
int converse(commbox::PacketLink& link, const std::u16string& name) {
  say(u"connected");
  commbox::InputLines input(0);
  for (;;) {
    link.pump();
    while (const std::unique_ptr<ByteArray> packet = link.takePacket()) show(*packet);
    if (!link.isConnected()) {
      say(u"peer closed");
      return 0;
    }
    for (const std::string& line : input.poll(kInputWaitMillis))
      link.send(Message(ByteArray(narrowToWide(line)), u"peer", name, u"").toByteArray());
    if (input.ended()) {
      link.finish();
      return 0;
    }
  }
}

int run(const std::string& mode, uint16_t port, const std::u16string& name) {
  if (mode == "listen") {
    commbox::BoxLink box(port);
    say(u"listening on " + intToWString(box.port()));
    box.waitForPeer();
    return converse(box, name);
  }
  commbox::DialLink dial(port);
  if (!dial.waitForAnswer()) {
    say(u"cannot connect to 127.0.0.1:" + intToWString(port));
    return 1;
  }
  return converse(dial, name);
}

int fail(const std::u16string& message) {
  std::cerr << "wirelace-commbox: " << wideToNarrow(message) << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc < 3 || argc > 4 || (mode != "listen" && mode != "connect") || !isPort(argv[2])) {
    std::cerr << "usage: wirelace-commbox listen|connect PORT [NAME]" << std::endl;
    return 2;
  }
  const std::u16string name = argc > 3 ? narrowToWide(argv[3]) : narrowToWide(mode == "listen" ? "listener" : "caller");
  int code = 0;
  try {
    code = run(mode, static_cast<uint16_t>(std::stoul(argv[2])), name);
  } catch (const FatalError& error) {
    code = fail(error.getMessage());
  } catch (const InternalException& error) {
    code = fail(error.getMessage());
  }
  // The box's domain joined the application station: tear every service down.
  SingletonList::destroyAll();
  return code;
}
