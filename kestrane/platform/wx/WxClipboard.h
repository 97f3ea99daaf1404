#pragma once
// The system clipboard through wx, text converted by the client's codec.
#include "kestrane/platform/ClipboardService.h"

namespace kestrane::platform {

class WxClipboard : public ClipboardService {
 public:
  bool setText(std::string_view text) override;
  Read getText(std::string& text) override;
};

}  // namespace kestrane::platform
