#include "kestrane/platform/FontService.h"

#include <cstdlib>

namespace kestrane::platform {
namespace {

class ScriptedFontHandle : public FontHandle {
 public:
  ScriptedFontHandle(int height, std::shared_ptr<int> live) : height_(height), live_(std::move(live)) { ++*live_; }
  ~ScriptedFontHandle() override { --*live_; }
  int textHeight() const override { return height_; }

 private:
  int height_;
  std::shared_ptr<int> live_;
};

}  // namespace

std::unique_ptr<FontHandle> ScriptedFonts::createFont(const LogicalFont& font) {
  created.push_back(font);
  if (failCreation) return nullptr;
  int h = std::abs(font.height);
  return std::make_unique<ScriptedFontHandle>(h + h / 5, liveHandles);
}

std::optional<LogicalFont> ScriptedFonts::chooseFont(const LogicalFont& initial, int minPoints, int maxPoints) {
  dialogs.push_back({initial, minPoints, maxPoints});
  auto choice = nextChoice;
  nextChoice.reset();
  return choice;
}

}  // namespace kestrane::platform
