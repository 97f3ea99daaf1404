// Web pages from the game as a player meets them: a web link in the story, and a web address in
// plain text, open in the browser through the portal's redirect page; the server's "LaunchURL"
// opens a page of the portal and, with close, ends the client after its "quit".
#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class WebLinks : public EndToEnd {
 protected:
  // The program against weblinks.scn with the story made of line, until it is ready; then a click
  // on the start of one of the story's last lines.
  void clickALineOfTheStory(const std::string& line) {
    const int port = startServer("weblinks.scn", {{"LINE", line}});
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)});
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
