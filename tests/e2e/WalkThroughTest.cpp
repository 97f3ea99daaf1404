// A player's walk through the client on a desktop with a window manager: the help note that the
// settings exchange brings, typing from the start, the layout following the window manager's
// maximize, restore and resize, the keyboard staying with the command line whatever the player
// clicks, the keypad walking with Num Lock on, and Ctrl-C copying from the story. The program
// reports its windows (support/ReportedWindows.h); the server checks what it received.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class WalkThrough : public EndToEnd {
 protected:
  using EndToEnd::EndToEnd;

  // The server and the program, until the main window has its title. lines: what the client must
  // send, in order, before "quit", each within timeoutMillis of the one before; story: the
  // scenario's block of story lines.
  void start(const std::vector<std::string>& lines, int timeoutMillis = 20000, const std::string& story = "story",
             const Environment& environment = {}) {
    std::string expected;
    for (const std::string& line : lines) expected += "expect <c>" + line + "\nshow prompt\n";
    const int port = startServer(
        "walkthrough.scn", {{"STORY", story}, {"TIMEOUT", std::to_string(timeoutMillis)}, {"EXPECTED", expected}});
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)}, environment);
    const auto window = x.waitForWindow("Walk Ready", kPatience);
    ASSERT_TRUE(window.has_value()) << serverErrors() << clientErrors();
    main = *window;
  }

  // Typed into the command line (clicked first, so a keyboard lost elsewhere does not hide what
  // the test is about), the session's last command; the server has had every line it expected,
  // and the program ends.
  void quit() {
    clickIntoCommandLine();
    type("quit\n");
    EXPECT_EQ(serverStatus(), 0) << serverErrors();
    // The game ends the session; the program then tells the player the connection went, and
    // the test's end closes it.
    EXPECT_TRUE(client->running()) << clientErrors();
  }

  // The report once the command line has kept its place, and a click into it.
  std::optional<ReportedWindows> clickIntoCommandLine() {
    auto windows = steadyReport("MainInput");
    if (!windows) return windows;
    const ReportedWindow* line = windows->window("MainInput");
    click(line->rect.x + 20, centreY(line->rect));
    return windows;
  }

  // What is wrong with the layout, as the report and the display show it now; empty when
  // nothing is: the bottom bar lies along the bottom of the main window's client area with the
  // command line over its place in the skin, and (unless only the command line is asked about)
  // the compass is shown and the story fills the float area between the panels from its top down.
  std::string layoutFaults(const ReportedWindows& r, bool commandLineOnly = false) {
    std::ostringstream faults;
    const ScreenBox client = x.box(main);
    const ReportedWindow* bar = r.window("BottomBar");
    const ReportedWindow* line = r.window("MainInput");
    const ReportedWindow* place = bar != nullptr ? r.object("PresetInputBox", bar) : nullptr;
    const ReportedWindow* compass = bar != nullptr ? r.object("Compass", bar) : nullptr;
    const ReportedWindow* area = r.window("FloatArea");
    const ReportedWindow* left = r.window("LeftPanel");
    const ReportedWindow* right = r.window("RightPanel");
    const ReportedWindow* story = r.window("FloatWin", "Story");
    if (bar == nullptr || line == nullptr || place == nullptr || compass == nullptr || area == nullptr ||
        story == nullptr)
      return "a window is missing from the report (BottomBar, MainInput, PresetInputBox, Compass, FloatArea or the "
             "Story frame)";
    if (!bar->shown || bar->rect.bottom() != client.bottom() || bar->rect.x != client.x ||
        bar->rect.width != client.width)
      faults << "the bottom bar (" << toString(bar->rect) << ") does not lie along the bottom of the client area ("
             << toString(client) << "); ";
    if (!line->shown || line->rect != place->rect)
      faults << "the command line (" << toString(line->rect) << ") is not over its place in the bottom bar ("
             << toString(place->rect) << "), whose bottom is " << client.bottom() - place->rect.bottom()
             << " px above the client area's; ";
    if (commandLineOnly) return faults.str();
    if (!compass->shown || !client.contains(compass->rect))
      faults << "the compass (" << toString(compass->rect) << ") is not shown in the client area; ";
    const int from = left != nullptr && left->shown ? left->rect.right() : area->rect.x;
    const int to = right != nullptr && right->shown ? right->rect.x : area->rect.right();
    const ScreenBox between{from, area->rect.y, to - from, area->rect.height};
    // A frame's own border may stand a pixel or two off the area's edges. The story's top stays
    // where its settings put it (the default leaves the room window a strip above it).
    constexpr int kSlack = 4;
    const ScreenBox& s = story->rect;
    if (!story->shown || s.x > between.x + kSlack || s.right() < between.right() - kSlack ||
        s.bottom() < between.bottom() - kSlack || s.y > between.y + between.height / 2)
      faults << "the story (" << toString(s) << ") does not fill the float area between the panels ("
             << toString(between) << ") below its top; ";
    return faults.str();
  }

  // The story's text area in the report, or null.
  static const ReportedWindow* storyText(const ReportedWindows& r) {
    const ReportedWindow* story = r.window("FloatWin", "Story");
    if (story == nullptr) return nullptr;
    const ReportedWindow* text = nullptr;
    for (const ReportedWindow& w : r.entries())
      if (!w.object && w.type.find("TextAreaPanel") != std::string::npos && r.within(w, *story)) text = &w;
    return text;
  }

  // Waits for the layout to settle after a change of the window; the faults that stay.
  std::string layoutFaultsAfter(const std::string& step) {
    std::string faults = "no window report";
    const auto last = reportWhen([&](const ReportedWindows& r) { return (faults = layoutFaults(r)).empty(); });
    screenshot("walk-" + step);
    return faults;
  }

  // A change of the main window asked of the window manager: a maximize or a restore, or a new box.
  struct Step {
    const char* name;
    std::optional<bool> maximize;
    ScreenBox box;
  };
  void request(const Step& step) {
    if (step.maximize)
      x.requestMaximize(main, *step.maximize);
    else
      x.requestMoveResize(main, step.box);
  }

  unsigned long main = 0;
};

TEST_F(WalkThrough, TheHelpNoteClosesWhenClickedAndThePlayerTypesOn) {
  ASSERT_NO_FATAL_FAILURE(start({"look"}));
  // The note comes some seconds after the settings exchange.
  const auto shown = reportWhen(
      [](const ReportedWindows& r) {
        const ReportedWindow* note = r.window("BalloonChatCommand");
        return note != nullptr && note->shown;
      },
      kPatience);
  ASSERT_TRUE(shown.has_value()) << clientErrors();
  const ReportedWindow* note = shown->window("BalloonChatCommand");
  ASSERT_TRUE(note != nullptr && note->shown) << "the help note never showed:\n" << shown->text();
  screenshot("walk-help-note");
  click(centreX(note->rect), centreY(note->rect));
  const auto gone = reportWhen([](const ReportedWindows& r) {
    const ReportedWindow* note = r.window("BalloonChatCommand");
    return note == nullptr || !note->shown;
  });
  ASSERT_TRUE(client->running()) << "the program ended when the help note was clicked, status "
                                 << client->waitForExit(0ms).value_or(-1) << "\n"
                                 << clientErrors();
  ASSERT_TRUE(gone.has_value());
  const ReportedWindow* after = gone->window("BalloonChatCommand");
  EXPECT_TRUE(after == nullptr || !after->shown) << "the help note stayed after the click";
  ASSERT_TRUE(clickIntoCommandLine().has_value());
  type("look\n");
  quit();
}

TEST_F(WalkThrough, TypingRightAfterTheStartReachesTheServerWithoutAClick) {
  ASSERT_NO_FATAL_FAILURE(start({"look"}, 15000));
  // The main window has its title and the desktop has made it the active window: the player types
  // at once, without touching the mouse. (Before the desktop activates it, keys go to no window of
  // the program.)
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (x.activeWindow() != main && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
  type("look\n");
  const auto after = report();
  const ReportedWindow* focus = after ? after->focus() : nullptr;
  screenshot("walk-typed-at-start");
  clickIntoCommandLine();
  type("quit\n");
  EXPECT_EQ(serverStatus(), 0) << serverErrors() << "the keyboard focus was then on "
                               << (focus != nullptr ? focus->name + " (" + focus->type + ")"
                                                    : std::string("none of the program's windows"))
                               << ", the program " << (after && after->appActive() ? "active" : "not active");
}

TEST_F(WalkThrough, TheLayoutFollowsTheWindowManagersMaximizeRestoreAndResize) {
  ASSERT_NO_FATAL_FAILURE(start({}, 120000));
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  const ScreenBox work = x.workArea();
  const Step steps[] = {
      {"maximized", true, {}},
      {"restored", false, {}},
      {"resized-1200x800", std::nullopt, {work.x + 100, work.y + 60, 1200, 800}},
      {"resized-900x640", std::nullopt, {work.x + 40, work.y + 30, 900, 640}},
      {"maximized-again", true, {}},
  };
  for (const Step& step : steps) {
    request(step);
    EXPECT_EQ(layoutFaultsAfter(step.name), "")
        << "after the window was " << step.name << ", its client area " << toString(x.box(main));
  }
  quit();
}

TEST_F(WalkThrough, RestoredFromMaximizedTheWindowFitsTheWorkArea) {
  ASSERT_NO_FATAL_FAILURE(start({}, 60000));
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  x.requestMaximize(main, true);
  ASSERT_TRUE(reportWhen([&](const ReportedWindows&) { return x.maximized(main); }).has_value());
  x.requestMaximize(main, false);
  const ScreenBox work = x.workArea();
  const auto restored = reportWhen([&](const ReportedWindows& r) {
    const ReportedWindow* top = r.window("frame");
    return !x.maximized(main) && top != nullptr && top->client && work.contains(x.box(main));
  });
  screenshot("walk-restored");
  EXPECT_FALSE(x.maximized(main));
  EXPECT_TRUE(work.contains(x.box(main)))
      << "restored, the client area " << toString(x.box(main)) << " does not fit the work area " << toString(work);
  quit();
}

// The story at its end stays at its end whatever size the window takes: maximized, made small and
// maximized again, its newest line (the prompt) shows at the bottom of its place.
TEST_F(WalkThrough, TheStorysNewestLineStaysInViewThroughMaximizeResizeAndMaximize) {
  ASSERT_NO_FATAL_FAILURE(start({}, 120000, "story-long"));
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  // What is wrong with the story's end; empty when the text the story shows ends with the prompt
  // and its text area lies inside the frame's place for it.
  const auto endFaults = [](const ReportedWindows& r) -> std::string {
    const ReportedWindow* story = r.window("FloatWin", "Story");
    const ReportedWindow* place = story != nullptr ? r.object("NewClient", story) : nullptr;
    const ReportedWindow* text = storyText(r);
    if (place == nullptr || text == nullptr) return "the story's frame or text is missing";
    std::string faults;
    const std::string& shown = text->text;
    const std::string last = shown.substr(shown.rfind('\n') + 1);
    if (last != ">") faults += "the story's last line in view is \"" + last + "\", not the prompt; ";
    if (!place->rect.contains(text->rect))
      faults += "its text (" + toString(text->rect) + ") reaches out of its place (" + toString(place->rect) + "); ";
    return faults;
  };
  const ScreenBox work = x.workArea();
  const Step steps[] = {
      {"maximized", true, {}},
      {"restored", false, {}},
      {"900x560", std::nullopt, {work.x + 40, work.y + 30, 900, 560}},
      {"maximized-again", true, {}},
  };
  for (const Step& step : steps) {
    request(step);
    std::string faults = "no window report";
    reportWhen(
        [&](const ReportedWindows& r) {
          // The program puts its restored window back where it was, which may come after the
          // request: it is asked again until it holds.
          if (!step.maximize && x.box(main).width != step.box.width) {
            x.requestMoveResize(main, step.box);
            faults = "the window is not yet " + std::string(step.name);
            return false;
          }
          if (step.maximize && x.maximized(main) != *step.maximize) {
            faults = "the window is not yet " + std::string(step.name);
            return false;
          }
          return (faults = layoutFaults(r) + endFaults(r)).empty();
        },
        kPatience);
    screenshot("walk-story-end-" + std::string(step.name));
    EXPECT_EQ(faults, "") << "the window " << step.name << ", its client area " << toString(x.box(main));
  }
  quit();
}

TEST_F(WalkThrough, KeypadEightWalksNorthWithNumLockOn) {
  ASSERT_NO_FATAL_FAILURE(start({"n"}));
  ASSERT_TRUE(clickIntoCommandLine().has_value()) << clientErrors();
  player.setNumLock(true);
  ASSERT_TRUE(player.numLock());
  press("KP_8");
  player.setNumLock(false);
  quit();
}

// A hand's drag across the story, or a quick flick: the selection ends where the button came up,
// whatever moves the program saw before.
class Selecting : public WalkThrough, public ::testing::WithParamInterface<bool> {};

TEST_P(Selecting, CtrlCCopiesWhatIsSelectedInTheStory) {
  ASSERT_NO_FATAL_FAILURE(start({}));
  const auto windows = steadyReport("MainInput");
  ASSERT_TRUE(windows.has_value()) << clientErrors();
  const ReportedWindow* text = storyText(*windows);
  ASSERT_TRUE(text != nullptr && text->shown && text->rect.width > 100 && text->rect.height > 40)
      << "the story's text is not there to select from: "
      << (text != nullptr ? toString(text->rect) : std::string("no text window"));
  // Across the whole story shown, from its top left to its bottom right.
  const int fromX = text->rect.x + 4, fromY = text->rect.y + 4;
  const int toX = text->rect.right() - 8, toY = text->rect.bottom() - 8;
  if (GetParam())
    player.flick(fromX, fromY, toX, toY);
  else
    player.drag(fromX, fromY, toX, toY);
  const auto selected = x.selectionText("PRIMARY");
  press("ctrl+c");
  const auto copied = x.selectionText("CLIPBOARD");
  screenshot(GetParam() ? "walk-selection-flicked" : "walk-selection");
  // The story shows from its first line on: the selection holds it all, to the last line.
  for (const char* part : {"Welcome to the test harbour.", "littered with weed"}) {
    EXPECT_TRUE(selected && selected->find(part) != std::string::npos)
        << "the selection does not hold \"" << part << "\": " << selected.value_or("(no selection owner)");
  }
  ASSERT_TRUE(copied.has_value()) << "nothing owns the clipboard after Ctrl-C";
  EXPECT_NE(copied->find("littered with weed"), std::string::npos) << "the clipboard holds: " << *copied;
  quit();
}

INSTANTIATE_TEST_SUITE_P(Story, Selecting, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "AQuickFlick" : "AHandsDrag";
});

TEST_F(WalkThrough, PageUpScrollsTheStoryClickedInAfterAnotherWindowsTitle) {
  ASSERT_NO_FATAL_FAILURE(start({}, 20000, "story-under-room"));
  const auto windows = steadyReport("MainInput");
  ASSERT_TRUE(windows.has_value()) << clientErrors();
  const ReportedWindow* room = windows->window("FloatWin", "Room");
  ASSERT_TRUE(room != nullptr && room->shown) << windows->text();
  const ReportedWindow* roomTitle = windows->object("Title", room);
  const ReportedWindow* text = storyText(*windows);
  ASSERT_TRUE(roomTitle != nullptr && text != nullptr) << windows->text();
  // The room's title clicked makes it the window the player works in; then a click in the
  // story's text makes the story that window.
  click(centreX(roomTitle->rect), centreY(roomTitle->rect));
  click(centreX(text->rect), centreY(text->rect));
  // The story's upper half: the command line's help note may come up over its lower left.
  const ScreenBox upper{text->rect.x, text->rect.y, text->rect.width, text->rect.height / 2};
  const auto before = x.digest(upper);
  ASSERT_TRUE(before.has_value());
  press("Prior");
  const auto end = std::chrono::steady_clock::now() + kSettle;
  while (x.digest(upper) == before && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
  screenshot("walk-page-up");
  EXPECT_NE(x.digest(upper), before) << "Page Up did not scroll the story clicked in last";
  quit();
}

// The main window as it first settles, at the desktop's scale and at twice it (GDK_SCALE=2 on a
// screen twice as large): the command line sits at the bottom of the window.
class Scaled : public WalkThrough, public ::testing::WithParamInterface<int> {
 protected:
  Scaled() : WalkThrough(ScreenSize{1600 * GetParam(), 1000 * GetParam()}) {}
};

TEST_P(Scaled, TheCommandLineSitsAtTheBottomOfTheMainWindow) {
  const int scale = GetParam();
  ASSERT_NO_FATAL_FAILURE(start({}, 60000, "story", {{"GDK_SCALE", std::to_string(scale)}}));
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  std::string faults = "no window report";
  const auto settled = reportWhen([&](const ReportedWindows& r) { return (faults = layoutFaults(r, true)).empty(); });
  screenshot("walk-scale-" + std::to_string(scale));
  ASSERT_TRUE(settled.has_value());
  EXPECT_EQ(settled->scale(), scale);
  EXPECT_EQ(faults, "") << "at scale " << scale << ", the client area " << toString(x.box(main));
  quit();
}

INSTANTIATE_TEST_SUITE_P(AtScale, Scaled, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "x" + std::to_string(info.param); });

// After a click on each kind of control, the next word typed reaches the server whole.
struct Control {
  Control(const char* name, std::vector<std::string> clickSends = {}, std::string afterClick = {},
          std::string story = "story")
      : name(name), clickSends(std::move(clickSends)), afterClick(std::move(afterClick)), story(std::move(story)) {}

  const char* name;
  std::vector<std::string> clickSends;  // what the click itself sends
  std::string afterClick;               // a key the player presses to close what the click opened
  std::string story;                    // the scenario's story block
  // The window the click opens, with an object of it: the key that closes it waits for it (on a
  // busy machine it comes late, and a key pressed before it went to the main window instead).
  std::string opens;
  std::string opensWith;
  // Or the desktop box of that title it brings up, or the menu it drops.
  std::string box;
  bool menu = false;
};

void PrintTo(const Control& control, std::ostream* out) { *out << control.name; }

// The chat/command switch asks first, in a box that Escape answers.
Control chatSwitch() {
  Control control("chat/command switch", {}, "Escape");
  control.box = "Confirm Chat Mode";
  return control;
}

// The macro set box drops its menu, which Escape closes.
Control macroSetBox() {
  Control control("macro set box", {}, "Escape");
  control.menu = true;
  return control;
}

// The Options button drops the options panel, which Escape closes.
Control options() {
  Control control("Options", {}, "Escape");
  control.opens = "Options";
  control.opensWith = "soundToggle";
  return control;
}

class KeysAfterAClick : public WalkThrough, public ::testing::WithParamInterface<Control> {
 protected:
  // Where the player clicks on the control; none when the report does not show it.
  std::optional<std::pair<int, int>> where(const ReportedWindows& r, const std::string& name) {
    const ReportedWindow* story = r.window("FloatWin", "Story");
    auto inStory = [&](const char* type, const char* windowName) -> const ReportedWindow* {
      if (story == nullptr) return nullptr;
      for (const ReportedWindow& w : r.entries())
        if (!w.object && w.shown && r.within(w, *story) &&
            (type != nullptr ? w.type.find(type) != std::string::npos : w.name == windowName))
          return &w;
      return nullptr;
    };
    const ReportedWindow* target = nullptr;
    int dx = -1;  // -1: the centre
    if (name == "story text" || name == "story link") {
      target = inStory("TextAreaPanel", nullptr);
      dx = 12;  // a line's start: a link there when the story is made of links
    } else if (name == "story scroll bar") {
      target = inStory(nullptr, "VScrollBar");
    } else if (name == "compass") {
      target = r.object("ExitN");
    } else if (name == "chat/command switch") {
      target = r.object("CommandInputMode");
    } else if (name == "Options") {
      target = r.object("Options Button");
    } else if (name == "macro set box") {
      target = r.object("MacrosDropDownBox");
    } else if (name == "left panel toggle") {
      target = r.object("LeftPanelToggle");
    } else if (name == "right panel toggle") {
      target = r.object("RightPanelToggle");
    }
    if (target == nullptr || !target->shown || target->rect.width <= 0 || target->rect.height <= 0) return std::nullopt;
    return std::make_pair(dx >= 0 ? target->rect.x + std::min(dx, target->rect.width / 2) : centreX(target->rect),
                          centreY(target->rect));
  }
};

TEST_P(KeysAfterAClick, TheNextWordTypedReachesTheServerWhole) {
  const Control& control = GetParam();
  std::vector<std::string> lines = control.clickSends;
  lines.push_back("harbour");
  ASSERT_NO_FATAL_FAILURE(start(lines, 20000, control.story));
  // The player first types as usual, so the keyboard is known to work before the click.
  const auto windows = clickIntoCommandLine();
  ASSERT_TRUE(windows.has_value()) << clientErrors();
  const auto point = where(*windows, control.name);
  ASSERT_TRUE(point.has_value()) << "the " << control.name << " is not shown:\n" << windows->text();
  click(point->first, point->second);
  if (!control.opens.empty()) {
    ASSERT_TRUE(whenShown(control.opens, control.opensWith).has_value()) << clientErrors();
  }
  if (!control.box.empty()) {
    ASSERT_TRUE(x.waitForWindow(control.box, kPatience).has_value()) << clientErrors();
  }
  if (control.menu) {
    ASSERT_TRUE(menuOpen()) << clientErrors();
  }
  if (!control.afterClick.empty()) press(control.afterClick);
  if (!control.opens.empty()) {
    ASSERT_TRUE(gone(control.opens)) << clientErrors();
  }
  if (!control.box.empty() || control.menu) {
    // What the click brought up has gone, and the keyboard is back in the main window.
    if (control.menu) {
      const auto end = std::chrono::steady_clock::now() + kPatience;
      while (x.menuShown() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    } else {
      nativeGone(control.box);
    }
    keyboardBack();
  }
  const auto after = report();
  const ReportedWindow* focus = after ? after->focus() : nullptr;
  type("harbour\n");
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  screenshot("walk-click-" + test.substr(test.rfind('/') + 1));
  clickIntoCommandLine();
  type("quit\n");
  EXPECT_EQ(serverStatus(), 0) << serverErrors() << "after the click on the " << control.name
                               << ", the keyboard focus was on "
                               << (focus != nullptr ? focus->name + " (" + focus->type + ")"
                                                    : std::string("none of the program's windows"));
  EXPECT_TRUE(client->running()) << clientErrors();
}

INSTANTIATE_TEST_SUITE_P(Controls, KeysAfterAClick,
                         ::testing::Values(Control("story text"), Control("story link", {"look"}, {}, "links"),
                                           Control("story scroll bar"), Control("compass", {"N"}), chatSwitch(),
                                           options(), macroSetBox(), Control("left panel toggle"),
                                           Control("right panel toggle")),
                         [](const ::testing::TestParamInfo<Control>& info) {
                           std::string name;
                           bool upper = true;
                           for (char c : std::string(info.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
                               upper = true;
                               continue;
                             }
                             name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
                             upper = false;
                           }
                           return name;
                         });

}  // namespace
}  // namespace kestrane::e2e
