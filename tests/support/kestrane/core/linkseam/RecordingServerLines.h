#pragma once
// Test double for the game connection's line writer: keeps every line written, line feed
// included, in order. The test attaches it where the lines are written.
#include <string>
#include <vector>

#include "kestrane/core/linkseam/ServerLineWriter.h"

namespace kestrane::test {

class RecordingServerLines : public ServerLineWriter {
 public:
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
