// The story window on a real window under Xvfb: a burst of server text scrolls it with few paints,
// the mouse selects and copies exactly, a click on a link sends its command, and the context menu
// toggles a switch into the settings.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>

#include "kestrane/platform/wx/WxText.h"
#include "tests/kestrane/link/streams/wx/WxStreamsFixture.h"

namespace kestrane::test {
namespace {

class WxStreamsTest : public WxStreamsFixture {};

TEST_F(WxStreamsTest, ABurstOfServerTextScrollsTheStoryWithAPaintAFrameAtMost) {
  ASSERT_NE(textArea(), nullptr);
  ASSERT_TRUE(textArea()->IsShownOnScreen());
  deliverServerLine("<style id='roomName'/>[Riverside Market, North End]<style id=''/>");
  settle();
  const long paintsBefore = WxTextAreaWindows::paintCount();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3000; ++i) {
    deliverServerLine("Line " + std::to_string(i) +
                      ": <pushBold/>A troll<popBold/> swings at you and <d cmd='look troll'>misses</d>.");
    if (i % 500 == 0) wxYield();
  }
  settle();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long paints = WxTextAreaWindows::paintCount() - paintsBefore;
  EXPECT_GT(paints, 0);
  EXPECT_LE(paints, static_cast<long>(seconds * 60) + 8) << "no more paints than frames";
  EXPECT_TRUE(story->view().viewAtEnd());
  ASSERT_TRUE(settleUntil([&] { return story->view().lineCount() > 0; }));
  std::string scratch;
  EXPECT_EQ(story->view().lineText(story->view().line(story->view().lineCount() - 1), scratch).substr(0, 10),
            "Line 2999:");
  screenshot("story-burst");
}

TEST_F(WxStreamsTest, ADragSelectsAndCopyPutsTheExactTextOnTheClipboard) {
  deliverServerLine("The first paragraph of the test.");
  deliverServerLine("A second one, & \"quoted\".");
  settle();
  wxUIActionSimulator mouse;
  mouse.MouseMove(screenOf(0, 4));
  settle(2);
  mouse.MouseDown();
  settle(2);
  for (int step = 1; step <= 6; ++step) {
    mouse.MouseMove(screenOf(0, 4) + (screenOf(1, 8) - screenOf(0, 4)) * step / 6);
    settle(1);
  }
  mouse.MouseUp();
  settle();
  EXPECT_EQ(story->getSelectionText(), "first paragraph of the test.\r\nA second");
  screenshot("story-selection");
  story->onMenuCommand(kMenuCopy);
  settle();
  std::string copied;
  if (wxTheClipboard->Open()) {
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) copied = platform::fromWx(data.GetText());
    wxTheClipboard->Close();
  }
  EXPECT_EQ(copied, "first paragraph of the test.\r\nA second");
}

TEST_F(WxStreamsTest, AClickOnALinkSendsItsCommand) {
  deliverServerLine("Exits: <d cmd='go north'>north</d>, <d cmd='go south'>south</d>.");
  settle();
  sent();
  wxUIActionSimulator mouse;
  mouse.MouseMove(screenOf(0, 15));
  settle(2);
  mouse.MouseClick();
  settle();
  EXPECT_EQ(sent(), std::vector<std::string>{"<c>go south"});
  std::string scratch;
  const TextView& view = story->view();
  ASSERT_TRUE(settleUntil([&] { return view.lineCount() > 1; }));
  EXPECT_EQ(view.lineText(view.line(view.lineCount() - 1), scratch), ">south") << "echoed in the story";
}

TEST_F(WxStreamsTest, TheContextMenuTogglesASwitchAndWritesItIntoTheSettings) {
  deliverServerLine("Something to click on.");
  settle();
  ASSERT_TRUE(story->processIgnores());
  // Once the menu is up, the keyboard takes "Process Ignores": past Maximize, Auto-Hide, Send to
  // Back and Detach (Close is greyed for the story).
  wxTimer keys;
  keys.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    wxUIActionSimulator keyboard;
    for (int i = 0; i < 5; ++i) keyboard.Char(WXK_DOWN);
    keyboard.Char(WXK_RETURN);
  });
  keys.StartOnce(400);
  wxUIActionSimulator mouse;
  mouse.MouseMove(screenOf(0, 3));
  settle(2);
  mouse.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(settleUntil([&] { return !story->processIgnores(); }));
  TeskDomNode* node = Settings::instance()->findEntry("stream", "smain");
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->queryAttribute("noignore").has_value());
}

}  // namespace
}  // namespace kestrane::test
