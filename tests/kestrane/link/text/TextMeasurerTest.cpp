// How many characters of a text fit a width: each whole, every advance asked of the engine once,
// and a character it cannot measure reported, wherever it stands in the text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kestrane/link/text/TextMeasurer.h"

namespace kestrane::test {
namespace {

// Advances of 1 to 7 pixels by character; "?" cannot be measured.
class VariedMeasurer : public TextMeasurer {
 public:
  int charAdvance(const platform::LogicalFont&, unsigned char c) override {
    ++asked;
    return c == '?' ? -1 : 1 + c % 7;
  }
  int textHeight(const platform::LogicalFont&) override { return 10; }
  int asked = 0;
};

// The count the definition gives: characters from the start while their advances add up to no
// more than the width; -1 when one of them (or the one that would not fit) cannot be measured.
int fitByDefinition(const std::string& text, int width) {
  int total = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '?') return -1;
    total += 1 + static_cast<unsigned char>(text[i]) % 7;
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

}  // namespace
}  // namespace kestrane::test
