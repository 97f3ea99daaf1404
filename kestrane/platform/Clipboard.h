#pragma once
// The desktop's clipboard, for text, and its primary selection (what a middle click pastes).
// Texts are the client's (Windows-1252); the real clipboard converts at its border.
#include <string>
#include <string_view>

namespace kestrane::platform {

class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  // Puts the text on the clipboard; false when the clipboard could not be opened.
  virtual bool setText(std::string_view text) = 0;
  // The clipboard's text, empty when it holds none.
  virtual std::string text() = 0;
  // Offers the text as the primary selection, leaving the clipboard as it is; false when that
  // could not be done.
  virtual bool setPrimarySelection(std::string_view text) = 0;
  // The primary selection's text (what is selected anywhere on the desktop), empty when there is
  // none.
  virtual std::string primarySelection() = 0;
};

// Without a desktop (tools, tests): a clipboard of this process only.
class MemoryClipboard : public ClipboardService {
 public:
  bool setText(std::string_view text) override {
    text_ = std::string(text);
    return true;
  }
  std::string text() override { return text_; }
  bool setPrimarySelection(std::string_view text) override {
    primary_ = std::string(text);
    return true;
  }
  std::string primarySelection() override { return primary_; }

 private:
  std::string text_;
  std::string primary_;
};

}  // namespace kestrane::platform
