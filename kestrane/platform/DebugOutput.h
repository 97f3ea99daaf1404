#pragma once
// Where the client's debug text goes (the system debugger output of other platforms). Texts are
// Windows-1252 bytes, written as they come: a line end is part of the text.
#include <string_view>

namespace kestrane::platform {

class DebugOutput {
 public:
  virtual ~DebugOutput() = default;
  virtual void write(std::string_view text) = 0;
};

// Writes to stderr, converted to UTF-8, so that tools and tests can read it.
class StderrDebugOutput : public DebugOutput {
 public:
  void write(std::string_view text) override;
};

}  // namespace kestrane::platform
