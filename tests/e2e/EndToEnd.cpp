/*
 * Plays a user at the keyboard and mouse of the real program, which runs on its own desktop
 * against a scripted game server and, where wanted, a Python web server as the portal. The
 * processes and the tests meet in one folder per test: the scenario, error output, opened pages
 * and window report lie there. Questions about windows go through report(), which signals the
 * program and reads its answer; the waiting helpers poll it, and the dialog helpers build on
 * those. The server starts before the program, whose switches carry its port, and places are worth
 * clicking once whenSettled() has returned a report.
 */
#include "e2e/EndToEnd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "kestrane/app/wx/WindowReport.h"

namespace kestrane::e2e {
namespace {

// An address on loopback; port 0 lets the system choose one.
sockaddr_in loopbackAddress(int port) {
  sockaddr_in address{};
  // The socket calls take address and port in network byte order, hence htonl and htons. The port
  // is cut to 16 bits, so callers must pass 0 to 65535.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Pollers such
// as waitForOpenedPages() rely on this: they read before the file exists.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string freshFolder() {
  // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable string;
  // it is returned after that change. An empty result means the folder could not be made, which
  // SetUp() turns into a failure.
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-e2e-XXXXXX").string();
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace

// Each member is built from the ones before it: the desktop needs the folder, x the desktop's
// display, player the display of x. C++ initialises members in the order of their declaration,
// whatever this list says, so the class must declare them in this order.
EndToEnd::EndToEnd(ScreenSize screen)
    : folder_(freshFolder()), desktop(folder_, screen), x(desktop.display()), player(x.display()) {
  for (const char* sub : {"/home", "/config", "/data", "/bin"}) std::filesystem::create_directories(folder_ + sub);
  const std::string opener = folder_ + "/bin/xdg-open";
  // A page opened through xdg-open becomes one more line of opened.txt, which openedPages() reads.
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is made executable.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << folder_ << "/opened.txt\"\n";
  ::chmod(opener.c_str(), 0755);
}

EndToEnd::~EndToEnd() {
  client.reset();
  portal.reset();
  server.reset();
  // The desktop goes after the members that hold its display open (declared after it).
  std::error_code ec;
  // After a failure the folder stays, with the error output and the last window report to look
  // into. The error code keeps a failed removal from throwing out of the destructor.
  if (!HasFailure()) std::filesystem::remove_all(folder_, ec);
}

// These checks stand here because ASSERT macros cannot be used in a constructor. A fatal failure
// in SetUp() makes GoogleTest skip the test's body; TearDown() still runs and returns at once, as
// no client has been started.
void EndToEnd::SetUp() {
  ASSERT_FALSE(folder_.empty());
  ASSERT_TRUE(desktop.ready()) << desktop.problem();
  ASSERT_TRUE(x.open()) << "cannot open the desktop's display " << desktop.display();
}

void EndToEnd::TearDown() { expectEndedInOrder(); }

void EndToEnd::expectEndedInOrder(std::chrono::milliseconds patience) {
  if (client == nullptr || !client->started()) return;
  client->terminate();
  // The wait comes before the error output is read: LeakSanitizer writes its findings as the
  // process exits. A missing status fails the comparison below too, since an empty optional never
  // equals one that holds 0.
  const std::optional<int> status = client->waitForExit(patience);
  const std::string errors = clientErrors();
  EXPECT_EQ(status, std::optional<int>(0)) << kNotInOrder << ": its status; it wrote:\n" << errors;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    // "Error:" counts at the start of a line, so the word inside a longer message passes. The
    // sanitizers put a process number or a source position before their words, so those are looked
    // for anywhere in the line. The first bad line ends the loop, as the message already quotes
    // the whole output.
    const bool bad = line.starts_with("Error:") || line.find("ERROR: AddressSanitizer") != std::string::npos ||
                     line.find("ERROR: LeakSanitizer") != std::string::npos ||
                     line.find("runtime error:") != std::string::npos;
    EXPECT_FALSE(bad) << kNotInOrder << ": it wrote \"" << line << "\"; all it wrote:\n" << errors;
    if (bad) break;
  }
}

// Returns the port the server says it listens on, or 0 when its first line does not come in time
// or reads otherwise. Callers must check for 0 before they build the program's switches from it.
int EndToEnd::startServer(const std::string& scenario, const std::vector<std::pair<std::string, std::string>>& fills,
                          int port) {
  // A bare name is one of the tests' scenarios; a path is from the source folder.
  const bool bare = scenario.find('/') == std::string::npos;
  // "dialogs.scn" is read from tests/e2e/scenarios, while "tools/game-server/demo/saltmere.scn"
  // has a slash and is read from the source folder itself.
  std::string text = readFile(std::string(KESTRANE_SOURCE_DIR) + (bare ? "/tests/e2e/scenarios/" : "/") + scenario);
  for (const auto& [key, value] : fills) {
    const std::string marker = "@" + key + "@";
    // The search goes on behind the inserted value, so a value that contains its own marker cannot
    // loop forever. An empty value simply takes the marker out. Markers brought in by one fill are
    // still replaced by a later one.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
      text.replace(at, marker.size(), value);
  }
  // The server plays a filled-in copy under the scenario's bare file name, so the source folder
  // stays unchanged.
  const std::string played = folder_ + "/" + std::filesystem::path(scenario).filename().string();
  std::ofstream(played, std::ios::binary) << text;
  ChildProcess::Options options;
  options.arguments = {"--once", "--port", std::to_string(port), played};
  options.errorFile = folder_ + "/server.err";
  server = std::make_unique<ChildProcess>(GAME_SERVER_PROGRAM, options);
  const auto line = server->readLine(kPatience);
  const std::string prefix = "listening on ";
  if (!line || line->rfind(prefix, 0) != 0) return 0;
  // From "listening on 40123" the number after the prefix gives 40123; atoi gives 0 where no
  // number follows, which callers read as a failure like any other.
  return std::atoi(line->c_str() + prefix.size());
}

// Binding to port 0 makes the system pick a port, and getsockname tells which. The socket is
// closed before returning, because the portal could not bind the port while it is held. 0 means
// that no port was found.
int EndToEnd::freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopbackAddress(0);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

std::string EndToEnd::startDemoPortal() { return startPortal("tools/game-server/demo/portal"); }

// Without a server there is no status, and the empty result fails a comparison with 0 just as a
// wrong status does.
std::optional<int> EndToEnd::serverStatus(std::chrono::milliseconds patience) {
  return server != nullptr ? server->waitForExit(patience) : std::nullopt;
}

std::string EndToEnd::serverErrors() const { return readFile(folder_ + "/server.err"); }

std::string EndToEnd::startPortal(const std::string& served) {
  const int port = freePort();
  ChildProcess::Options options;
  // A served folder that begins with a slash is taken as it is, another one from the source
  // folder. Python's http.server logs its requests to the error output, which is why portalLog()
  // reads portal.err and not portal.log.
  options.arguments = {"-m",
                       "http.server",
                       std::to_string(port),
                       "--bind",
                       "127.0.0.1",
                       "--directory",
                       served.rfind('/', 0) == 0 ? served : std::string(KESTRANE_SOURCE_DIR) + "/" + served};
  options.outputFile = folder_ + "/portal.log";
  options.errorFile = folder_ + "/portal.err";
  portal = std::make_unique<ChildProcess>("/usr/bin/python3", options);
  // The program fetches from the portal as soon as the server asks: on a loaded machine Python can
  // take longer to listen than the program takes to get there, and a refused fetch is not tried
  // again.
  const auto end = std::chrono::steady_clock::now() + kPatience;
  // The wait ends when a connection succeeds, when Python has exited or when patience runs out.
  // The address is returned in all three cases, so it alone does not prove that the portal
  // answers.
  while (!acceptsConnections(port) && portal->running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

bool EndToEnd::acceptsConnections(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopbackAddress(port);
  const bool accepted = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return accepted;
}

std::string EndToEnd::portalLog() const { return readFile(folder_ + "/portal.err"); }

ChildProcess& EndToEnd::startClient(const std::vector<std::string>& arguments, const Environment& environment,
                                    const std::string& program) {
  ChildProcess::Options options;
  options.arguments = arguments;
  const char* path = std::getenv("PATH");
  // Home, configuration and data lie in the test's folder, so a test can look there for what the
  // program kept. The test's bin folder precedes the inherited PATH, so its xdg-open is found
  // before the system's. The report path must be the one report() polls.
  options.environment = {{"HOME", folder_ + "/home"},
                         {"XDG_CONFIG_HOME", folder_ + "/config"},
                         {"XDG_DATA_HOME", folder_ + "/data"},
                         {"PATH", folder_ + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin")},
                         {"KESTRANE_PORTAL_URL", kPortal},
                         {"NO_AT_BRIDGE", "1"},
                         {"DISPLAY", desktop.display()},
                         {"KESTRANE_WINDOW_REPORT", folder_ + "/windows.txt"},
                         {"KESTRANE_SPLASH_MILLIS", std::to_string(kSplashTime.count())}};
  // The caller's entries follow the defaults. The order matters where a test gives a name that is
  // already in the list, as the test without a browser does with PATH.
  options.environment.insert(options.environment.end(), environment.begin(), environment.end());
  options.outputFile = folder_ + "/client.out";
  options.errorFile = folder_ + "/client.err";
  client = std::make_unique<ChildProcess>(program, options);
  return *client;
}

std::string EndToEnd::clientErrors() const { return readFile(folder_ + "/client.err"); }

// Meant for failure messages: it asks for a fresh report, so it shows the windows as they are when
// the message is built, not as they were when the condition was last checked.
std::string EndToEnd::windowsNow() {
  const auto r = report();
  const auto active = x.activeWindow();
  return "\nactive window: " + (active ? x.titleOf(*active) : std::string("none")) + "\n" +
         (r ? r->text() : std::string("(no report)"));
}

std::string EndToEnd::switchesFor(int port) const {
  return "/GDEMO/H127.0.0.1/P" + std::to_string(port) + "/Ke2e-key-7";
}

std::string EndToEnd::fileText(const std::string& path) { return readFile(path); }

std::string EndToEnd::openedPages() const { return readFile(folder_ + "/opened.txt"); }

// The opener ends an address with a newline, so text without one at its end is still being
// written. Once a complete line is there the call returns at once, even if a further page is on
// its way; when patience runs out it returns whatever has arrived.
std::string EndToEnd::waitForOpenedPages(std::chrono::milliseconds patience) const {
  const auto end = std::chrono::steady_clock::now() + patience;
  std::string pages = openedPages();
  while ((pages.empty() || pages.back() != '\n') && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(20ms);
    pages = openedPages();
  }
  return pages;
}

// Gives no report when the program is not running, does not answer in time, or writes something
// that does not parse; the last also fails the test. Callers that poll can therefore go on after
// an empty result while the program runs.
std::optional<ReportedWindows> EndToEnd::report(std::chrono::milliseconds patience) {
  const std::string path = folder_ + "/windows.txt";
  if (client == nullptr || !client->running()) return std::nullopt;
  std::error_code ec;
  // The old report must go before the signal is sent. Otherwise the wait below would find it at
  // once and return places from before the request.
  std::filesystem::remove(path, ec);
  ::kill(client->pid(), WindowReport::signal());
  // The program renames a whole report into place: once the file is there, it is complete.
  const auto end = std::chrono::steady_clock::now() + patience;
  while (!std::filesystem::exists(path) && client->running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(10ms);
  if (!std::filesystem::exists(path)) return std::nullopt;
  std::string error;
  auto parsed = ReportedWindows::parse(readFile(path), &error);
  if (!parsed) ADD_FAILURE() << "the window report does not parse: " << error;
  return parsed;
}

std::optional<ReportedWindows> EndToEnd::reportWhen(const std::function<bool(const ReportedWindows&)>& condition,
                                                    std::chrono::milliseconds patience) {
  return reportEvery(kReportInterval, condition, patience);
}

// Returns the last report read even if the condition never held, so that callers can show it or
// judge it. Whoever needs the condition met must test it again on the result, as whenSettled() and
// goneNow() do.
std::optional<ReportedWindows> EndToEnd::reportEvery(std::chrono::milliseconds interval,
                                                     const std::function<bool(const ReportedWindows&)>& condition,
                                                     std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  std::optional<ReportedWindows> last;
  for (;;) {
    // A report comes before the look at the clock, so the condition is tried at least once however
    // short the patience. A missed report is tried again while the program runs; once it has
    // ended, nothing new can come and the wait stops.
    if (auto now = report()) {
      last = std::move(now);
      if (condition(*last)) return last;
    } else if (client == nullptr || !client->running()) {
      return last;
    }
    if (std::chrono::steady_clock::now() >= end) return last;
    std::this_thread::sleep_for(interval);
  }
}

std::optional<ReportedWindows> EndToEnd::steadyReport(const std::string& name, std::chrono::milliseconds patience) {
  // A hidden window counts as missing, so its place starts to count once it is shown.
  return steadyReport(
      [&](const ReportedWindows& r) {
        const ReportedWindow* window = r.window(name);
        return window != nullptr && window->shown ? window : nullptr;
      },
      patience);
}

std::optional<ReportedWindows> EndToEnd::steadyReport(
    const std::function<const ReportedWindow*(const ReportedWindows&)>& find, std::chrono::milliseconds patience) {
  std::optional<ScreenBox> last;
  int same = 0;
  // Needed because reportEvery() returns its last report on a timeout too, which by itself does
  // not tell whether the place had become steady.
  bool met = false;
  auto steady = [&](const ReportedWindows& r) {
    const ReportedWindow* window = find(r);
    if (window == nullptr) {
      last.reset();
      return false;
    }
    // Counts the repeats of one place: four equal boxes in a row give 0, 1, 2, 3 and end the wait,
    // while a box that differs sets the count back to 0. A window that vanishes clears the last
    // box, so its count starts anew.
    same = last && *last == window->rect ? same + 1 : 0;
    last = window->rect;
    // Three reports a tenth of a second or more apart.
    return met = same >= 3;
  };
  auto found = reportEvery(100ms, steady, patience);
  if (!met) return std::nullopt;
  return found;
}

// The splash has to go first, then the command line has to keep its place. In the other order the
// line could be found steady and still move before the first click.
std::optional<ReportedWindows> EndToEnd::whenSettled() {
  const auto gone = reportWhen(splashGone, kPatience);
  if (!gone || !splashGone(*gone)) return std::nullopt;
  return steadyReport("MainInput");
}

// Does nothing unless KESTRANE_SCREENSHOTS names a folder. The wait for the capture keeps the
// test's next click or key from changing the picture while it is taken.
void EndToEnd::screenshot(const std::string& name) {
  const char* folder = std::getenv("KESTRANE_SCREENSHOTS");
  if (folder == nullptr) return;
  ChildProcess::Options options;
  options.arguments = {std::string(folder) + "/" + name + ".png", desktop.display()};
  options.outputFile = "/dev/null";
  ChildProcess capture(SCREEN_CAPTURE_PROGRAM, options);
  capture.waitForExit(kPatience);
}

// The keyboard is mostly in a control inside the window, so the search climbs from the focus to
// its top-level window and compares that one's name.
bool EndToEnd::keyboardInWindow(const ReportedWindows& now, const std::string& window) {
  const ReportedWindow* focus = now.focus();
  const ReportedWindow* top = focus != nullptr ? now.topLevelOf(*focus) : nullptr;
  return top != nullptr && top->name == window && top->shown;
}

std::optional<ReportedWindows> EndToEnd::keyboardSoonIn(const std::string& window) {
  const auto has = [&](const ReportedWindows& now) { return keyboardInWindow(now, window); };
  auto r = reportWhen(has, kKeyboardPatience);
  return r && has(*r) ? r : std::nullopt;
}

namespace {

// Shown where the window manager keeps it: the places of what lies in it are the ones to click.
bool shownInPlace(const ReportedWindows& now, const ReportedWindow* window) {
  // Being shown is not enough: a window whose top-level window is not placed yet can still move,
  // and a click on its reported place would miss. Where the report names no top-level window,
  // there is no placing to wait for.
  if (window == nullptr || !window->shown) return false;
  const ReportedWindow* top = now.topLevelOf(*window);
  return top == nullptr || top->placed;
}

}  // namespace

std::optional<ReportedWindows> EndToEnd::whenShown(const std::string& window, const std::string& object) {
  const auto isShown = [&](const ReportedWindows& now) {
    const ReportedWindow* w = now.window(window);
    return shownInPlace(now, w) && now.object(object, w) != nullptr;
  };
  auto r = reportWhen(isShown, kPatience);
  if (!r || !isShown(*r)) return std::nullopt;
  // Prefers a later report in which the keyboard has arrived, but the keyboard is not required:
  // without it the report that showed the window is returned. Callers about to type need
  // keyboardIn() or keyboardSoonIn().
  if (auto withKeys = keyboardSoonIn(window)) return withKeys;
  return r;
}

void EndToEnd::clickObject(const ReportedWindows& r, const std::string& window, const std::string& object) {
  // An empty window name searches the whole report for the object. A failed ASSERT leaves this
  // method alone: the test is marked as failed, but the caller runs on.
  const ReportedWindow* w = window.empty() ? nullptr : r.window(window);
  ASSERT_TRUE(window.empty() || w != nullptr) << window << "\n" << r.text();
  const ReportedWindow* o = r.object(object, w);
  ASSERT_NE(o, nullptr) << object << "\n" << r.text();
  click(centreX(o->rect), centreY(o->rect));
}

std::optional<ReportedWindows> EndToEnd::clickUntilShown(const std::string& window, const std::string& object,
                                                         const std::string& opens, const std::string& in) {
  const auto isShown = [&](const ReportedWindows& now) {
    const ReportedWindow* w = now.window(opens);
    return shownInPlace(now, w) && now.object(in, w) != nullptr;
  };
  // Clicks again for as long as patience lasts, because a click can be lost under load. Each round
  // gives the window two seconds to appear before the next report decides whether another click is
  // due.
  const auto end = std::chrono::steady_clock::now() + kPatience;
  do {
    const auto r = report();
    if (!r) return std::nullopt;
    // A click taken late opened it after all: another would close what toggles.
    if (isShown(*r)) return r;
    clickObject(*r, window, object);
    const auto shown = reportWhen(isShown, 2000ms);
    if (shown && isShown(*shown)) {
      // The window may have gone again while the keyboard was awaited, so the later report is used
      // only if it still shows the window.
      if (auto withKeys = keyboardSoonIn(opens); withKeys && isShown(*withKeys)) return withKeys;
      return shown;
    }
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

// A window that is not there or not shown counts as gone, even before the first click. A missing
// object in a window that is still shown ends the attempt with false.
bool EndToEnd::clickUntilGone(const std::string& window, const std::string& object) {
  const auto isGone = [&](const ReportedWindows& now) {
    const ReportedWindow* w = now.window(window);
    return w == nullptr || !w->shown;
  };
  const auto end = std::chrono::steady_clock::now() + kPatience;
  do {
    const auto r = report();
    if (!r) return false;
    if (isGone(*r)) return true;
    const ReportedWindow* w = r->window(window);
    const ReportedWindow* o = r->object(object, w);
    if (o == nullptr) return false;
    // The title is noted before the click, as the window may be absent from later reports. A
    // window without a client box gets an empty title, which skips the wait for the frame below.
    const std::string title = w != nullptr && w->client ? w->label : std::string();
    click(centreX(o->rect), centreY(o->rect));
    const auto after = reportWhen(isGone, 2000ms);
    if (after && isGone(*after)) {
      // The window manager's frame of a top-level window goes a moment after the window, and
      // until then it takes the clicks meant for what lay under it: it has gone once the desktop
      // has made another window active.
      const auto letGo = std::chrono::steady_clock::now() + kSettle;
      for (auto active = x.activeWindow();
           !title.empty() && active && x.titleOf(*active) == title && std::chrono::steady_clock::now() < letGo;
           active = x.activeWindow())
        std::this_thread::sleep_for(20ms);
      return true;
    }
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool EndToEnd::menuOpen(std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  // The display is asked and not the program's report, so the wait needs no answer from the
  // program while its menu is up.
  while (!x.menuShown()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

bool EndToEnd::clickCommandLine() {
  // Where the line already kept its place for this program, one report shows it is still there.
  std::optional<ReportedWindows> r = report();
  const ReportedWindow* line = r ? r->window("MainInput") : nullptr;
  // The process number belongs to the remembered place: a second program started in the same test
  // may have its line elsewhere or still be moving it. When the place matches, one report replaces
  // the four or more that steadyReport() needs.
  const bool known = line != nullptr && line->shown && steadyLine_ && steadyLine_->first == client->pid() &&
                     steadyLine_->second == line->rect;
  if (!known) {
    r = steadyReport("MainInput");
    line = r ? r->window("MainInput") : nullptr;
    if (line == nullptr) return false;
    steadyLine_ = {client->pid(), line->rect};
  }
  click(line->rect.x + 20, centreY(line->rect));
  return true;
}

bool EndToEnd::colorSoon(const ScreenBox& box, unsigned long rgb, int tolerance, bool shown) {
  const auto end = std::chrono::steady_clock::now() + kSettle;
  // Works both ways: with shown true it waits for the colour to appear, with false for it to
  // vanish.
  while (x.showsColor(box, rgb, tolerance) != shown) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// Waits for the keyboard to return after the window has gone, because keys sent in between could
// be lost. The result speaks of the window alone: it is true even if the keyboard did not come
// back in time.
bool EndToEnd::gone(const std::string& window) {
  if (!goneNow(window)) return false;
  keyboardBack();
  return true;
}

bool EndToEnd::nativeGone(const std::string& title) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (x.findWindow(title) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
  return !x.findWindow(title);
}

void EndToEnd::keyboardBack() {
  reportWhen([](const ReportedWindows& now) { return now.appActive() && now.focus() != nullptr; });
}

bool EndToEnd::goneNow(const std::string& window) {
  const auto r = reportWhen(
      [&](const ReportedWindows& now) {
        const ReportedWindow* w = now.window(window);
        return w == nullptr || !w->shown;
      },
      kPatience);
  // No report at all, as from a program that has ended, does not count as the window being gone.
  if (!r) return false;
  const ReportedWindow* w = r->window(window);
  return w == nullptr || !w->shown;
}

// Two waits, each with the full patience: first the desktop must make the titled window active,
// then the program must report its own focus inside it. The first can hold before the second does.
bool EndToEnd::keyboardIn(const std::string& title, const std::string& window, std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const auto shown = x.findWindow(title);
    // The first test matters: with neither such a window nor an active one, two empty optionals
    // would compare equal and end the wait.
    if (shown && x.activeWindow() == shown) break;
    if (std::chrono::steady_clock::now() > end) {
      ADD_FAILURE() << "the desktop did not make the window titled \"" << title << "\" active" << windowsNow();
      return false;
    }
    std::this_thread::sleep_for(50ms);
  }
  // Any report at all is not enough: keys typed before the keyboard is there go elsewhere.
  const auto has = [&](const ReportedWindows& now) { return keyboardInWindow(now, window); };
  const auto r = reportWhen(has, patience);
  if (r && has(*r)) return true;
  ADD_FAILURE() << "the keyboard did not come to the window \"" << window << "\" titled \"" << title << "\""
                << windowsNow();
  return false;
}

bool EndToEnd::typeIntoField(const std::string& window, const std::string& object, const std::string& text) {
  // The native field the dialog lays over its skin object.
  const auto fieldIn = [&](const ReportedWindows& r) -> const ReportedWindow* {
    // The field is recognised by its place: a shown wxTextCtrl in the same window whose box
    // contains the object's centre, given as a box of no size. The pointer returned lies in the
    // report passed in, so that report must outlive it.
    const ReportedWindow* w = r.window(window);
    const ReportedWindow* o = w != nullptr && w->shown ? r.object(object, w) : nullptr;
    if (o == nullptr) return nullptr;
    for (const ReportedWindow& e : r.entries())
      if (!e.object && e.shown && e.className == "wxTextCtrl" &&
          e.rect.contains({centreX(o->rect), centreY(o->rect), 0, 0}) && r.within(e, *w))
        return &e;
    return nullptr;
  };
  std::string last = "(no field)";
  // Starts afresh up to three times when the focus or the text went wrong. A field that is missing
  // at the start of an attempt ends the loop, as there is nothing to click.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto r = report();
    const ReportedWindow* field = r ? fieldIn(*r) : nullptr;
    if (field == nullptr) break;
    if (!field->focus) {
      click(centreX(field->rect), centreY(field->rect));
      const auto focused = reportWhen([&](const ReportedWindows& now) {
        const ReportedWindow* f = fieldIn(now);
        return f != nullptr && f->focus;
      });
      const ReportedWindow* f = focused ? fieldIn(*focused) : nullptr;
      if (f == nullptr || !f->focus) {
        last = "the field did not take the keyboard";
        continue;
      }
    }
    // Typed over what the field holds.
    press("ctrl+a");
    type(text);
    // What has arrived is a beginning of the text while the program still takes the keys.
    const auto typed = reportWhen([&](const ReportedWindows& now) {
      const ReportedWindow* f = fieldIn(now);
      // For "quay" the wait goes on while the field holds nothing, "q" or "qu", and ends on
      // "quay". It also ends at once on "qy", which more keys cannot turn into the text, so the
      // next attempt need not wait for patience to run out.
      return f == nullptr || f->text == text || text.rfind(f->text, 0) != 0;
    });
    const ReportedWindow* f = typed ? fieldIn(*typed) : nullptr;
    if (f != nullptr && f->text == text) return true;
    last = f != nullptr ? "the field holds \"" + f->text + "\"" : "the field went";
  }
  ADD_FAILURE() << "the field over " << object << " of " << window << " did not come to hold \"" << text
                << "\": " << last << windowsNow();
  return false;
}

bool EndToEnd::openDialog(const DialogRoute& route, const std::string& mainTitle) {
  // A dialog behind a button is reached by opening the one it belongs to first, by the same
  // method; from leads back route by route to one that starts in the main window.
  if (route.way == DialogWay::Button) {
    if (route.from == nullptr || !openDialog(*route.from, mainTitle)) return false;
    if (!clickUntilShown(route.from->window, route.how, route.window, route.object)) return false;
    return route.title == nullptr || keyboardIn(route.title, route.window);
  }
  if (route.way == DialogWay::Tab) {
    if (route.from == nullptr || !openDialog(*route.from, mainTitle)) return false;
    // A tab changes the page within a window that is already open, so the sign of success is the
    // page's object being shown. The keyboard is not waited for again.
    const auto pageShown = [&](const ReportedWindows& now) {
      const ReportedWindow* page = now.object(route.object, now.window(route.window));
      return page != nullptr && page->shown;
    };
    const auto r = report();
    if (!r) return false;
    clickObject(*r, route.window, route.how);
    const auto shown = reportWhen(pageShown, kPatience);
    return shown && pageShown(*shown);
  }
  // The remaining routes start from the command line with the keyboard in the main window, so that
  // their keys and commands go there and not to a dialog left active before.
  if (!clickCommandLine() || !keyboardIn(mainTitle, "frame")) return false;
  switch (route.way) {
    case DialogWay::Keys:
      press(route.how);
      break;
    case DialogWay::Panel:
      if (!clickUntilShown("", "Options Button", "Options", "soundToggle")) return false;
      // A route without a button name ends at the options panel itself, which the line above has
      // opened.
      if (route.how != nullptr && !clickUntilShown("Options", route.how, route.window, route.object)) return false;
      break;
    case DialogWay::LineMenu:
    case DialogWay::StoryMenu:
      if (!lastMenuEntry(route.way == DialogWay::LineMenu ? "MainInput" : "TextAreaPanel", route.window, route.object))
        return false;
      break;
    case DialogWay::Command: {
      type(std::string(route.how) + "\n");
      const auto isShown = [&](const ReportedWindows& now) {
        const ReportedWindow* w = now.window(route.window, route.title);
        // The client box is required because the click below aims between the window's top edge
        // and the top of that box.
        return w != nullptr && w->shown && w->client.has_value();
      };
      const auto r = reportWhen(isShown, kPatience);
      if (!r || !isShown(*r)) return false;
      // A click on its caption makes it active. Under load the desktop may still be placing the
      // window as the click comes, and the click lands behind it: click again where it is now.
      auto now = r;
      for (int attempt = 0; attempt < 3 && now && isShown(*now); ++attempt) {
        const ReportedWindow* w = now->window(route.window, route.title);
        // Halfway between the frame's top and the client area's top lies the caption: with the
        // frame at 100 and the client area at 124 the click goes to 112, clear of the dialog's own
        // controls.
        click(centreX(w->rect), (w->rect.y + w->client->y) / 2);
        const auto end = std::chrono::steady_clock::now() + 2s;
        const auto active = [&] {
          const auto shown = x.findWindow(route.title);
          return shown && x.activeWindow() == shown;
        };
        while (!active() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
        if (active()) break;
        now = report();
      }
      return keyboardIn(route.title, route.window);
    }
    // Both ways have returned above; they are listed so that the switch names them.
    case DialogWay::Button:
    case DialogWay::Tab:
      break;
  }
  if (!whenShown(route.window, route.object).has_value()) return false;
  return route.title == nullptr || keyboardIn(route.title, route.window);
}

bool EndToEnd::lastMenuEntry(const std::string& of, const std::string& opens, const std::string& in) {
  const auto isShown = [&](const ReportedWindows& now) {
    const ReportedWindow* w = now.window(opens);
    return w != nullptr && w->shown && now.object(in, w) != nullptr;
  };
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto r = report();
    if (!r) return false;
    const ReportedWindow* target = nullptr;
    // The loop does not stop at a match, so the last fitting window in the report is the one
    // clicked. It may fit by its name or by a part of its type.
    for (const ReportedWindow& w : r->entries())
      if (!w.object && w.shown && (w.name == of || w.type.find(of) != std::string::npos)) target = &w;
    if (target == nullptr) return false;
    player.click(centreX(target->rect), centreY(target->rect), 3);
    if (!menuOpen()) continue;
    // Up in a menu just opened goes round to its last entry, and Return chooses it, so the test
    // needs neither the entry's text nor its place.
    press("Up");
    press("Return");
    const auto shown = reportWhen(isShown, 3000ms);
    if (shown && isShown(*shown)) return true;
    // A menu still open takes the next click.
    press("Escape");
  }
  return false;
}

// Opens the macro dialog by its keys and adds the bindings one at a time, waiting for the editor
// to go before the next. Any step that fails returns false and leaves open whatever is open then.
// With no bindings the dialog is just opened and accepted.
bool EndToEnd::bindMacros(const std::vector<std::pair<std::string, std::string>>& bindings) {
  press("ctrl+alt+m");
  if (!whenShown("Macros", "MacroAdd")) return false;
  for (const auto& [chord, action] : bindings) {
    const auto editor = clickUntilShown("Macros", "MacroAdd", "AddMacro", "AddMacroOkay");
    if (!editor) return false;
    // The capture box has the keyboard: the key is named, not typed.
    clickObject(*editor, "AddMacro", "InnerKeyEditBox");
    press(chord);
    clickObject(*editor, "AddMacro", "InnerEditBox");
    type(action);
    clickObject(*editor, "AddMacro", "AddMacroOkay");
    if (!gone("AddMacro")) return false;
  }
  // The places are read afresh, because the last report at hand was taken before the editor opened
  // or closed.
  const auto macros = report();
  if (!macros) return false;
  clickObject(*macros, "Macros", "MacroOkay");
  return gone("Macros");
}

}  // namespace kestrane::e2e
