// The window settings dialog and the tip of the day in the real program under the window manager,
// as a player meets them: the story window's "Settings..." opens the dialog and Okay applies the
// prompt style chosen; the demo world's tip of the day opens on arrival and closes, its web view
// keeping its own files inside the client's folders.
#include <stdlib.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class WindowSettings : public EndToEnd {};

TEST_F(WindowSettings, TheStorysSettingsOpensTheDialogAndOkayAppliesThePromptStyle) {
  const int port = startServer("windowsettings.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Settings Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  // The splash lies over the story until it goes.
  const auto r = whenSettled();
  ASSERT_TRUE(r.has_value()) << clientErrors();
  const ReportedWindow* story = r->window("FloatWin", "Story");
  ASSERT_NE(story, nullptr) << r->text();
  const ReportedWindow* text = nullptr;
  for (const ReportedWindow& w : r->entries())
    if (!w.object && w.type.find("TextAreaPanel") != std::string::npos && r->within(w, *story)) text = &w;
  ASSERT_NE(text, nullptr) << r->text();

  // "Settings..." is the last entry of the text window's menu.
  player.click(centreX(text->rect), centreY(text->rect), 3);
  std::this_thread::sleep_for(1000ms);
  press("Up");
  std::this_thread::sleep_for(300ms);
  press("Return");
  auto dialog = whenShown("WindowSettings", "WSOkay");
  ASSERT_TRUE(dialog.has_value()) << clientErrors();
  std::this_thread::sleep_for(500ms);
  screenshot("window-settings-dialog");
  clickObject(*dialog, "WindowSettings", "SimplePromptRadio");
  dialog = report();
  ASSERT_TRUE(dialog.has_value());
  clickObject(*dialog, "WindowSettings", "WSOkay");
  // The simple prompt is asked for with an empty command, which the server answers.
  ASSERT_TRUE(x.waitForWindow("Settings Applied", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(nativeGone("Window Settings")) << clientErrors();

  x.requestClose(*x.findWindow("Settings Applied"));
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

// The environments of the process's children whose name starts with prefix, one variable a line
// and a line end before the first.
std::vector<std::string> childEnvironments(pid_t parent, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold blanks, so it is read to its last ')'.
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid != parent || !line.substr(open + 1, close - open - 1).starts_with(prefix)) continue;
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    std::string variables = "\n";
    for (std::string variable; std::getline(environ, variable, '\0');) variables += variable + "\n";
    found.push_back(variables);
  }
  return found;
}

TEST_F(WindowSettings, TheDemoWorldsTipOfTheDayOpensOnArrivalAndCloses) {
  // The demo names its tip pages on the portal it is told of (the test's own, on loopback).
  ::setenv("DEMO_PORTAL_HOST", "127.0.0.1:9", 1);
  const int port = startServer("tools/game-server/demo/saltmere.scn");
  ::unsetenv("DEMO_PORTAL_HOST");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Saltmere Harbour", kPatience).has_value()) << serverErrors() << clientErrors();
  const auto tip = x.waitForWindow("Tip of the Day", kPatience);
  ASSERT_TRUE(tip.has_value()) << clientErrors();
  std::this_thread::sleep_for(1000ms);
  screenshot("tip-of-the-day");
  // The web view's processes keep their shader cache in the client's cache folder, and their
  // settings in memory (the test's desktop has no session runtime folder).
  const std::vector<std::string> webViewEnvironments = childEnvironments(client->pid(), "WebKit");
  ASSERT_FALSE(webViewEnvironments.empty()) << "the tip shows in a web view";
  for (const std::string& environment : webViewEnvironments) {
    EXPECT_NE(environment.find("\nMESA_SHADER_CACHE_DIR=" + folder() + "/home/.cache/kestrane/\n"), std::string::npos)
        << environment;
    EXPECT_NE(environment.find("\nGSETTINGS_BACKEND=memory\n"), std::string::npos) << environment;
  }
  x.requestClose(*tip);
  ASSERT_TRUE(nativeGone("Tip of the Day")) << clientErrors();
  x.requestClose(*x.findWindow("Saltmere Harbour"));
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
