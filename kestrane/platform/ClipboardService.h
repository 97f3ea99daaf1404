#pragma once
// The system clipboard, for text. Texts are Windows-1252 bytes; an implementation converts them.
#include <string>
#include <string_view>

namespace kestrane::platform {

class ClipboardService {
 public:
  enum class Read { Text, NoText, OpenFailed };

  virtual ~ClipboardService() = default;
  // Puts the text on the clipboard; false when the clipboard could not be opened.
  virtual bool setText(std::string_view text) = 0;
  // The clipboard's text into text when it holds some.
  virtual Read getText(std::string& text) = 0;
};

// Without a display (tools, tests): a clipboard of this process only.
class ProcessClipboard : public ClipboardService {
 public:
  bool setText(std::string_view text) override {
    text_ = std::string(text);
    hasText_ = true;
    return true;
  }
  Read getText(std::string& text) override {
    if (!hasText_) return Read::NoText;
    text = text_;
    return Read::Text;
  }

 private:
  std::string text_;
  bool hasText_ = false;
};

}  // namespace kestrane::platform
