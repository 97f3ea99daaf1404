// The story window on a real window under Xvfb: a burst of server text scrolls it with few paints,
// the mouse selects and copies exactly, a click on a link sends its command, and the context menu
// toggles a switch into the settings.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <memory>
#include <optional>

#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/link/streams/wx/WxTextAreaWindows.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/link/text/wx/WxTextMeasurer.h"
#include "kestrane/platform/wx/WxClipboard.h"
#include "kestrane/platform/wx/WxText.h"
#include "support/kestrane/core/linkseam/RecordingServerLines.h"
#include "support/kestrane/link/streams/ServerLineStandIn.h"
#include "tests/kestrane/link/windows/wx/WxWindowsFixture.h"

namespace kestrane::test {
namespace {

class WxStreamsTest : public WxWindowsFixture {
 protected:
  void SetUp() override {
    WxWindowsFixture::SetUp();
    if (HasFatalFailure()) return;
    scope_.emplace();
    platform::Services::instance().install(
        std::shared_ptr<platform::ClipboardService>(std::make_shared<platform::WxClipboard>()));
    areas_.emplace(std::make_shared<WxTextAreaWindows>());
    measurer_.emplace(std::make_shared<WxTextMeasurer>());
    ServerInterface::instance().setLineWriter(&lines_);
    streams_.emplace();
    ContentWindow::markSetupDone();
    story_ = createStoryWindow();
    settle();
  }
  void TearDown() override {
    streams_.reset();
    StreamRegistry::instance().reset();
    resetRenderState();
    TextSelection::instance().reset();
    settle();
    measurer_.reset();
    areas_.reset();
    ServerInterface::instance().setLineWriter(nullptr);
    scope_.reset();
    WxWindowsFixture::TearDown();
  }

  wxWindow* textArea() const { return reinterpret_cast<wxWindow*>(story_->textArea()); }
  // The screen point of a character of a visible line of the story.
  wxPoint screenOf(std::size_t line, int character) {
    const TextView& view = story_->view();
    const LayoutLine& l = view.line(line);
    std::string scratch;
    const std::string_view text = view.lineText(l, scratch);
    int x = l.left;
    for (int i = 0; i < character; ++i) x += story_->view().regularFont().advance(static_cast<unsigned char>(text[i]));
    const int y = static_cast<int>(l.top - view.offset() - view.viewPosition()) + l.height / 2;
    return textArea()->ClientToScreen(wxPoint(x + 2, y));
  }
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const std::string& l : lines_.take()) out.push_back(l.substr(0, l.size() - 1));
    return out;
  }

  ScrollTextWindow* story_ = nullptr;
  RecordingServerLines lines_;

 private:
  std::optional<platform::ServicesScope> scope_;
  std::optional<TextAreaWindowsInstallation> areas_;
  std::optional<TextMeasurerInstallation> measurer_;
  std::optional<StreamWindowsInstallation> streams_;
};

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
  EXPECT_TRUE(story_->view().viewAtEnd());
  std::string scratch;
  EXPECT_EQ(story_->view().lineText(story_->view().line(story_->view().lineCount() - 1), scratch).substr(0, 10),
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
  EXPECT_EQ(story_->getSelectionText(), "first paragraph of the test.\r\nA second");
  screenshot("story-selection");
  story_->onMenuCommand(kMenuCopy);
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
  const TextView& view = story_->view();
  EXPECT_EQ(view.lineText(view.line(view.lineCount() - 1), scratch), ">south") << "echoed in the story";
}

TEST_F(WxStreamsTest, TheContextMenuTogglesASwitchAndWritesItIntoTheSettings) {
  deliverServerLine("Something to click on.");
  settle();
  ASSERT_TRUE(story_->processIgnores());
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
  ASSERT_TRUE(settleUntil([&] { return !story_->processIgnores(); }));
  TeskDomNode* node = Settings::instance()->findEntry("stream", "smain");
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->queryAttribute("noignore").has_value());
}

}  // namespace
}  // namespace kestrane::test
