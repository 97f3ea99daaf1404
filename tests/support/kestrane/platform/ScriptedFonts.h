#pragma once
// Test double for fonts: the headless fonts that record the fonts made and the handles alive,
// can be told to fail, and answer the font dialog from a script.
#include <memory>
#include <optional>
#include <vector>

#include "kestrane/platform/FontService.h"

namespace kestrane::platform {

class ScriptedFonts : public HeadlessFonts {
 public:
  std::unique_ptr<FontHandle> createFont(const LogicalFont& font) override;
  int screenPixelsPerInchY() const override { return dpi; }
  std::optional<LogicalFont> chooseFont(const LogicalFont& initial, int minPoints, int maxPoints) override;

  int dpi = 96;
  bool failCreation = false;
  std::optional<LogicalFont> nextChoice;  // what the dialog answers; nothing: cancelled
  std::vector<LogicalFont> created;
  std::shared_ptr<int> liveHandles = std::make_shared<int>(0);
  struct DialogCall {
    LogicalFont initial;
    int minPoints;
    int maxPoints;
  };
  std::vector<DialogCall> dialogs;
};

}  // namespace kestrane::platform
