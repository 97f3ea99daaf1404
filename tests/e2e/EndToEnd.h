#pragma once
// The real program against the scripted game server, both started as child processes on a
// desktop of the test's own: Xvfb with openbox managing it (support/Desktop.h). The player's keys
// and mouse come through XTest; the program reports its windows and keyboard focus on request
// (support/ReportedWindows.h). Each test gets a fresh home with its own XDG folders, a
// KESTRANE_PORTAL_URL, and an "xdg-open" first in PATH that only writes down what it was asked to
// open.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/support/ChildProcess.h"
#include "e2e/support/Desktop.h"
#include "e2e/support/Player.h"
#include "e2e/support/ReportedWindows.h"
#include "e2e/support/XWindows.h"
#include "support/kestrane/platform/SanitizerBuild.h"

namespace kestrane::e2e {

using namespace std::chrono_literals;

// Generous: the sanitizer builds start slowly, and CI has two cores.
inline constexpr auto kPatience = 30000ms;
// How long the layout may take to follow a change of the window's size or state.
inline constexpr auto kSettle = 5000ms;
// The start-up splash's time in the programs the tests start (the program's own is four seconds;
// the tests start it some eighty times).
inline constexpr auto kSplashTime = 500ms;
// How long a window just shown may take to get the keyboard from the window manager.
inline constexpr auto kKeyboardPatience = 1500ms;
// A bound on the program's speed, in a sanitizer build: it does the same work two to three times
// slower, and shares CI's two cores with the other tests' programs.
inline constexpr int kSanitizerSlowdown = testsupport::kSanitizerBuild ? 3 : 1;
// How often reportWhen asks the program for a report: a report costs it a few milliseconds.
inline constexpr auto kReportInterval = 25ms;

using Environment = std::vector<std::pair<std::string, std::string>>;

// How the player reaches a dialog: its keys on the command line, a button of the options panel
// (none: the panel itself), "Settings..." (the last entry) of the command line's or the story's
// menu, a button of another dialog, (Tab) the tab button of another dialog that shows the page
// holding `object` in that same window, or (Command) a command the game answers with the dialog,
// which comes up leaving the keyboard in the command line: the player clicks its title bar.
enum class DialogWay { Keys, Panel, LineMenu, StoryMenu, Button, Tab, Command };

struct DialogRoute {
  DialogWay way;
  const char* how;  // the keys, the panel's, the other dialog's or the tab's button, or the command
  const char* window;
  const char* object;                 // none: a plain window without a skin form of its own
  const char* title;                  // none: a pop-up of the main window, without a title of its own
  const DialogRoute* from = nullptr;  // the dialog whose button opens it
};

class EndToEnd : public ::testing::Test {
 protected:
  static constexpr const char* kPortal = "http://127.0.0.1:9/portal/";

  explicit EndToEnd(ScreenSize screen = {});
  ~EndToEnd() override;
  void SetUp() override;
  // Every test ends with the program ended in order (see expectEndedInOrder).
  void TearDown() override;

  // Ends the program (SIGTERM, as the desktop does) when it still runs, and checks that it ended
  // in order: status 0, and nothing on its error output that says otherwise (an "Error:" line, a
  // sanitizer's report). A test that must end the program another way resets `client` first.
  void expectEndedInOrder(std::chrono::milliseconds patience = kPatience);
  // Begins every failure of expectEndedInOrder: a crash or a report is never forgiven as flaky
  // (scripts/run-programs.sh looks for it).
  static constexpr const char* kNotInOrder = "the program did not end in order";

  // The game server playing tests/e2e/scenarios/name (or a path from the source folder, such as
  // the demo world's) once; its port, 0 when it did not start.
  // Each "@KEY@" of the scenario becomes its value first; port 0 takes a free one.
  int startServer(const std::string& scenario, const std::vector<std::pair<std::string, std::string>>& fills = {},
                  int port = 0);
  // A loopback port that nothing listens on now.
  static int freePort();
  // Whether something listens on the loopback port.
  static bool acceptsConnections(int port);
  // The demo world's portal folder (its map, pictures and tune) served on a free loopback port;
  // its address.
  std::string startDemoPortal();
  // The exit status of the game server (0: every expectation met), none when it still runs.
  std::optional<int> serverStatus(std::chrono::milliseconds patience = kPatience);
  std::string serverErrors() const;

  // A folder (a path from the source folder, or an absolute one) served over HTTP on a free
  // loopback port, as the game's portal, once it listens; its address, "http://127.0.0.1:PORT/".
  std::string startPortal(const std::string& served);
  // What the portal wrote: a line for each request.
  std::string portalLog() const;

  // The program (the built one unless another is named) with these arguments (and extra
  // environment) on the test's desktop.
  ChildProcess& startClient(const std::vector<std::string>& arguments, const Environment& environment = {},
                            const std::string& program = KESTRANE_PROGRAM);
  std::string clientErrors() const;
  // The program's report of its windows now and the desktop's active window, for failure messages.
  std::string windowsNow();
  // The switches for the game server's port, as the portal passes them (one argument).
  std::string switchesFor(int port) const;

  // What the stand-in xdg-open was asked to open, one address a line.
  std::string openedPages() const;
  // The same once a whole line is there (the program does not wait for the opener it starts).
  std::string waitForOpenedPages(std::chrono::milliseconds patience = kPatience) const;

  // The program's report of its windows now; none when it did not write one in time.
  std::optional<ReportedWindows> report(std::chrono::milliseconds patience = 10000ms);
  // Reports until one meets the condition; the last one read (which may not meet it), none when
  // the program wrote none.
  std::optional<ReportedWindows> reportWhen(const std::function<bool(const ReportedWindows&)>& condition,
                                            std::chrono::milliseconds patience = kSettle);

  // Reports every `interval` until one meets the condition, as reportWhen does.
  std::optional<ReportedWindows> reportEvery(std::chrono::milliseconds interval,
                                             const std::function<bool(const ReportedWindows&)>& condition,
                                             std::chrono::milliseconds patience = kSettle);

  // Reports until the window of that name is shown and has kept its place for a few reports in a
  // row (the program has finished placing it); none when that does not happen in time.
  std::optional<ReportedWindows> steadyReport(const std::string& name, std::chrono::milliseconds patience = kPatience);
  // The same for the window the function finds in each report (null: not there yet).
  std::optional<ReportedWindows> steadyReport(const std::function<const ReportedWindow*(const ReportedWindows&)>& find,
                                              std::chrono::milliseconds patience = kPatience);

  // Waits until the start-up splash has gone and the command line has kept its place for a few
  // reports (the main window has settled on the desktop); that report, none when it does not come.
  std::optional<ReportedWindows> whenSettled();

  // Whether the start-up splash, which lies over the main window for its first seconds, has gone.
  static bool splashGone(const ReportedWindows& r) {
    const ReportedWindow* splash = r.window("Splash");
    return splash == nullptr || !splash->shown;
  }
  // The report once the named top-level window shows with its skin object, or none.
  std::optional<ReportedWindows> whenShown(const std::string& window, const std::string& object);
  // Clicks the centre of a skin object of a window in the report (of any window when none is named).
  void clickObject(const ReportedWindows& r, const std::string& window, const std::string& object);
  // Clicks the object until the window `opens` shows with its object `in` (a click that comes
  // before a new window takes input is lost); the report then, or none.
  std::optional<ReportedWindows> clickUntilShown(const std::string& window, const std::string& object,
                                                 const std::string& opens, const std::string& in);
  // Clicks the object until its window has gone (a click that comes before a new window takes
  // input is lost); false when the window stays.
  bool clickUntilGone(const std::string& window, const std::string& object);
  // Waits until a pop-up menu shows, so that keys reach it; false when none opens in time.
  bool menuOpen(std::chrono::milliseconds patience = kSettle);
  // Clicks into the command line once the main window is in place, so that typing goes there;
  // false when the command line does not show.
  bool clickCommandLine();
  // Waits a little for the window of that name to have the keyboard, as a new window gets it from
  // the window manager a moment after it shows; the report that shows it has, none when it does
  // not come (some windows never take it).
  std::optional<ReportedWindows> keyboardSoonIn(const std::string& window);
  // Whether the keyboard is in a control of the shown window of that name.
  static bool keyboardInWindow(const ReportedWindows& now, const std::string& window);
  // Waits until no window of that name shows, and then a little for the desktop to hand the
  // keyboard to another of the program's windows, as a player sees before typing on.
  bool gone(const std::string& window);
  // Waits only until no window of that name shows.
  bool goneNow(const std::string& window);
  // Waits until no desktop window of that title is left; false when one stays.
  bool nativeGone(const std::string& title);
  // Waits a little for the keyboard to be in one of the program's windows again, as a player
  // sees before typing on after a window went.
  void keyboardBack();
  // Waits until the window manager has made the window of that title active and the program has
  // put the keyboard into its window of that name: a player sees where the caret or the selection
  // is before typing on. False, with the reason as a failure, when either does not come in time.
  bool keyboardIn(const std::string& title, const std::string& window, std::chrono::milliseconds patience = kPatience);
  // Types the text into the field that lies over the skin object of the shown window: gives it the
  // keyboard (a click), types, and checks in the program's report that the field holds exactly
  // the text, typing it again over what is there when it does not (keys a busy desktop lost or
  // doubled); false, with the reason as a failure, when the field never holds it.
  bool typeIntoField(const std::string& window, const std::string& object, const std::string& text);
  // Opens the dialog the player's way from the main window of that title; false when it does not
  // show (with the keyboard in it, when it has a title of its own).
  bool openDialog(const DialogRoute& route, const std::string& mainTitle);
  // Chooses the last entry of the menu of the shown window of that name (or type) until the
  // window `opens` shows with its object `in` (a menu that opens late loses the keys).
  bool lastMenuEntry(const std::string& of, const std::string& opens, const std::string& in);
  // Binds each key (a chord as press takes it) to its action in the macros dialog, which its own
  // key opens and its Okay closes; the keyboard must be the main window's. False when a step of
  // the dialogs does not come.
  bool bindMacros(const std::vector<std::pair<std::string, std::string>>& bindings);

  // Whether the colour (within tolerance) comes to show in the box, or with shown false goes from
  // it, waited for.
  bool colorSoon(const ScreenBox& box, unsigned long rgb, int tolerance, bool shown = true);
  // The default skin's colour of a link's text.
  static constexpr unsigned long kSkinLinkText = 0x6fc2c2;

  // The player's hands.
  void click(int x, int y) { player.click(x, y); }
  void type(const std::string& text) { player.type(text); }
  void press(const std::string& chord) { player.press(chord); }
  // Saves the screen to KESTRANE_SCREENSHOTS/name.png when that variable names a folder.
  void screenshot(const std::string& name);

  const std::string& folder() const { return folder_; }
  // The bytes of a file the program wrote; empty when there is none.
  static std::string fileText(const std::string& path);

 private:
  std::string folder_;  // first: the desktop keeps its files there
  // Where the command line last kept its place, and in which program.
  std::optional<std::pair<pid_t, ScreenBox>> steadyLine_;

 protected:
  Desktop desktop;
  XWindows x;
  Player player;
  std::unique_ptr<ChildProcess> server;
  std::unique_ptr<ChildProcess> portal;
  std::unique_ptr<ChildProcess> client;
};

// The centre of a box, for clicks.
inline int centreX(const ScreenBox& box) { return box.x + box.width / 2; }
inline int centreY(const ScreenBox& box) { return box.y + box.height / 2; }

}  // namespace kestrane::e2e
