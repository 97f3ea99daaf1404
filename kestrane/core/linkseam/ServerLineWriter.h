#pragma once
#include <string>

namespace kestrane {

// Where the lines written to the game server go: the game connection, or a test that captures
// them. Each call carries one whole line, its line feed included.
class ServerLineWriter {
 public:
  virtual ~ServerLineWriter() = default;
  virtual void writeLine(const std::string& bytes) = 0;
};

}  // namespace kestrane
