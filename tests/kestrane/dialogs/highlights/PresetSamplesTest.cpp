// The preset tab's sample lines: the preset's runs in its colours among runs in the default ones,
// the whole line in its background when it says so, and the second game's own wording.
#include <gtest/gtest.h>

#include <string>

#include "kestrane/dialogs/highlights/PresetSamples.h"

namespace kestrane::test {
namespace {

const SampleColors kPreset{"#111111", "#222222", "#333333", false};
const SampleColors kLink{"#444444", "", "#555555", false};
const SampleColors kDefaults{"#EEEEEE", "#000000", "#666666", false};

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PresetSamples, EveryPresetShowsItsOwnColoursAmongTheDefaultOnes) {
  const std::string shown = "<span color='#111111' bgcolor='#222222'>";
  for (int item = 0; item < kPresetCount; ++item) {
    const auto lines = presetSampleLines(item, kPreset, kLink, kDefaults, false);
    ASSERT_FALSE(lines.empty()) << item;
    std::string all;
    for (const std::string& line : lines) {
      EXPECT_TRUE(line.starts_with("<p>") && line.ends_with("</p>")) << item << ": " << line;
      all += line;
    }
    EXPECT_GT(count(all, shown), 0) << item << ": " << all;
    EXPECT_EQ(presetDescription(item, false).empty(), false) << item;
  }
  // Links carry their underline; the selected link's line shows an ordinary link beside it.
  const std::string links = presetSampleLines(kSelectedLinkPreset, kPreset, kLink, kDefaults, false)[0];
  EXPECT_EQ(count(links, "<a sample='' underline='#333333'>"), 1) << links;
  EXPECT_EQ(count(links, "<span color='#444444' bgcolor=''><a sample='' underline='#555555'>"), 1) << links;
  // Echoed commands: the prompt in the default colours, the command in the preset's.
  EXPECT_TRUE(presetSampleLines(8, kPreset, kLink, kDefaults, false)[0].starts_with(
      "<p><span color='#EEEEEE' bgcolor='#000000'>&gt;</span>" + shown))
      << presetSampleLines(8, kPreset, kLink, kDefaults, false)[0];
}

TEST(PresetSamples, AWholeLinePresetPutsItsBackgroundOnTheParagraphAndTheSecondGameHasItsOwnWords) {
  SampleColors whole = kPreset;
  whole.entireLine = true;
  EXPECT_TRUE(presetSampleLines(0, whole, kLink, kDefaults, false)[0].starts_with("<p bgcolor='#222222'>"));
  for (int item : {0, 1, 4, 5}) {
    EXPECT_NE(presetSampleLines(item, kPreset, kLink, kDefaults, false),
              presetSampleLines(item, kPreset, kLink, kDefaults, true))
        << item;
  }
  EXPECT_NE(presetDescription(4, false), presetDescription(4, true));
  EXPECT_TRUE(presetDescription(5, true).starts_with("Things you see in other rooms via "));
  EXPECT_TRUE(presetDescription(9, false).empty());
  EXPECT_TRUE(presetSampleLines(9, kPreset, kLink, kDefaults, false).empty());
}

}  // namespace
}  // namespace kestrane::test
