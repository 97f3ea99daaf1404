// The story window on a real window under Xvfb: a burst of server text scrolls it with few paints,
// the mouse selects and copies exactly, a click on a link sends its command, and the context menu
// toggles a switch into the settings.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>

#include "kestrane/platform/wx/WxText.h"
#include "tests/kestrane/link/streams/wx/WxStreamsFixture.h"

namespace kestrane::test {
namespace {

class WxStreamsTest : public WxStreamsFixture {
 protected:
  // What the story's text area shows now.
  wxImage shownPixels() {
    const wxSize size = textArea()->GetClientSize();
    wxBitmap bitmap(size.x, size.y);
    wxMemoryDC memory(bitmap);
    wxClientDC window(textArea());
    memory.Blit(0, 0, size.x, size.y, &window, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
  }
  long drawnRows() { return WxTextAreaWindows::drawnRows(story->textArea()); }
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
  EXPECT_TRUE(story->view().viewAtEnd());
  ASSERT_TRUE(settleUntil([&] { return story->view().lineCount() > 0; }));
  std::string scratch;
  EXPECT_EQ(story->view().lineText(story->view().line(story->view().lineCount() - 1), scratch).substr(0, 10),
            "Line 2999:");
  screenshot("story-burst");
}

// Lines that come one at a time under a full story push its text up: the text that stays moves up
// as pixels and only the new line (and the line the top edge now cuts) is drawn, and what shows is
// what a paint of the whole window shows, a selection, colours and the cut line included.
TEST_F(WxStreamsTest, ANewLineUnderAFullStoryDrawsItsOwnStripOnly) {
  for (int i = 0; i < 120; ++i)
    deliverServerLine("Line " + std::to_string(i) + ": the <preset id='speech'>river</preset> runs on.");
  ASSERT_TRUE(settleUntil([&] { return story->view().viewAtEnd() && story->view().viewPosition() > 0; }));
  settle();
  const TextView& view = story->view();
  const int lineHeight = view.line(view.lineCount() - 1).height;
  ASSERT_GT(view.viewHeight(), 6 * lineHeight);
  // From the middle of the fifth line from the bottom to the middle of the second.
  const std::uint64_t last = view.firstLineSequence() + view.lineCount() - 1;
  TextSelection::instance().select(story->view(), {last - 4, 6}, {last - 1, 9});
  settle();
  for (int i = 0; i < 5; ++i) {
    const long before = drawnRows();
    deliverServerLine(i % 2 == 0 ? "A short one." : "A <pushBold/>bold<popBold/> one, a little longer.");
    ASSERT_TRUE(settleUntil([&] { return drawnRows() != before; }));
    settle();
    EXPECT_LE(drawnRows() - before, 2 * lineHeight) << "line " << i << " of " << view.viewHeight() << " rows";
  }
  // Three lines before the next paint: their strips are drawn as one band.
  const long beforeThree = drawnRows();
  for (int i = 0; i < 3; ++i) deliverServerLine("One of three at once.");
  ASSERT_TRUE(settleUntil([&] { return drawnRows() != beforeThree; }));
  settle();
  EXPECT_LE(drawnRows() - beforeThree, 4 * lineHeight);
  EXPECT_TRUE(TextSelection::instance().active());
  const wxImage moved = shownPixels();
  story->view().invalidateAll();
  const long before = drawnRows();
  ASSERT_TRUE(settleUntil([&] { return drawnRows() != before; }));
  settle();
  const wxImage whole = shownPixels();
  ASSERT_EQ(moved.GetSize(), whole.GetSize());
  int differing = 0;
  for (int y = 0; y < whole.GetHeight(); ++y) {
    for (int x = 0; x < whole.GetWidth(); ++x) {
      if (moved.GetRed(x, y) != whole.GetRed(x, y) || moved.GetGreen(x, y) != whole.GetGreen(x, y) ||
          moved.GetBlue(x, y) != whole.GetBlue(x, y))
        ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  screenshot("story-moved-up");
}

// A story that another of the program's windows covers whole (a detached window, a dialog), or a
// window beside it in the main window, or that is minimized, paints nothing while text comes; it
// shows the text once it shows again.
TEST_F(WxStreamsTest, AStoryNobodySeesPaintsNothingUntilItShowsAgain) {
  deliverServerLine("The first line.");
  settle();
  const wxRect area = textArea()->GetScreenRect();
  auto* cover = new wxFrame(top, wxID_ANY, "cover", wxDefaultPosition, area.GetSize() + wxSize(200, 200));
  cover->Show();
  cover->Move(area.GetPosition() - wxPoint(100, 100));
  cover->Raise();
  ASSERT_TRUE(settleUntil([&] { return cover->GetScreenRect().Contains(area); }));
  settle();
  const auto paints = [&] { return WxTextAreaWindows::paintCount(story->textArea()); };
  struct Case {
    const char* what;
    std::function<void()> hide;
    std::function<void()> show;
  };
  wxWindow* beside = nullptr;
  const Case cases[] = {
      {"under another window", [] {}, [&] { cover->Hide(); }},
      {"under a window beside it",
       [&] {
         beside = new wxWindow(textArea()->GetParent(), wxID_ANY, textArea()->GetPosition(), textArea()->GetSize());
         beside->Raise();
       },
       [&] { beside->Hide(); }},
      {"minimized", [&] { top->Iconize(true); }, [&] { top->Iconize(false); }},
  };
  int line = 0;
  for (const Case& c : cases) {
    c.hide();
    settle();
    const long before = paints();
    for (int i = 0; i < 30; ++i) {
      deliverServerLine("Line " + std::to_string(++line) + " while out of sight.");
      settle(2);
    }
    settle();
    EXPECT_EQ(paints(), before) << c.what;
    c.show();
    EXPECT_TRUE(settleUntil([&] { return paints() != before; })) << c.what;
    EXPECT_TRUE(settleUntil([&] {
      return story->view().shownText().find("Line " + std::to_string(line)) != std::string::npos;
    })) << c.what;
  }
  cover->Destroy();
  settle();
}

TEST_F(WxStreamsTest, ADragSelectsAndCopyPutsTheExactTextOnTheClipboard) {
  deliverServerLine("The first paragraph of the test.");
  deliverServerLine("A second one, & \"quoted\".");
  settle();
  ASSERT_TRUE(mouseDrag(screenOf(0, 4), screenOf(1, 8), 6));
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
  ASSERT_TRUE(mouseClick(screenOf(0, 15)));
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
