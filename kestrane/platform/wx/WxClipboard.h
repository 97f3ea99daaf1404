#pragma once
// The desktop's clipboard through wxTheClipboard: GTK's CLIPBOARD selection, and its PRIMARY one.
#include "kestrane/platform/Clipboard.h"

namespace kestrane::platform {

class WxClipboard : public ClipboardService {
 public:
  WxClipboard() = default;
  ~WxClipboard() override;
  WxClipboard(const WxClipboard&) = delete;
  WxClipboard& operator=(const WxClipboard&) = delete;

  bool setText(std::string_view text) override;
  std::string text() override;
  bool setPrimarySelection(std::string_view text) override;
  std::string primarySelection() override;

 private:
  // The text of the selection in use (primary or not), empty without text.
  static std::string selectionText(bool primary);

  bool offeredPrimary_ = false;
};

}  // namespace kestrane::platform
