/*
 * Gives fonts without a display: a handle that holds just a line height worked out from the
 * requested height.
 */
#include "kestrane/platform/FontService.h"

#include <cstdlib>

namespace kestrane::platform {
namespace {

class HeadlessFontHandle : public FontHandle {
 public:
  explicit HeadlessFontHandle(int height) : height_(height) {}
  int textHeight() const override { return height_; }

 private:
  int height_;
};

}  // namespace

std::unique_ptr<FontHandle> HeadlessFonts::createFont(const LogicalFont& font) {
  const int h = std::abs(font.height);
  // Integer division: a height of -13 gives 13 + 2 = 15.
  return std::make_unique<HeadlessFontHandle>(h + h / 5);
}

}  // namespace kestrane::platform
