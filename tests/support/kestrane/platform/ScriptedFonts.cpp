/*
 * Wraps the fonts HeadlessFonts makes in handles that keep a shared count of those alive, and
 * records font requests and dialog calls.
 */
#include "support/kestrane/platform/ScriptedFonts.h"

namespace kestrane::platform {
namespace {

// A headless font that counts itself among the live handles while it exists.
class CountedFontHandle : public FontHandle {
 public:
  CountedFontHandle(std::unique_ptr<FontHandle> font, std::shared_ptr<int> live)
      : font_(std::move(font)), live_(std::move(live)) {
    ++*live_;
  }
  ~CountedFontHandle() override { --*live_; }
  int textHeight() const override { return font_->textHeight(); }

 private:
  std::unique_ptr<FontHandle> font_;
  // Shared with ScriptedFonts, so a handle that outlives it can still lower the count.
  std::shared_ptr<int> live_;
};

}  // namespace

std::unique_ptr<FontHandle> ScriptedFonts::createFont(const LogicalFont& font) {
  // Recorded before the failure check, so refused fonts are listed too.
  created.push_back(font);
  if (failCreation) return nullptr;
  return std::make_unique<CountedFontHandle>(HeadlessFonts::createFont(font), liveHandles);
}

std::optional<LogicalFont> ScriptedFonts::chooseFont(const LogicalFont& initial, int minPoints, int maxPoints) {
  dialogs.push_back({initial, minPoints, maxPoints});
  // Taken once: a second dialog without a new choice is cancelled.
  auto choice = nextChoice;
  nextChoice.reset();
  return choice;
}

}  // namespace kestrane::platform
