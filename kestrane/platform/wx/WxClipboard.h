#pragma once
// The desktop's clipboard through wxTheClipboard: GTK's CLIPBOARD selection, and its PRIMARY one.
#include "kestrane/platform/Clipboard.h"

namespace kestrane::platform {

class WxClipboard : public ClipboardService {
 public:
  bool setText(std::string_view text) override;
  std::string text() override;
  bool setPrimarySelection(std::string_view text) override;
};

}  // namespace kestrane::platform
