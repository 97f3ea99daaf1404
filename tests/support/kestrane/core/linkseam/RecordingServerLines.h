#pragma once
// Test double for the game connection's side of ServerInterface::write: attaches itself for its
// lifetime and keeps every line written, line feed included, in order.
#include <string>
#include <vector>

#include "kestrane/link/ServerInterface.h"

namespace kestrane::test {

class RecordingServerLines : public ServerLineWriter {
 public:
  RecordingServerLines() { ServerInterface::instance().setLineWriter(this); }
  ~RecordingServerLines() override { ServerInterface::instance().setLineWriter(nullptr); }
  RecordingServerLines(const RecordingServerLines&) = delete;
  RecordingServerLines& operator=(const RecordingServerLines&) = delete;

  void writeLine(const std::string& bytes) override { lines.push_back(bytes); }

  // The lines written since the last call, and forgets them.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }

  std::vector<std::string> lines;
};

}  // namespace kestrane::test
