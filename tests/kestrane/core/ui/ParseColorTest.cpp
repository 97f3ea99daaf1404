/*
 * Checks how a colour's text becomes a ColorRef, using the palette and skin of the ColorTest
 * fixture, and how the client restarts. The colour tests compare both the result and what was
 * reported, since some bad input gives a colour quietly and some raises a popup. The restart test
 * uses its own fake services and a hook that records its call.
 */
#include <gtest/gtest.h>

#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/ui/ColorSources.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/ui/RestartClient.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "tests/kestrane/core/ui/ColorTestSources.h"

namespace kestrane {
namespace {

// A ColorRef holds red in its lowest byte, so "123", read as 0x000123, becomes 0x00230100. Text
// without hex digits gives black, but empty text gives kNoColor. "@3" leads to an entry saying
// "skin", which is then looked up under the caller's object name and text flag.
TEST_F(ColorTest, Values) {
  struct Case {
    const char* value;
    bool text;
    ColorRef color;
  } cases[] = {
      {"#FF0000", false, 0x000000FF},
      {"00ff00", true, 0x0000FF00},
      {"#0000FF", true, 0x00FF0000},
      {"", true, kNoColor},
      {"zzz", true, 0},
      {"#", true, 0},
      {"123", true, 0x00230100},
      {"FFFFFFFFF", true, 0x00FFFFFF},
      {"skin", true, 0x0000FF},
      {"skin", false, 0x00FF00},
      {"@1", true, 0x00302010},
      {"@3", false, 0x00FF00},
  };
  for (const auto& c : cases) EXPECT_EQ(parseColor(c.value, "presetlink", c.text), c.color) << c.value;
  EXPECT_EQ(parseColor("skin", "noSuchObject", true), kNoColor);
  EXPECT_TRUE(reports.reported().empty());
}

TEST_F(ColorTest, BadPaletteReferences) {
  EXPECT_EQ(parseColor("@9", "", true), kNoColor);
  // Entry 2 exists but holds a reference itself: only one step is followed.
  EXPECT_EQ(parseColor("@2", "", true), kNoColor);
  EXPECT_EQ(reports.reported(), (std::vector<test::RecordingReports::Report>{
                                    {"popup", "Error", "bad color index [@9]"},
                                    {"popup", "Error", "bad color value in palette <c id='2' color='@1'/>"}}));
}

TEST_F(ColorTest, NothingInstalledMeansNoColor) {
  SettingsLookupInstallation noSettings(nullptr);
  SkinObjectsInstallation noSkin(nullptr);
  EXPECT_EQ(parseColor("skin", "presetlink", true), kNoColor);
  EXPECT_EQ(parseColor("@1", "", true), kNoColor);
}

TEST(RestartClient, ShutsDownThenRestartsOrEnds) {
  test::ClientTestServices services;
  std::vector<std::string> order;
  struct Shutdown : ClientHooks {
    explicit Shutdown(std::vector<std::string>& order) : order(order) {}
    void shutDownBeforeRestart() override { order.push_back("shutdown"); }
    std::vector<std::string>& order;
  };
  {
    ClientHooksInstallation installed(std::make_shared<Shutdown>(order));
    restartClient();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"shutdown"}));
  EXPECT_EQ(services.process->restarts(), 1);
  // The fake cannot restart: that is reported and the process ends.
  EXPECT_EQ(services.process->exitCodes(), (std::vector<int>{1}));
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  // Position 0 means the text must begin with this.
  EXPECT_EQ(services.boxes->shown()[0].request.text.find("Windows error:\r\nexecv"), 0u);
}

}  // namespace
}  // namespace kestrane
