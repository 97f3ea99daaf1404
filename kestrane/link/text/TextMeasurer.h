#pragma once
// What layout asks of the text engine: the advance of one character of a font and the height of
// a line in it. Layout goes through FontMetrics, which asks the engine once per font and
// character, so laying out a line costs no call into the engine once its characters were seen.
// The program installs the real engine (link/text/wx); without one, every character is as wide
// as the next (MonospaceMeasurer), which is also what headless tests and benchmarks measure with.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "kestrane/platform/FontService.h"
#include "kestrane/platform/Seam.h"

namespace kestrane {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Pixels the character (a Windows-1252 byte) advances the pen; negative when the engine failed.
  virtual int charAdvance(const platform::LogicalFont& font, unsigned char c) = 0;
  // Ascent plus descent of the font, in pixels.
  virtual int textHeight(const platform::LogicalFont& font) = 0;
};

// Every character the same width, every font the same height.
class MonospaceMeasurer : public TextMeasurer {
 public:
  explicit MonospaceMeasurer(int advance = 8, int height = 15) : advance_(advance), height_(height) {}
  int charAdvance(const platform::LogicalFont&, unsigned char) override { return advance_; }
  int textHeight(const platform::LogicalFont&) override { return height_; }

 private:
  int advance_;
  int height_;
};

inline const Seam<TextMeasurer>::Name kTextMeasurerSeam{
    "TextMeasurer", "kestrane/app/wx/ProgramWindows.cpp",
    [] { return std::shared_ptr<TextMeasurer>(std::make_shared<MonospaceMeasurer>()); }};

// The engine installed now (a MonospaceMeasurer while none is).
inline TextMeasurer& textMeasurer() { return Seam<TextMeasurer>::get(); }
// Counts installations, so that caches made with an earlier engine know to measure again.
inline std::uint64_t textMeasurerGeneration() { return Seam<TextMeasurer>::generation(); }

using TextMeasurerInstallation = Seam<TextMeasurer>::Installation;

// One font's measures, each character asked of the engine once.
class FontMetrics {
 public:
  FontMetrics() = default;
  explicit FontMetrics(const platform::LogicalFont& font) : font_(font) {}

  const platform::LogicalFont& font() const { return font_; }
  void setFont(const platform::LogicalFont& font);

  // The character's advance; negative when the engine could not measure it.
  int advance(unsigned char c) {
    refresh();
    return cachedAdvance(c);
  }
  int textHeight();
  // Total advance of the text; negative when a character could not be measured.
  int width(std::string_view text);
  // How many characters of text fit into maxWidth pixels (each whole); -1 when a character could
  // not be measured.
  int fit(std::string_view text, int maxWidth);

 private:
  // Not measured yet: above any advance kept (those are held to 32767), so that a sum of
  // advances that holds one is wider than any line.
  static constexpr std::int32_t kUnknown = 1 << 24;
  int cachedAdvance(unsigned char c) {
    int w = advances_[c];
    if (w == kUnknown) w = measure(c);
    return w;
  }
  // Measures and remembers; a failure is asked again next time.
  int measure(unsigned char c);
  void refresh() {
    if (generation_ != textMeasurerGeneration()) forget();
  }
  void forget();
  // The advance every printable ASCII character shares, measuring them all the first time; 0
  // when they differ or one cannot be measured.
  int sharedAdvance();

  platform::LogicalFont font_;
  std::array<std::int32_t, 256> advances_ = filled();
  int height_ = -1;
  // sharedAdvance's answer, -1 until asked.
  int shared_ = -1;
  std::uint64_t generation_ = textMeasurerGeneration();

  static std::array<std::int32_t, 256> filled() {
    std::array<std::int32_t, 256> a{};
    a.fill(kUnknown);
    return a;
  }
};

}  // namespace kestrane
