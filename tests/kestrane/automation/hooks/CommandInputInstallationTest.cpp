// The command line wired to the real stream windows and the server's command list, headless: the
// story window "smain" on faked windows, the command line on its fake window, the game link fed
// with received bytes and its lines recorded. Keys of the default macro set act on the story; a
// link clicked in the story reaches the server through the command database and the server menu.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/automation/hooks/AutomationInstallation.h"
#include "kestrane/automation/hooks/CommandInputInstallation.h"
#include "kestrane/automation/input/CommandLineWindow.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/platform/KeyNames.h"
#include "kestrane/platform/Services.h"
#include "support/kestrane/automation/input/FakeCommandLineWindow.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;
namespace vk = platform::vk;

class CommandInputInstallationTest : public StreamsFixture {
 protected:
  static constexpr skin::WindowId kBottomBarWindow = 0x20;

  CommandInputInstallationTest()
      : commandLines(std::make_shared<FakeCommandLineWindows>()), commandLineInstallation_(commandLines) {
    installation_ = std::make_unique<CommandInputInstallation>();
    ServerInterface::instance().setMarkupMode(true);
    ContentWindow::markSetupDone();
    main = story();
    bottomBar = skinHost->form().getElement(kBottomBarWindow, "BottomBar");
    MainInput::instance(bottomBar);
    Settings::instance()->apply(kSettingsAll);
    window = commandLines->last;
    window->runPosted();
    lines.take();  // the mode, told once
  }
  ~CommandInputInstallationTest() override {
    MainInput::destroyInstance();
    installation_.reset();
    ServerInterface::instance().setMarkupMode(false);
  }

  MainInput& input() { return MainInput::instance(); }
  // A key of the command line; true when a macro took it.
  bool press(int key, bool extended, bool alt, bool control, bool shift = false) {
    return input().keyDown({key, extended, alt, control, shift});
  }
  // Bytes from the game server, through the link's receive road.
  static void received(const std::string& bytes) {
    ServerInterface::instance().dataReceived(bytes.data(), bytes.size());
  }
  // The point of a character of a line of the story (lines 16 pixels high, characters 8 wide).
  static skin::Point at(int column, int line) { return {column * 8 + 4, line * 16 + 8}; }
  void click(skin::Point point) {
    main->onLeftDown(point, false, false);
    main->onLeftUp(point);
  }
  int textAreaInvalidations() { return areas->find(main->textArea())->invalidations; }

  std::shared_ptr<FakeCommandLineWindows> commandLines;
  ScrollTextWindow* main = nullptr;
  SkinElement* bottomBar = nullptr;
  FakeCommandLineWindow* window = nullptr;

 private:
  CommandLineWindowsInstallation commandLineInstallation_;
  ScriptRuntimeInstallation runtimeInstallation_;
  std::unique_ptr<CommandInputInstallation> installation_;
};

TEST_F(CommandInputInstallationTest, AnObjectLinkClickedInTheStoryAsksForItsMenuAndThePickedEntryGoesOut) {
  received(
      "<cmdlist><c coord='look' menu='look at @' command='look #'/><c coord='open' command='open #'/></cmdlist>\n"
      "You see <a exist='42' noun='gem'>a red gem</a> and <a exist='77' noun='door' coord='open'>a door</a>.\n");
  ASSERT_NE(CommandDatabase::instance().find("look"), nullptr);
  ASSERT_EQ(paragraphs(main), Lines{"You see a red gem and a door."});

  click(at(10, 0));
  EXPECT_EQ(sentLines(), Lines{"<c>_menu #42 1"});

  // The reply waits for the prompt; the player picks its first item.
  skinWindows.menuAnswers = {1};
  received("<menu id='1' cat_list='unknown'><mi coord='look' noun='gem'/></menu>\n");
  EXPECT_EQ(skinWindows.menusShown, 0);
  received("<prompt time='1000'>&gt;</prompt>\n");
  EXPECT_EQ(skinWindows.menusShown, 1);
  EXPECT_EQ(sentLines(), Lines{"<c>look #42"});

  // A link that names an entry runs it at once.
  click(at(24, 0));
  EXPECT_EQ(sentLines(), Lines{"<c>open #77"});
  EXPECT_EQ(skinWindows.menusShown, 1);
}

TEST_F(CommandInputInstallationTest, TheDefaultKeysScrollTheStoryAndEscBringsItToItsEnd) {
  for (int i = 0; i < 60; ++i) received("line " + std::to_string(i) + "\n");
  TextView& view = main->view();
  const int end = view.endPosition();
  ASSERT_GT(end, 0);
  ASSERT_EQ(view.viewPosition(), end);

  EXPECT_TRUE(press(vk::kPageUp, true, false, false));  // "{PageUp}"
  EXPECT_EQ(view.viewPosition(), end - view.viewHeight());
  EXPECT_TRUE(press(vk::kPageUp, true, false, false, true));  // Shift: "{LineUp}"
  EXPECT_EQ(view.viewPosition(), end - view.viewHeight() - main->lineStep());
  EXPECT_TRUE(press(vk::kHome, true, false, true));  // Ctrl-Home: "{BufferTop}"
  EXPECT_EQ(view.viewPosition(), 0);
  EXPECT_TRUE(press(vk::kPageDown, true, false, false));
  EXPECT_EQ(view.viewPosition(), view.viewHeight());

  EXPECT_TRUE(press(vk::kEscape, false, false, false));
  EXPECT_EQ(view.viewPosition(), end);
  EXPECT_TRUE(press(vk::kHome, true, false, true));
  EXPECT_TRUE(press(vk::kEnd, true, false, true));  // Ctrl-End: "{BufferBottom}"
  EXPECT_EQ(view.viewPosition(), end);
}

TEST_F(CommandInputInstallationTest, CopyTakesTheLinesSelectionFirstThenTheStorysAndTheStoryPastesIntoTheLine) {
  received("First paragraph here.\nSecond one.\n");
  main->onLeftDown(at(6, 0), false, false);
  main->onMouseMove(at(6, 1), true);
  main->onLeftUp(at(6, 1));
  ASSERT_EQ(main->getSelectionText(), "paragraph here.\r\nSecond");

  auto& clipboard = platform::Services::instance().clipboard();
  clipboard.setText("before");
  EXPECT_TRUE(press('C', false, false, true));  // Ctrl-C: "{Copy}"
  EXPECT_EQ(clipboard.text(), "paragraph here.\r\nSecond");

  input().setLineText("say hello", -1);
  input().edit().moveCaret(4, true);
  input().edit().moveCaret(9, false);
  EXPECT_TRUE(press('C', false, false, true));
  EXPECT_EQ(clipboard.text(), "hello");

  // The story's own menu item puts its selection into the line, line breaks as blanks.
  input().setLineText("say ", -1);
  main->onMenuCommand(kMenuCommandLine);
  EXPECT_EQ(input().edit().text(), "say paragraph here.  Second");

  // A dropped selection copies nothing.
  TextSelection::instance().drop();
  input().setLineText("", -1);
  clipboard.setText("kept");
  EXPECT_TRUE(press('C', false, false, true));
  EXPECT_EQ(clipboard.text(), "kept");
}

TEST_F(CommandInputInstallationTest, ToggleLinksTurnsTheStorysLinksIntoTextAndBackAndRepaintsIt) {
  received("<a exist='5' noun='rat'>a rat</a>\n");
  const int before = textAreaInvalidations();
  EXPECT_TRUE(press('L', false, true, false));  // Alt-L: "{ToggleLinks}"
  EXPECT_FALSE(showLinksFlag());
  EXPECT_EQ(Settings::instance()->findEntry("options", "showLinks")->getAttribute("checked"), "0");
  EXPECT_GT(textAreaInvalidations(), before);
  click(at(2, 0));
  EXPECT_TRUE(sentLines().empty()) << "a link is text while links are off";

  EXPECT_TRUE(press('L', false, true, false));
  EXPECT_TRUE(showLinksFlag());
  click(at(2, 0));
  EXPECT_EQ(sentLines(), Lines{"<c>_menu #5 1"});
}

TEST_F(CommandInputInstallationTest, DefaultKeysOfCommandsNotRegisteredLeaveTheLineAsItWas) {
  struct Case {
    int key;
    bool control;
    const char* command;
  };
  const Case cases[] = {{'M', false, "ToggleMusic"},     {'I', false, "ToggleImages"},  {'S', false, "ToggleSounds"},
                        {'V', false, "VariablesDialog"}, {'M', true, "MacrosDialog"},   {'H', true, "HighlightsDialog"},
                        {'S', true, "ChooseSkin"},       {vk::kF1 + 4, true, "Restart"}};
  clientFlags().debugOutput = true;
  for (const Case& c : cases) {
    if (MacroCommand::find(c.command) != nullptr) continue;  // built since
    input().setLineText("look", -1);
    const bool alt = c.key != vk::kF1 + 4;  // Ctrl-F5 is the one without Alt
    EXPECT_TRUE(press(c.key, false, alt, c.control)) << c.command;
    EXPECT_EQ(input().edit().text(), "look") << c.command;
    EXPECT_NE(debugText().find(std::string("no macro command {") + c.command + "}"), std::string::npos) << c.command;
  }
  input().setLineText("", -1);
  EXPECT_EQ(sentLines(), Lines{});
}

TEST_F(CommandInputInstallationTest, EscEndsAScriptCapture) {
  std::string path = (std::filesystem::temp_directory_path() / "capture-XXXXXX").string();
  const int fd = mkstemp(path.data());
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_TRUE(StreamRegistry::instance().startScriptCapture(path));
  EXPECT_TRUE(press(vk::kEscape, false, false, false));
  EXPECT_FALSE(StreamRegistry::instance().capturing());
  EXPECT_EQ(paragraphs(main).back(), "*** Script capture aborted.");
  std::remove(path.c_str());
}

TEST_F(CommandInputInstallationTest, AStoredScriptThatStartsItselfLoopsThroughTimersUntilEsc) {
  AutomationInstallation automation;
  auto script = TeskDomNode::createElement("s");
  script->setAttribute("name", "loop");
  script->appendChild(TeskDomNode::createText("move .loop"));
  Settings::instance()->addToSection("scripts", std::move(script));
  const auto starts = [&] {
    int n = 0;
    for (const std::string& p : paragraphs(main)) n += p.rfind("[Script loop is running", 0) == 0 ? 1 : 0;
    return n;
  };

  // Each start runs its one line, whose start of the next waits for that line to return: one
  // start per timer event instead of a recursion without end.
  input().setLineText(".loop", -1);
  if (!press(vk::kReturn, false, false, false)) input().charTyped('\r');
  EXPECT_EQ(starts(), 1);
  services.clock->advance(100);
  EXPECT_EQ(starts(), 11);
  ASSERT_NE(ScriptInterpreter::current(), nullptr);
  EXPECT_EQ(ScriptInterpreter::current()->name(), "loop");

  // Esc ends the loop, the start waiting included; nothing but the announcements went out.
  EXPECT_TRUE(press(vk::kEscape, false, false, false));
  services.clock->advance(1000);
  EXPECT_EQ(starts(), 11);
  EXPECT_TRUE(ScriptRuntime::instance().empty());
  for (int tick = 0; tick < 40; ++tick) ServerInterface::instance().pumpTick();
  for (const std::string& line : sentLines()) EXPECT_EQ(line.rfind("<c>_state scripting o", 0), 0u) << line;
}

}  // namespace
}  // namespace kestrane::test
