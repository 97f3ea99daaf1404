#include <gtest/gtest.h>

#include "kestrane/core/ui/PresetStyle.h"
#include "tests/kestrane/core/ui/ColorTestSources.h"

namespace kestrane {
namespace {

TEST_F(ColorTest, PresetStyles) {
  PresetStyle unknown = getPresetStyle("nosuch");
  EXPECT_EQ(unknown.color, kNoColor);
  EXPECT_EQ(unknown.bgColor, kNoColor);
  EXPECT_EQ(unknown.underlineColor, kNoColor);
  EXPECT_FALSE(unknown.line);

  // "skin" text colour, background absent (so "skin" too), underline at half intensity.
  PresetStyle link = getPresetStyle("link");
  EXPECT_EQ(link.color, 0x0000FFu);
  EXPECT_EQ(link.bgColor, 0x00FF00u);
  EXPECT_EQ(link.underlineColor, 0x00007Fu);
  EXPECT_FALSE(link.line);

  PresetStyle whisper = getPresetStyle("whisper");
  EXPECT_EQ(whisper.color, rgb(0x80, 0xFF, 0x40));
  EXPECT_EQ(whisper.bgColor, rgb(0x10, 0x20, 0x30));
  EXPECT_EQ(whisper.underlineColor, 0x00010203u);  // the skin's "presetwhisperUnderline"
  EXPECT_TRUE(whisper.line);

  // Empty colours are none, and so is the derived underline (not a grey of 0x7F7F7F7F).
  PresetStyle plain = getPresetStyle("plain");
  EXPECT_EQ(plain.color, kNoColor);
  EXPECT_EQ(plain.bgColor, kNoColor);
  EXPECT_EQ(plain.underlineColor, kNoColor);
  EXPECT_FALSE(plain.line);  // "yes" is not "y"
  EXPECT_TRUE(reports.reported().empty());

  PresetStyle bad = getPresetStyle("bad");
  EXPECT_EQ(bad.color, kNoColor);
  EXPECT_EQ(reports.texts(), (std::vector<std::string>{"bad color index [@7]"}));
}

}  // namespace
}  // namespace kestrane
