#pragma once
// Test double for the clipboard: holds text like the process clipboard, and fails to open when
// the test says so.
#include "kestrane/platform/ClipboardService.h"

namespace kestrane::platform {

class ScriptedClipboard : public ProcessClipboard {
 public:
  bool setText(std::string_view text) override {
    ++writes;
    return !failOpen && ProcessClipboard::setText(text);
  }
  Read getText(std::string& text) override { return failOpen ? Read::OpenFailed : ProcessClipboard::getText(text); }

  bool failOpen = false;
  int writes = 0;
};

}  // namespace kestrane::platform
