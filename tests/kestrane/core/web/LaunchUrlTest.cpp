// Opening web pages: through the portal's redirect page, and the server's "LaunchURL".
#include "kestrane/core/web/LaunchUrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/web/BrowserOpening.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane {
namespace {

// Ends in a slash, so the leading slash of a tag's src is dropped when the two are joined.
constexpr const char* kPortal = "http://127.0.0.1:8080/portal/";

class LaunchUrlTest : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so the old value is kept for the destructor. It
  // is copied into a string because setenv may invalidate the pointer getenv returned.
  LaunchUrlTest() {
    if (const char* old = std::getenv("KESTRANE_PORTAL_URL")) saved_ = old;
    ::setenv("KESTRANE_PORTAL_URL", kPortal, 1);
  }
  // A variable that was not set before is removed again, not left empty, since the two can be told
  // apart by getenv.
  ~LaunchUrlTest() override {
    if (saved_)
      ::setenv("KESTRANE_PORTAL_URL", saved_->c_str(), 1);
    else
      ::unsetenv("KESTRANE_PORTAL_URL");
  }

  // Sends the tag through the registry, as a command looked up by name. The ASSERT returns from
  // this helper only, so a test calling it would carry on after a missing handler.
  void launch(const std::vector<std::pair<std::string, std::string>>& attributes) {
    auto element = TeskDomNode::createElement("LaunchURL");
    for (const auto& [name, value] : attributes) element->setAttribute(name, value);
    ServerCommandHandler* handler = ServerCommandRegistry::find("LaunchURL");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->handle(element.get(), nullptr), nullptr);
  }

  test::ClientTestServices services;

 private:
  // Empty when the variable was not set at all.
  std::optional<std::string> saved_;
};

TEST_F(LaunchUrlTest, EveryAddressGoesThroughTheRedirectPageOnThePortalHost) {
  const std::string redirect = "http://127.0.0.1:8080/bounce/redirect.asp?URL=";
  const struct {
    const char* url;
    const char* encoded;
  } cases[] = {
      {"www.example.com/a b", "https://www.example.com/a+b"},
      {"HTTP://Example.com/x?y=1&z=%20", "HTTP://Example.com/x?y=1&z=%20"},
      {"hTtPs://a.example/p", "hTtPs://a.example/p"},
      {"https://a.example/#top", "https://a.example/%23top"},
      {"http://a.example/caf\xe9", "http://a.example/caf"},
      {"javascript:alert(1)", "https://javascript:alert%281%29"},
      {"", "https://"},
  };
  for (const auto& c : cases) EXPECT_EQ(redirectUrlFor(c.url), redirect + c.encoded) << c.url;

  EXPECT_TRUE(launchUrl("www.example.com"));
  EXPECT_EQ(services.webPages->opened, std::vector<std::string>{redirect + "https://www.example.com"});
}

TEST_F(LaunchUrlTest, TheTagOpensAPortalPageAndStaysWithoutClose) {
  // None of these values closes the program, not even a lower-case true; the test of closing uses
  // "True".
  for (const char* close : {"", "true", "yes"}) {
    launch({{"src", "/news/today.html"}, {"close", close}});
    EXPECT_TRUE(services.link->events.empty()) << close;
    EXPECT_TRUE(services.process->exitCodes().empty()) << close;
    // Without this the next tag would fall within the gap and open nothing. It also clears the way
    // for the launch after the loop.
    services.clock->advance(kLaunchUrlGapMillis);
  }
  // With no src the portal's own address is opened.
  launch({});
  EXPECT_EQ(services.webPages->opened, (std::vector<std::string>{std::string(kPortal) + "news/today.html",
                                                                 std::string(kPortal) + "news/today.html",
                                                                 std::string(kPortal) + "news/today.html", kPortal}));
}

TEST_F(LaunchUrlTest, TheServerOpensOnePagePerFewSecondsAndThePlayersLinksAreNotCounted) {
  // The clock stands still here, so only the first tag opens a page. The other 199 are dropped,
  // not queued: none of them turns up once the gap is over.
  for (int i = 0; i < 200; ++i) launch({{"src", "/page" + std::to_string(i) + ".html"}});
  EXPECT_EQ(services.webPages->opened, std::vector<std::string>{std::string(kPortal) + "page0.html"});
  services.webPages->opened.clear();
  // The player's own links open whenever they are clicked.
  EXPECT_TRUE(launchUrl("a.example"));
  EXPECT_TRUE(launchUrl("b.example"));
  EXPECT_EQ(services.webPages->opened.size(), 2u);
  services.webPages->opened.clear();

  // One millisecond short of the gap, counted from page0. The player's links opened in between
  // have not restarted it.
  services.clock->advance(kLaunchUrlGapMillis - 1);
  launch({{"src", "/early.html"}});
  // The gap is now exactly over, which is enough. The refused early.html did not restart it
  // either, or later.html would be refused as well.
  services.clock->advance(1);
  launch({{"src", "/later.html"}});
  // Dropped, because later.html has just begun a new gap at this same moment.
  launch({{"src", "/sooner.html"}});
  EXPECT_EQ(services.webPages->opened, std::vector<std::string>{std::string(kPortal) + "later.html"});
}

TEST_F(LaunchUrlTest, CloseWritesWhatWaitsThenSaysQuitAndEndsTheProcess) {
  launch({{"src", "/bye.html"}, {"close", "True"}});
  EXPECT_EQ(services.webPages->opened, std::vector<std::string>{std::string(kPortal) + "bye.html"});
  // The order matters: what is queued has to be sent before the quit, or it would be lost when the
  // process ends.
  EXPECT_EQ(services.link->events, (std::vector<std::string>{"send queued", "quit"}));
  // The test's process service records the exit code instead of ending the program, so the checks
  // can run.
  EXPECT_EQ(services.process->exitCodes(), std::vector<int>{0});
}

TEST_F(LaunchUrlTest, WhenNoBrowserCanBeStartedThePlayerIsToldWhichPageDidNotOpen) {
  services.webPages->fails = true;
  EXPECT_FALSE(launchUrl("www.example.com"));
  // The first tag of this test, so the gap does not hold it back; the launchUrl call above does
  // not count towards it.
  launch({{"src", "/news/today.html"}});
  ASSERT_EQ(services.boxes->shown().size(), 2u);
  for (const auto& box : services.boxes->shown()) {
    EXPECT_EQ(box.request.title, "Error");
    EXPECT_NE(box.request.text.find("No web browser could be started"), std::string::npos) << box.request.text;
    EXPECT_NE(box.request.text.find("xdg-open"), std::string::npos) << box.request.text;
  }
  // The second box comes from the tag and names the portal page itself, so the player can open it
  // by hand.
  EXPECT_NE(services.boxes->shown()[1].request.text.find(std::string(kPortal) + "news/today.html"), std::string::npos);
  // An address that is no web page is refused, not reported as a missing browser.
  services.boxes->clear();
  EXPECT_FALSE(openInBrowser("file:///etc/passwd"));
  EXPECT_TRUE(services.boxes->shown().empty());
  services.webPages->fails = false;
  EXPECT_TRUE(openInBrowser("https://a.example/"));
  EXPECT_TRUE(services.boxes->shown().empty());
  // Handed over, but no browser took it after all: the player is told too.
  services.webPages->noBrowserLater = true;
  // True means only that the address was handed over. The failure that follows reaches the player
  // through the box, not through the return value.
  EXPECT_TRUE(openInBrowser("https://b.example/"));
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_EQ(services.boxes->shown()[0].request.title, "Error");
  EXPECT_NE(services.boxes->shown()[0].request.text.find("No web browser could be started to show https://b.example/"),
            std::string::npos)
      << services.boxes->shown()[0].request.text;
}

}  // namespace
}  // namespace kestrane
