// The highlights dialog in the real program under the window manager, as a player meets it:
// Alt-Ctrl-H opens it, a highlight added on its Custom tab is saved with Okay, and the next line
// the server sends shows the highlight's colour in the story.
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

// The colour of palette entry 0, which a new highlight gets.
constexpr unsigned long kNewHighlightColor = 0xFFFF90;

class Highlights : public EndToEnd {
 protected:
  std::optional<ReportedWindows> once(const std::string& window, const std::string& object) {
    return reportWhen(
        [&](const ReportedWindows& r) {
          const ReportedWindow* w = r.window(window);
          const ReportedWindow* o = w != nullptr ? r.object(object, w) : nullptr;
          return w != nullptr && w->shown && o != nullptr && o->shown;
        },
        kPatience);
  }
  // Clicks a tab until its radio shows checked; the report then.
  std::optional<ReportedWindows> showTab(const std::string& tab) {
    const std::string button = tab + "TabButton";
    const auto end = std::chrono::steady_clock::now() + kPatience;
    do {
      const auto r = report();
      if (!r) return std::nullopt;
      clickObject(*r, "Highlights", button);
      const auto shown = reportWhen(
          [&](const ReportedWindows& now) {
            const ReportedWindow* w = now.window("Highlights");
            const ReportedWindow* o = w != nullptr ? now.object(button, w) : nullptr;
            return o != nullptr && o->checked.value_or(false);
          },
          2000ms);
      if (shown) return shown;
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
  }
  // Clicks the object until its window has gone (a click that comes while another window still
  // lies over it is lost).
  bool clickUntilGone(const std::string& window, const std::string& object) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    do {
      const auto r = report();
      if (!r) return false;
      const ReportedWindow* w = r->window(window);
      if (w == nullptr || !w->shown) return true;
      clickObject(*r, window, object);
      const auto after = reportWhen(
          [&](const ReportedWindows& now) {
            const ReportedWindow* still = now.window(window);
            return still == nullptr || !still->shown;
          },
          2000ms);
      if (after && (after->window(window) == nullptr || !after->window(window)->shown)) return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
};

TEST_F(Highlights, AltCtrlHOpensTheDialogAndANewHighlightColoursTheNextServerLine) {
  const int port = startServer("highlights.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Highlights Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  // The splash goes first: clicks on what lies under it would be lost.
  ASSERT_TRUE(gone("Splash")) << clientErrors();
  const auto start = steadyReport("MainInput");
  ASSERT_TRUE(start.has_value()) << clientErrors();
  const ReportedWindow* line = start->window("MainInput");
  ASSERT_NE(line, nullptr) << start->text();
  click(line->rect.x + 20, centreY(line->rect));
  const ReportedWindow* story = start->window("FloatWin", "Story");
  ASSERT_NE(story, nullptr) << start->text();
  const ScreenBox storyBox = story->rect;
  EXPECT_FALSE(x.showsColor(storyBox, kNewHighlightColor, 6)) << "no text shows the colour yet";

  press("ctrl+alt+h");
  const auto dialog = once("Highlights", "PresetOkay");
  ASSERT_TRUE(dialog.has_value()) << clientErrors();
  screenshot("highlights-preset");
  for (const char* tab : {"Names", "Ignore", "Custom"}) {
    ASSERT_TRUE(showTab(tab).has_value()) << tab << clientErrors();
    screenshot(std::string("highlights-") + tab);
  }
  const auto editor = clickUntilShown("Highlights", "CustomAdd", "AddEditHighlight", "AddEditHighlightOkay");
  ASSERT_TRUE(editor.has_value()) << clientErrors();
  clickObject(*editor, "AddEditHighlight", "InnerEditBox");
  type("lantern");
  screenshot("highlight-editor");
  ASSERT_TRUE(clickUntilGone("AddEditHighlight", "AddEditHighlightOkay")) << clientErrors();
  const auto withItem = once("Highlights", "CustomOkay");
  ASSERT_TRUE(withItem.has_value()) << clientErrors();
  screenshot("highlights-custom-added");
  ASSERT_TRUE(clickUntilGone("Highlights", "CustomOkay")) << clientErrors();

  // The command line has the keyboard again: the server answers "look" with a line naming the
  // highlighted word, which the story shows in the highlight's colour.
  const auto back = steadyReport("MainInput");
  ASSERT_TRUE(back.has_value()) << clientErrors();
  click(back->window("MainInput")->rect.x + 20, centreY(back->window("MainInput")->rect));
  type("look\n");
  bool coloured = false;
  for (auto end = std::chrono::steady_clock::now() + kPatience; !coloured && std::chrono::steady_clock::now() < end;) {
    coloured = x.showsColor(storyBox, kNewHighlightColor, 6);
    if (!coloured) std::this_thread::sleep_for(200ms);
  }
  screenshot("highlights-story");
  EXPECT_TRUE(coloured) << clientErrors();

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
