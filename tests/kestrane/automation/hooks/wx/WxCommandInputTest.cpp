// The command line and the story window "smain" in real windows under Xvfb, wired as the program
// wires them: a drag over the story sets the primary selection and leaves the keyboard with the
// line, keys pressed in the line copy the story's selection and scroll the story, and a link
// clicked in the story reaches the game server through the command list and the server menu.
// With KESTRANE_SCREENSHOTS naming a folder, the main window is saved there.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/automation/hooks/CommandInputInstallation.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/input/wx/WxCommandLine.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/link/streams/wx/WxTextAreaWindows.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/link/text/wx/WxTextMeasurer.h"
#include "kestrane/platform/wx/WxClipboard.h"
#include "kestrane/platform/wx/WxFonts.h"
#include "kestrane/platform/wx/WxText.h"
#include "support/kestrane/core/linkseam/RecordingServerLines.h"
#include "tests/kestrane/link/windows/wx/WxWindowsFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class WxCommandInputTest : public WxWindowsFixture {
 protected:
  void SetUp() override {
    WxWindowsFixture::SetUp();
    if (HasFatalFailure()) return;
    auto& services = platform::Services::instance();
    services.install(std::shared_ptr<platform::ClipboardService>(std::make_shared<platform::WxClipboard>()));
    services.install(std::shared_ptr<platform::FontService>(std::make_shared<platform::WxFonts>()));
    areas_.emplace(std::make_shared<WxTextAreaWindows>());
    measurer_.emplace(std::make_shared<WxTextMeasurer>());
    ServerInterface::instance().setLineWriter(&lines_);
    ServerInterface::instance().setMarkupMode(true);
    runtime_.emplace();
    streams_.emplace();
    commandInput_.emplace();
    ContentWindow::markSetupDone();
    story = createStoryWindow();

    // The bottom bar along the main window's foot, the command line in it.
    const wxSize size = main->GetClientSize();
    bar = new wxWindow(main, wxID_ANY, wxPoint(0, size.y - 96), wxSize(size.x, 96));
    SkinElement* bottomBar = skinForm()->getElement(skin::SkinRenderer::idOf(bar), "BottomBar");
    commandLine.emplace(bottomBar);
    Settings::instance()->apply(kSettingsAll);
    commandLine->input().layout(bottomBar, 0, 0);
    settle();
    sent();
  }
  void TearDown() override {
    commandLine.reset();
    commandInput_.reset();
    streams_.reset();
    runtime_.reset();
    settle();
    measurer_.reset();
    areas_.reset();
    ServerInterface::instance().setMarkupMode(false);
    ServerInterface::instance().setLineWriter(nullptr);
    WxWindowsFixture::TearDown();
  }

  static void received(const std::string& bytes) {
    ServerInterface::instance().dataReceived(bytes.data(), bytes.size());
    settle();
  }
  // The lines that reached the server since the last call, without their line feeds; the link
  // paces commands, so it has its ticks first.
  Lines sent() {
    for (int tick = 0; tick < 20; ++tick) ServerInterface::instance().pumpTick();
    Lines out;
    for (const std::string& l : lines_.take()) out.push_back(l.substr(0, l.size() - 1));
    return out;
  }
  wxWindow* textArea() const { return reinterpret_cast<wxWindow*>(story->textArea()); }
  // The screen point of a character of a visible line of the story.
  wxPoint screenOf(std::size_t line, int character) {
    const TextView& view = story->view();
    // On a busy desktop the text is laid out once the window has its size, which may come late.
    if (!settleUntil([&] { return view.lineCount() > line; })) {
      ADD_FAILURE() << "line " << line << " was never laid out";
      return {};
    }
    const LayoutLine& l = view.line(line);
    std::string scratch;
    const std::string_view text = view.lineText(l, scratch);
    int x = l.left;
    for (int i = 0; i < character; ++i) x += story->view().regularFont().advance(static_cast<unsigned char>(text[i]));
    const int y = static_cast<int>(view.yOf(l) - view.viewPosition()) + l.height / 2;
    return textArea()->ClientToScreen(wxPoint(x + 2, y));
  }
  // The first visible line of the story.
  std::size_t firstVisibleLine() {
    const TextView& view = story->view();
    for (std::size_t i = 0; i < view.lineCount(); ++i) {
      if (view.yOf(view.line(i)) >= view.viewPosition()) return i;
    }
    return 0;
  }
  void focusCommandLine() {
    top->Raise();
    commandLine->window()->SetFocus();
    settle();
  }
  // The clipboard's text, or the primary selection's.
  static std::string clipboardText(bool primary = false) {
    std::string text;
    if (wxTheClipboard->Open()) {
      wxTheClipboard->UsePrimarySelection(primary);
      wxTextDataObject data;
      if (wxTheClipboard->GetData(data)) text = platform::fromWx(data.GetText());
      wxTheClipboard->UsePrimarySelection(false);
      wxTheClipboard->Close();
    }
    return text;
  }

  ScrollTextWindow* story = nullptr;
  wxWindow* bar = nullptr;
  std::optional<WxCommandLine> commandLine;

 private:
  RecordingServerLines lines_;
  std::optional<TextAreaWindowsInstallation> areas_;
  std::optional<TextMeasurerInstallation> measurer_;
  std::optional<ScriptRuntimeInstallation> runtime_;
  std::optional<StreamWindowsInstallation> streams_;
  std::optional<CommandInputInstallation> commandInput_;
};

TEST_F(WxCommandInputTest, KeysOfTheLineCopyTheStorysSelectionAndScrollTheStory) {
  ASSERT_NE(textArea(), nullptr);
  std::string text;
  for (int i = 0; i < 80; ++i) text += "Line " + std::to_string(i) + " of the story.\n";
  received(text);
  TextView& view = story->view();
  // The text area has its size once the desktop has shown the window.
  ASSERT_TRUE(settleUntil([&] { return view.endPosition() > 0; }));
  const int end = view.endPosition();
  ASSERT_EQ(view.viewPosition(), end);

  // The command line has the keyboard; the player drags over words of a line of the story (clear
  // of the frame's sizing edge), then presses Ctrl-C: the line still has the keyboard, and the key
  // copies the story's selection.
  focusCommandLine();
  ASSERT_TRUE(commandLine->window()->HasFocus());
  const std::size_t line = firstVisibleLine() + 2;
  const wxPoint from = screenOf(line, 5);
  const wxPoint to = screenOf(line, 12);
  ASSERT_TRUE(mouseDrag(from, to, 4));
  const std::string selected = story->getSelectionText();
  ASSERT_GE(selected.size(), 5u);
  std::string scratch;
  EXPECT_NE(std::string(view.lineText(view.line(line), scratch)).find(selected), std::string::npos) << selected;
  EXPECT_EQ(clipboardText(true), selected) << "selecting sets the primary selection";
  EXPECT_TRUE(commandLine->window()->HasFocus());
  wxUIActionSimulator keys;
  keys.Char('c', wxMOD_CONTROL);
  settle();
  EXPECT_EQ(clipboardText(), selected);
  EXPECT_EQ(commandLine->input().edit().text(), "") << "the key typed nothing";

  // Page Up, Ctrl-Home and Esc scroll the story.
  keys.Char(WXK_PAGEUP);
  settle();
  EXPECT_EQ(view.viewPosition(), end - view.viewHeight());
  keys.Char(WXK_HOME, wxMOD_CONTROL);
  settle();
  EXPECT_EQ(view.viewPosition(), 0);
  screenshot("command-input-story-top");
  keys.Char(WXK_ESCAPE);
  settle();
  EXPECT_EQ(view.viewPosition(), end);
}

TEST_F(WxCommandInputTest, ALinkClickedInTheStoryReachesTheServerThroughItsMenuOrItsEntry) {
  received(
      "<cmdlist><c coord='look' menu='look at @' command='look #'/><c coord='open' command='open #'/></cmdlist>\n"
      "You see <a exist='42' noun='gem'>a red gem</a> and <a exist='77' noun='door' coord='open'>a door</a>.\n");
  ASSERT_TRUE(settleUntil([&] { return story->view().lineCount() > 0; }));
  const std::size_t line = story->view().lineCount() - 1;

  // A link that names an entry runs it.
  ASSERT_TRUE(mouseClick(screenOf(line, 24)));
  EXPECT_EQ(sent(), Lines{"<c>open #77"});

  // Another asks for its menu; the reply pops up at the prompt, where the player picks its item.
  const wxPoint click = screenOf(line, 10);
  ASSERT_TRUE(mouseClick(click));
  EXPECT_EQ(sent(), Lines{"<c>_menu #42 1"});
  received("<menu id='1' cat_list='unknown'><mi coord='look' noun='gem'/></menu>\n");
  wxTimer pick;
  bool shown = false;
  pick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    shown = true;
    screenshot("command-input-server-menu");
    wxUIActionSimulator picker;
    picker.MouseMove(click + wxPoint(40, 14));
    picker.MouseClick();
  });
  pick.StartOnce(300);
  // Should the click miss, a click beside the menu closes it: the test fails instead of hanging.
  wxTimer rescue;
  rescue.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxUIActionSimulator closer;
    closer.MouseMove(main->ClientToScreen(wxPoint(5, 5)));
    closer.MouseClick();
  });
  rescue.Start(3000);
  received("<prompt time='1000'>&gt;</prompt>\n");
  pick.Stop();
  rescue.Stop();
  EXPECT_TRUE(shown);
  EXPECT_EQ(sent(), Lines{"<c>look #42"});
}

}  // namespace
}  // namespace kestrane::test
