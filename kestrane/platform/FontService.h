#pragma once
// Fonts: a logical font description (as the client stores it) made into a real font, the
// screen's resolution, and the font dialog.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kestrane::platform {

struct LogicalFont {
  // Negative: the character height in pixels; positive: the cell height.
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;  // Windows-1252, shorter than 32 characters

  bool operator==(const LogicalFont&) const = default;
};

// A real font. Drawing code of the platform layer reaches the toolkit's font through its
// implementation.
class FontHandle {
 public:
  virtual ~FontHandle() = default;
  // The height of a line of text in pixels (ascent plus descent).
  virtual int textHeight() const = 0;
};

class FontService {
 public:
  virtual ~FontService() = default;
  // Null when the font cannot be made.
  virtual std::unique_ptr<FontHandle> createFont(const LogicalFont& font) = 0;
  virtual int screenPixelsPerInchY() const = 0;
  // The font dialog on the font, sizes limited to the point range; nothing when cancelled.
  virtual std::optional<LogicalFont> chooseFont(const LogicalFont& initial, int minPoints, int maxPoints) = 0;
};

// Without a display (tools, tests): fonts whose line height is the absolute height plus a
// fifth, 96 pixels per inch; the font dialog is always cancelled.
class HeadlessFonts : public FontService {
 public:
  std::unique_ptr<FontHandle> createFont(const LogicalFont& font) override;
  int screenPixelsPerInchY() const override { return 96; }
  std::optional<LogicalFont> chooseFont(const LogicalFont&, int, int) override { return std::nullopt; }
};

}  // namespace kestrane::platform
