// The media toggles: each says so in the story window, flips its switch, stores the option for the
// server's copy of the settings (made when missing), and silences what it turns off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "support/kestrane/automation/input/InputFixture.h"

namespace kestrane::test {
namespace {

class MediaCommandsTest : public InputFixture {
 protected:
  std::string takeRecords() {
    std::string text = Settings::instance()->changes().text();
    Settings::instance()->changes().clear();
    return text;
  }
};

TEST_F(MediaCommandsTest, EachToggleEchoesFlipsItsSwitchAndRecordsTheOption) {
  MediaSwitches& switches = MediaSwitches::instance();
  struct Case {
    const char* command;
    const char* option;
    bool* flag;
    const char* what;
    const char* silenced;  // what turning it off stops
  } cases[] = {
      {"ToggleMusic", "music", &switches.musicOff, "Music", "stop music"},
      {"ToggleSounds", "sound", &switches.soundsOff, "Sound", "stop waves"},
      {"ToggleImages", "images", &switches.imagesOff, "Images", nullptr},
  };
  for (const Case& c : cases) {
    MacroCommand* command = MacroCommand::find(c.command);
    ASSERT_NE(command, nullptr) << c.command;
    for (int round = 0; round < 2; ++round) {
      const bool off = !*c.flag;
      streams->shown.clear();
      services.sounds->events.clear();
      takeRecords();
      command->execute("");
      EXPECT_EQ(*c.flag, off) << c.command;
      EXPECT_EQ(streams->shown, std::vector<std::string>{"[smain] " + std::string(c.what) + (off ? " off." : " on.")});
      const TeskDomNode* entry = Settings::instance()->findEntry("options", c.option);
      ASSERT_NE(entry, nullptr) << c.option << " is made when missing";
      EXPECT_EQ(entry->getAttribute("checked"), off ? "0" : "1");
      EXPECT_NE(takeRecords().find(entry->getMarkup()), std::string::npos) << c.command << " round " << round;
      const auto& events = services.sounds->events;
      const bool silenced =
          c.silenced != nullptr && std::find(events.begin(), events.end(), c.silenced) != events.end();
      EXPECT_EQ(silenced, off && c.silenced != nullptr) << c.command;
    }
  }
}

TEST_F(MediaCommandsTest, TheOptionsSetTheSwitchesWhenTheSettingsChange) {
  // The defaults keep music off and show images.
  EXPECT_TRUE(MediaSwitches::instance().musicOff);
  EXPECT_FALSE(MediaSwitches::instance().imagesOff);
  Settings::instance()->findEntry("options", "music")->setAttribute("checked", "1");
  Settings::instance()->findEntry("options", "images")->setAttribute("checked", "0");
  Settings::instance()->apply(kSettingsOptions);
  EXPECT_FALSE(MediaSwitches::instance().musicOff);
  EXPECT_TRUE(MediaSwitches::instance().imagesOff);
  // Setting a switch to what it is says nothing.
  streams->shown.clear();
  toggleImages(true);
  EXPECT_TRUE(streams->shown.empty());
}

}  // namespace
}  // namespace kestrane::test
