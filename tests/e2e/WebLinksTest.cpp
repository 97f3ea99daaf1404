// Web pages from the game as a player meets them: a web link in the story, and a web address in
// plain text, open in the browser through the portal's redirect page; the server's "LaunchURL"
// opens a page of the portal and, with close, ends the client after its "quit".
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class WebLinks : public EndToEnd {
 protected:
  // The program against weblinks.scn with the story made of line, until it is ready; then a click
  // on the start of one of the story's last lines.
  void clickALineOfTheStory(const std::string& line, const Environment& environment = {}) {
    ASSERT_NO_FATAL_FAILURE(storyOf(line, environment));
    ASSERT_NO_FATAL_FAILURE(clickTheStory());
  }
  void storyOf(const std::string& line, const Environment& environment = {}) {
    const int port = startServer("weblinks.scn", {{"LINE", line}});
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)}, environment);
    ASSERT_TRUE(x.waitForWindow("Web Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  }
  void clickTheStory() {
    const auto r = whenSettled();
    ASSERT_TRUE(r.has_value()) << clientErrors();
    const ReportedWindow* story = r->window("FloatWin", "Story");
    ASSERT_NE(story, nullptr) << r->text();
    const ReportedWindow* text = nullptr;
    for (const ReportedWindow& w : r->entries())
      if (!w.object && w.type.find("TextAreaPanel") != std::string::npos && r->within(w, *story)) text = &w;
    ASSERT_NE(text, nullptr) << r->text();
    click(text->rect.x + 12, text->rect.bottom() - 40);
    screenshot("weblinks-" + std::to_string(client->pid()));
  }

  // The pipes the program holds now.
  int pipes() const {
    int count = 0;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(client->pid()) + "/fd", ec)) {
      const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
      if (target.starts_with("pipe:")) ++count;
    }
    return count;
  }
  // Waits until the program holds that many pipes; false when it does not come in time.
  bool pipesBackTo(int count, std::chrono::milliseconds patience) const {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (pipes() != count && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    return pipes() == count;
  }

  void quit() {
    auto r = report();
    ASSERT_TRUE(r.has_value()) << clientErrors();
    const ReportedWindow* line = r->window("MainInput");
    ASSERT_NE(line, nullptr);
    click(line->rect.x + 20, centreY(line->rect));
    type("quit\n");
  }
};

TEST_F(WebLinks, AWebLinkInTheStoryOpensInTheBrowserThroughThePortalsRedirectPage) {
  ASSERT_NO_FATAL_FAILURE(clickALineOfTheStory(
      "<a href=\"tides.example/today?port=salt mere\">The harbour office posts the tide table for today</a>"));
  EXPECT_EQ(waitForOpenedPages(),
            "http://127.0.0.1:9/bounce/redirect.asp?URL=https://tides.example/today?port=salt+mere\n");
  quit();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(WebLinks, AWebAddressInTheTextOpensInTheBrowserToo) {
  ASSERT_NO_FATAL_FAILURE(clickALineOfTheStory("http://charts.example/harbour/soundings/north/quay"));
  EXPECT_EQ(waitForOpenedPages(),
            "http://127.0.0.1:9/bounce/redirect.asp?URL=http://charts.example/harbour/soundings/north/quay\n");
  quit();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

// The desktop's opener ends with 4 when the browser it started failed (BROWSER=/bin/false), and
// is not there at all without xdg-utils: either way the player is told that the page did not open.
TEST_F(WebLinks, AWebLinkThatNoBrowserTakesIsReportedToThePlayer) {
  struct Case {
    const char* what;
    bool openerThere;
  };
  for (const Case c : {Case{"a browser that fails", true}, Case{"no opener", false}}) {
    SCOPED_TRACE(c.what);
    const std::string bin = folder() + "/bin-" + (c.openerThere ? "failing" : "none");
    std::filesystem::create_directories(bin);
    if (c.openerThere) {
      std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nexit 4\n";
      std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    }
    ASSERT_NO_FATAL_FAILURE(clickALineOfTheStory("http://charts.example/harbour/soundings", {{"PATH", bin}}));
    const auto box = x.waitForWindow("Error", kPatience);
    screenshot(std::string("weblinks-no-browser-") + (c.openerThere ? "failing" : "none"));
    ASSERT_TRUE(box.has_value()) << clientErrors();
    press("Escape");
    EXPECT_TRUE(nativeGone("Error"));
    quit();
    EXPECT_EQ(serverStatus(), 0) << serverErrors();
    expectEndedInOrder();
    client.reset();
  }
}

// The program listens to the opener of each page it opens for a while (what it says of its end); the
// pipe it listens on goes when the opener has ended, or when the program stops listening to an
// opener that does not end (the browser it started keeps it; this one waits for the test's word,
// or a minute and a half).
TEST_F(WebLinks, PagesOpenedLeaveNoPipeOnceTheirWatchEnds) {
  constexpr int kPages = 3;
  for (const bool ends : {true, false}) {
    SCOPED_TRACE(ends ? "an opener that ends" : "an opener that never ends");
    const std::string bin = folder() + (ends ? "/bin-ending" : "/bin-staying");
    const std::string release = folder() + "/release";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << folder() << "/opened.txt\"\n"
                                     << (ends ? ""
                                              : "i=0; while [ ! -e \"" + release +
                                                    "\" ] && [ $i -lt 900 ]; do /bin/sleep 0.1; i=$((i+1)); done\n");
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    std::filesystem::remove(folder() + "/opened.txt");
    std::filesystem::remove(release);
    ASSERT_NO_FATAL_FAILURE(storyOf("http://charts.example/harbour/soundings", {{"PATH", bin}}));
    const auto pagesOpened = [this] {
      const std::string pages = openedPages();
      return std::count(pages.begin(), pages.end(), '\n');
    };
    const int before = pipes();
    for (int page = 1; page <= kPages; ++page) {
      ASSERT_NO_FATAL_FAILURE(clickTheStory());
      const auto end = std::chrono::steady_clock::now() + kPatience;
      while (pagesOpened() < page && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(pagesOpened(), kPages) << openedPages();
    // Ten seconds of listening, at most, and then some.
    EXPECT_TRUE(pipesBackTo(before, kPatience)) << pipes() << " pipes, " << before << " before the pages";
    std::ofstream(release) << "done\n";
    quit();
    EXPECT_EQ(serverStatus(), 0) << serverErrors();
    expectEndedInOrder();
    client.reset();
  }
}

TEST_F(WebLinks, LaunchUrlOpensThePortalPageAndWithCloseEndsTheClientAfterItsQuit) {
  const int port = startServer("launchurl.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  EXPECT_EQ(waitForOpenedPages(), std::string(kPortal) + "news/today.html\n") << clientErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
