// How many characters of a text fit a width: each whole, every advance asked of the engine once,
// and a character it cannot measure reported, wherever it stands in the text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kestrane/link/text/TextMeasurer.h"

namespace kestrane::test {
namespace {

// Advances of 1 to 7 pixels by character, "?" not measurable; or, in a fixed pitch, 3 pixels for
// every printable ASCII character, 1 to 7 for the others and "\x01" not measurable.
int advanceOf(unsigned char c, bool fixedPitch) {
  if (!fixedPitch) return c == '?' ? -1 : 1 + c % 7;
  if (c == 0x01) return -1;
  return c >= 0x20 && c < 0x7F ? 3 : 1 + c % 7;
}

class VariedMeasurer : public TextMeasurer {
 public:
  explicit VariedMeasurer(bool fixedPitch = false) : fixedPitch_(fixedPitch) {}
  int charAdvance(const platform::LogicalFont&, unsigned char c) override {
    ++asked;
    return advanceOf(c, fixedPitch_);
  }
  int textHeight(const platform::LogicalFont&) override { return 10; }
  int asked = 0;

 private:
  bool fixedPitch_;
};

// The count the definition gives: characters from the start while their advances add up to no
// more than the width; -1 when one of them (or the one that would not fit) cannot be measured.
int fitByDefinition(const std::string& text, int width, bool fixedPitch = false) {
  int total = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int w = advanceOf(static_cast<unsigned char>(text[i]), fixedPitch);
    if (w < 0) return -1;
    total += w;
    if (total > width) return static_cast<int>(i);
  }
  return static_cast<int>(text.size());
}

TEST(TextMeasurer, FitCountsTheWholeCharactersThatFitAndReportsOnesThatCannotBeMeasured) {
  const auto measurer = std::make_shared<VariedMeasurer>();
  const TextMeasurerInstallation installed(measurer);
  const std::string texts[] = {
      "",
      "a",
      "abcdefg",
      "abcdefgh",
      "abcdefghi",
      "The lantern gleams quietly over the grey harbour and the boats.",
      std::string(40, 'x') + "?" + std::string(10, 'y'),
      "short?",
      std::string(1000, 'w'),
  };
  FontMetrics font;
  for (const std::string& text : texts) {
    for (const int width : {-1, 0, 1, 5, 8, 30, 31, 32, 33, 100, 250, 100000, 1 << 25}) {
      EXPECT_EQ(font.fit(text, width), fitByDefinition(text, width)) << text << " in " << width;
    }
  }
  // Each character measured once, the one that fails asked again each time.
  const int asked = measurer->asked;
  font.fit("The lantern gleams quietly over the grey harbour and the boats.", 1000);
  EXPECT_EQ(measurer->asked, asked);
}

// A fixed pitch counts printable runs by words: a byte of another advance anywhere in a word
// (either side of printable ASCII, a control, a high byte) or one not measurable still counts.
TEST(TextMeasurer, FitInAFixedPitchCountsAsTheDefinitionAroundOtherBytes) {
  const auto measurer = std::make_shared<VariedMeasurer>(true);
  const TextMeasurerInstallation installed(measurer);
  const std::string printable = "The lantern gleams quietly over the grey harbour and the boats.";
  FontMetrics font;
  for (const char other : {'\x1f', '\x7f', '\x80', '\xc3', '\xff', '\t', '\x01', ' ', '~'}) {
    for (std::size_t at = 0; at < 20; ++at) {
      std::string text = printable;
      text[at] = other;
      for (const int width : {-1, 0, 2, 3, 23, 24, 25, 48, 60, 100000}) {
        EXPECT_EQ(font.fit(text, width), fitByDefinition(text, width, true))
            << "byte " << static_cast<int>(static_cast<unsigned char>(other)) << " at " << at << " in " << width;
      }
    }
  }
}

}  // namespace
}  // namespace kestrane::test
