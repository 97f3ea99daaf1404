#pragma once
// Test double for the clipboard: holds text like the process clipboard, and cannot be opened
// when the test says so (nothing is put there, nothing read).
#include "kestrane/platform/Clipboard.h"

namespace kestrane::platform {

class ScriptedClipboard : public MemoryClipboard {
 public:
  bool setText(std::string_view text) override {
    ++writes;
    return !failOpen && MemoryClipboard::setText(text);
  }
  std::string text() override { return failOpen ? std::string() : MemoryClipboard::text(); }

  bool failOpen = false;
  int writes = 0;
};

}  // namespace kestrane::platform
