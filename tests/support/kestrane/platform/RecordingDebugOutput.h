#pragma once
// Test double for the debug output: keeps everything written.
#include <string>
#include <string_view>

#include "kestrane/platform/DebugOutput.h"

namespace kestrane::platform {

class RecordingDebugOutput : public DebugOutput {
 public:
  void write(std::string_view text) override { text_ += text; }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace kestrane::platform
