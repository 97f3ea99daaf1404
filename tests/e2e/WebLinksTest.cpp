// Web pages from the game as a player meets them: a web link in the story, and a web address in
// plain text, open in the browser through the portal's redirect page; the server's "LaunchURL"
// opens a page of the portal and, with close, ends the client after its "quit".
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class WebLinks : public EndToEnd {
 protected:
  // The program against weblinks.scn with the story made of line, until it is ready; then a click
  // on the start of one of the story's last lines.
  void clickALineOfTheStory(const std::string& line, const Environment& environment = {}) {
    const int port = startServer("weblinks.scn", {{"LINE", line}});
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)}, environment);
    ASSERT_TRUE(x.waitForWindow("Web Ready", kPatience).has_value()) << serverErrors() << clientErrors();
    const auto r = whenSettled();
    ASSERT_TRUE(r.has_value()) << clientErrors();
    const ReportedWindow* story = r->window("FloatWin", "Story");
    ASSERT_NE(story, nullptr) << r->text();
    const ReportedWindow* text = nullptr;
    for (const ReportedWindow& w : r->entries())
      if (!w.object && w.type.find("TextAreaPanel") != std::string::npos && r->within(w, *story)) text = &w;
    ASSERT_NE(text, nullptr) << r->text();
    click(text->rect.x + 12, text->rect.bottom() - 40);
    screenshot("weblinks-" + std::to_string(port));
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
