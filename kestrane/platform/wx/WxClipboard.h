#pragma once
// The desktop's clipboard through wxTheClipboard (GTK's CLIPBOARD selection).
#include "kestrane/platform/Clipboard.h"

namespace kestrane::platform {

class WxClipboard : public ClipboardService {
 public:
  bool setText(std::string_view text) override;
  std::string text() override;
};

}  // namespace kestrane::platform
