// Arbitrary bytes from the game server, cut into arbitrary reads, through the whole receive path
// of the link: the raw copy, in-band escapes, the mode switch both ways, markup lines, the tag
// dispatch and the handlers of the link (mode, prompt, popup, the inline tags ...), and the
// commands they send. Nothing may crash, hang or grow without bound: the bytes held stay below
// the line limit plus one read, and the send queue drains.
//
// The first byte chooses the reads' lengths (a seed) and whether the raw copy is on; the rest
// is the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "kestrane/core/linkseam/ServerLineWriter.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/platform/Services.h"

namespace {

// Boxes (pop-ups from the server, parse faults) are answered at once.
class SilentBoxes : public kestrane::platform::MessageBoxService {
 protected:
  kestrane::platform::BoxAnswer present(const kestrane::platform::BoxRequest&) override {
    return kestrane::platform::BoxAnswer::Yes;
  }
};

// The lines the link writes, counted and dropped.
class CountingWriter : public kestrane::ServerLineWriter {
 public:
  void writeLine(const std::string& bytes) override {
    if (bytes.empty() || bytes.back() != '\n' || bytes.find('\n') != bytes.size() - 1) std::abort();
    ++lines;
  }
  std::size_t lines = 0;
};

// Windows that take every paragraph and drop it, and every window exists.
class DroppingWindows : public kestrane::StreamOutput {
 public:
  bool hasWindow(std::string_view) const override { return true; }
  std::string currentWindowKey() const override { return "smain"; }
  void appendParagraph(std::unique_ptr<kestrane::TeskDomNode>, bool) override {}
  void appendTextToWindow(std::string_view, std::string_view, bool) override {}
  void flushDeferredText() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    kestrane::platform::Services::instance().install(
        std::shared_ptr<kestrane::platform::MessageBoxService>(std::make_shared<SilentBoxes>()));
    static kestrane::StreamOutputInstallation windows(std::make_shared<DroppingWindows>());
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;

  kestrane::ServerInterface& server = kestrane::ServerInterface::instance();
  server.reset();
  CountingWriter writer;
  server.setLineWriter(&writer);
  std::uint32_t state = data[0] | 0x100u;
  if (data[0] & 1) server.setRawWindow("sxmlInput");
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

  for (std::size_t at = 0; at < stream.size();) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const std::size_t length = std::min<std::size_t>(1 + state % 97, stream.size() - at);
    server.dataReceived(stream.data() + at, length);
    at += length;
    if (server.pendingBytes() > kestrane::ReceivedDataReader::kMaxLineBytes + length) std::abort();
    server.pump();
  }
  while (server.queuedCommands() > 0) server.pump();
  server.reset();
  return 0;
}
