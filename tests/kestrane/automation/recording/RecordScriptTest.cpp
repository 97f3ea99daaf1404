/*
 * Drives the record panel over fake windows and checks the panel, the recording state and the
 * stored script against one another. A test starts a recording through RecordScript, then clicks
 * panel objects by name through the skin engine or calls updateButtons, and reads the result back
 * from the panel's dialog and the settings. RecordScript::open() gives the current panel or null,
 * so the helpers that read the dialog need a panel that is open.
 */
#include <gtest/gtest.h>

#include "kestrane/automation/recording/RecordPanelWindows.h"
#include "kestrane/automation/recording/RecordScript.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "support/kestrane/core/skinhost/FakeSkinWindows.h"
#include "tests/kestrane/automation/scripts/ScriptFixture.h"

namespace kestrane::test {
namespace {

// Pop-up windows numbered from 500, on a main window at (100, 100) of 1000 x 700.
struct PanelWindows : RecordPanelWindows {
  skin::WindowId makePanelWindow(int x, int y, int width, int height) override {
    made.push_back({x, y, width, height});
    // The size is taken after push_back, so the first window gets 501, the id the stop test
    // expects among the destroyed ones.
    return static_cast<skin::WindowId>(500 + made.size());
  }
  bool mainWindowPlacement(ScreenRect& mainWindow, ScreenRect& workArea) override {
    // The numbers are edges, not a size: right is 100 + 1000 = 1100 and bottom is 100 + 700 = 800.
    mainWindow = {100, 100, 1100, 800};
    workArea = {0, 0, 1280, 800};
    return true;
  }
  std::vector<std::vector<int>> made;
};

class RecordScriptTest : public ScriptFixture {
 protected:
  // Member order matters: skinWindows is declared before host, and windows before
  // panelInstallation_, so both exist by the time they are passed on.
  RecordScriptTest() : host(&skinWindows, skinWindows), panelInstallation_(windows) {
    EXPECT_TRUE(host.form().loadSkin(std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn"));
  }
  // This body runs before the members are destroyed, so a panel left open by a test closes while
  // host and windows still exist.
  ~RecordScriptTest() override { RecordScript::closePanel(); }

  // Clicks a named object of the open panel through the skin engine.
  void click(const char* name) {
    // A failed ASSERT leaves just this helper; the calling test goes on with its next line.
    ASSERT_NE(RecordScript::open(), nullptr);
    skin::Object* object = RecordScript::open()->dialog()->object()->findDescendant(name);
    ASSERT_NE(object, nullptr) << name;
    host.engine().click(*object);
  }
  std::string line3() { return RecordScript::open()->dialog()->findChild("line3", false)->getText(); }
  bool visible(const char* name) { return RecordScript::open()->dialog()->findChild(name, false)->visible(); }

  ScriptRecordingInstallation recordingInstallation;
  FakeSkinWindows skinWindows;
  SkinHost host;
  std::shared_ptr<PanelWindows> windows = std::make_shared<PanelWindows>();

 private:
  RecordPanelWindowsInstallation panelInstallation_;
};

// The expected place of the panel is x = 100 + (1000 - 320) / 2 = 440 and y = 100 + (700 - 144) /
// 2 = 378.
TEST_F(RecordScriptTest, ThePanelFollowsTheStateAndStopStoresTheScript) {
  RecordScript::start(std::make_shared<Script>("walk", "", ""));
  ASSERT_NE(RecordScript::open(), nullptr);
  // Centred on the main window.
  EXPECT_EQ(windows->made, (std::vector<std::vector<int>>{{440, 378, 320, 144}}));
  EXPECT_EQ(line3(), "Active");
  EXPECT_FALSE(visible("recordBtn"));
  EXPECT_TRUE(visible("pauseBtn"));
  RecordScript::recordCommand("n");

  click("pauseBtn");
  EXPECT_EQ(RecordScript::isRecording(), ScriptRecording::kPaused);
  EXPECT_EQ(line3(), "Paused");
  EXPECT_TRUE(visible("recordBtn"));
  EXPECT_FALSE(visible("pauseBtn"));
  // Sent while paused, so "look" must be missing from the stored text at the end.
  RecordScript::recordCommand("look");

  click("recordBtn");
  EXPECT_EQ(line3(), "Active");
  RecordScript::recordCommand("go gate");

  click("stopBtn");
  EXPECT_EQ(RecordScript::open(), nullptr);
  EXPECT_EQ(skinWindows.destroyed, (std::vector<skin::WindowId>{501}));
  EXPECT_EQ(RecordScript::isRecording(), ScriptRecording::kStopped);
  EXPECT_EQ(Script(*Script::findStored("walk")).getText(), "move n\r\nmove gate\r\n");
}

TEST_F(RecordScriptTest, CloseHidesThePanelAndRecordingGoesOn) {
  RecordScript::start(std::make_shared<Script>("walk", "", ""));
  click("close");
  EXPECT_EQ(RecordScript::open(), nullptr);
  EXPECT_EQ(RecordScript::isRecording(), ScriptRecording::kActive);
  RecordScript::recordCommand("n");
  // Pausing from elsewhere opens it again.
  RecordScript::updateButtons(ScriptRecording::kPaused);
  ASSERT_NE(RecordScript::open(), nullptr);
  EXPECT_EQ(line3(), "Paused");
  // Stopping through updateButtons has the same effect as the stop button: the panel goes and the
  // script is stored.
  RecordScript::updateButtons(ScriptRecording::kStopped);
  EXPECT_EQ(RecordScript::open(), nullptr);
  EXPECT_EQ(Script(*Script::findStored("walk")).getText(), "move n\r\n");
}

TEST_F(RecordScriptTest, WithoutWindowsThereIsNoPanelButRecordingWorks) {
  // Installed on top of the fixture's PanelWindows; with the plain base class, start() opens no
  // panel.
  RecordPanelWindowsInstallation none(std::make_shared<RecordPanelWindows>());
  RecordScript::start(std::make_shared<Script>("walk", "", ""));
  EXPECT_EQ(RecordScript::open(), nullptr);
  RecordScript::recordCommand("look");
  RecordScript::updateButtons(ScriptRecording::kStopped);
  EXPECT_EQ(Script(*Script::findStored("walk")).getText(), "put look\r\n");
}

}  // namespace
}  // namespace kestrane::test
