#pragma once
// Test double for the game connection: while it lives, the server connection starts afresh and
// writes its lines here (it then counts as connected). The readers below first let the pacing of
// commands run its course (pump steps until the send queue is empty), so that a test sees every
// line it caused, in order, whatever the pacing held back.
#include <string>
#include <vector>

#include "kestrane/core/linkseam/ServerLineWriter.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane::test {

class ServerLineCapture : public ServerLineWriter {
 public:
  ServerLineCapture() {
    ServerInterface::instance().reset();
    ServerInterface::instance().setLineWriter(this);
  }
  ~ServerLineCapture() override { ServerInterface::instance().reset(); }
  ServerLineCapture(const ServerLineCapture&) = delete;
  ServerLineCapture& operator=(const ServerLineCapture&) = delete;

  void writeLine(const std::string& bytes) override { lines_.push_back(bytes); }

  // Every line written so far, line feeds included.
  const std::vector<std::string>& written() {
    drain();
    return lines_;
  }
  // The lines written since the last call, and forgets them.
  std::vector<std::string> take() {
    drain();
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
  }
  // Only the lines that have left so far, without running the pacing.
  const std::vector<std::string>& writtenWithoutPacing() const { return lines_; }

 private:
  static void drain() {
    auto& server = ServerInterface::instance();
    while (server.queuedCommands() > 0) server.pump();
  }

  std::vector<std::string> lines_;
};

}  // namespace kestrane::test
