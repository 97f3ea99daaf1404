// The tip of the day from the server's "tipInfo" through its checks to the faked dialog: the
// pages it shows, "Next Tip", and "Show tips at startup" in the settings store.
#include "kestrane/dialogs/tipoftheday/TipOfTheDay.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "support/kestrane/automation/input/InputFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// The dialog as the player sees it: its size, the pages asked for, whether it is open.
class FakeTipWindows : public TipWindows {
 public:
  skin::WindowId openDialog(int width, int height, TipDialogEvents* opened) override {
    sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
    if (!open) ++dialogsMade;
    open = true;
    events = opened;
    return 900;
  }
  void showPage(const std::string& url) override { pages.push_back(url); }
  void closeDialog() override { open = false; }

  // The player's "Close" with the check box as it stands.
  void close(bool showAtStartup) {
    open = false;
    events->onClosed(showAtStartup);
  }

  bool open = false;
  int dialogsMade = 0;
  TipDialogEvents* events = nullptr;
  Lines sizes;
  Lines pages;
};

class TipOfTheDayTest : public InputFixture {
 protected:
  TipOfTheDayTest() : windowsInstallation_(windows) {
    ::setenv("KESTRANE_PORTAL_URL", "http://127.0.0.1:4936/", 1);
    sent();
  }
  ~TipOfTheDayTest() override {
    TipOfTheDay::destroyInstance();
    ::unsetenv("KESTRANE_PORTAL_URL");
  }

  // One server line of tags, each handed to its handler as the game link does.
  void serverLine(const std::string& markup) {
    auto root = TeskDomNode::createElement("line");
    ASSERT_EQ(root->parse(markup), "") << markup;
    for (TeskDomNode* tag = root->firstChild(); tag != nullptr;) {
      TeskDomNode* next = tag->nextSibling();
      ServerCommandHandler* handler = ServerCommandRegistry::find(tag->getName());
      ASSERT_NE(handler, nullptr) << tag->getName();
      handler->handle(tag, root.get());
      tag = next;
    }
  }
  void next() { windows->events->onNextTip(); }
  std::string tod() { return Settings::instance()->findEntry("options", "tod")->getAttribute("checked"); }

  std::shared_ptr<FakeTipWindows> windows = std::make_shared<FakeTipWindows>();

 private:
  TipWindowsInstallation windowsInstallation_;
};

constexpr const char* kTips = "<tipInfo max='3'>tips.kestrane.example/tod/tip<num/>.htm</tipInfo>";

TEST_F(TipOfTheDayTest, TheSeriesStartsAtOneAndNextTipWrapsAfterTheLast) {
  serverLine(kTips);
  ASSERT_TRUE(windows->open);
  EXPECT_EQ(windows->sizes, Lines{"400x300"});
  next();
  next();
  next();
  EXPECT_EQ(windows->pages,
            (Lines{"http://tips.kestrane.example/tod/tip1.htm", "http://tips.kestrane.example/tod/tip2.htm",
                   "http://tips.kestrane.example/tod/tip3.htm", "http://tips.kestrane.example/tod/tip1.htm"}));
  EXPECT_EQ(sent(), Lines{});

  // A second "tipInfo" while open restarts the series in the same dialog, at its size.
  windows->pages.clear();
  serverLine("<tipInfo max='2' width='520' height='380'>127.0.0.1:4936/tips/<num/>/page.htm</tipInfo>");
  EXPECT_EQ(windows->dialogsMade, 1);
  EXPECT_EQ(windows->sizes.back(), "520x380");
  next();
  next();
  EXPECT_EQ(windows->pages, (Lines{"http://127.0.0.1:4936/tips/1/page.htm", "http://127.0.0.1:4936/tips/2/page.htm",
                                   "http://127.0.0.1:4936/tips/1/page.htm"}));

  // Sizes no screen holds are brought into bounds.
  serverLine("<tipInfo max='2' width='-5' height='99999'>127.0.0.1/tips/<num/>.htm</tipInfo>");
  EXPECT_EQ(windows->sizes.back(), "100x3000");
}

TEST_F(TipOfTheDayTest, AnAddressOffTheGamesDomainsOrMalformedIsReportedAndOpensNothing) {
  struct Case {
    const char* markup;
    const char* report;
  };
  for (const Case& c : {
           Case{"<tipInfo max='3'>evilkestrane.example/tip<num/>.htm</tipInfo>", "_error tip of the day not from"},
           Case{"<tipInfo max='3'>kestrane.example.evil.net/tip<num/>.htm</tipInfo>", "_error tip of the day not from"},
           Case{"<tipInfo max='3'>evil.net?.kestrane.example/tip<num/>.htm</tipInfo>",
                "_error tip of the day not from"},
           Case{"<tipInfo max='3'>evil.net@kestrane.example/tip<num/>.htm</tipInfo>", "_error tip of the day not from"},
           Case{"<tipInfo max='3'>kestrane.example<num/>.evil.net/tip</tipInfo>", "_error tip of the day not from"},
           Case{"<tipInfo max='3'>kestrane.example<num/></tipInfo>", "_error no slash found in"},
           Case{"<tipInfo max='3' width='400' height='300'>127.0.0.1:4936/bounce/redirect.asp?URL=http%3A%2F%2F"
                "other.host%2Fpage<num/></tipInfo>",
                "_error tip of the day leads off"},
           Case{"<tipInfo max='3'>kestrane.example/tip<num/>.htm?next=//other.host/</tipInfo>",
                "_error tip of the day leads off"},
           Case{"<tipInfo max='3'>kestrane.example/tip.htm</tipInfo>", "_error missing <num/> in"},
           Case{"<tipInfo>kestrane.example/tip<num/>.htm</tipInfo>", "_error missing max in"},
       }) {
    SCOPED_TRACE(c.markup);
    serverLine(c.markup);
    const Lines reports = sent();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind(c.report, 0), 0u) << reports[0];
    EXPECT_FALSE(windows->open);
    EXPECT_EQ(windows->pages, Lines{});
    // An ordinary command between them, or the link would stop reporting after four.
    ServerInterface::instance().sendCommand("look", false, true);
    sent();
  }
  // The report names the two domains that are allowed.
  serverLine("<tipInfo max='3'>evil.net/tip<num/>.htm</tipInfo>");
  EXPECT_EQ(sent(), Lines{"_error tip of the day not from 127.0.0.1 or kestrane.example: "
                          "<tipInfo max='3'>evil.net/tip<num/>.htm</tipInfo>"});
}

TEST_F(TipOfTheDayTest, TheHostMatchesADomainWhollyOrAsASubDomain) {
  const std::vector<std::string> domains{"kestrane.example", "127.0.0.1"};
  EXPECT_TRUE(isTipHost("kestrane.example", domains));
  EXPECT_TRUE(isTipHost("Tips.Kestrane.Example", domains));
  EXPECT_TRUE(isTipHost("127.0.0.1:4936", domains));
  EXPECT_FALSE(isTipHost("evilkestrane.example", domains));
  EXPECT_FALSE(isTipHost("kestrane.example.evil", domains));
  EXPECT_FALSE(isTipHost(".kestrane.example", domains));
  EXPECT_FALSE(isTipHost("a.kestrane.example#", domains));
  EXPECT_FALSE(isTipHost("", domains));
}

// What the tip's web view may show or go to: the game's domains, never the portal's redirect page
// or an address that carries another one, however it is encoded.
TEST(TipPages, OnlyPagesOnTheGamesDomainsThatLeadNowhereElse) {
  const std::vector<std::string> domains{"kestrane.example", "127.0.0.1"};
  const struct {
    const char* address;
    bool page;
  } cases[] = {
      {"http://tips.kestrane.example/tod/tip1.htm", true},
      {"https://127.0.0.1:4936/tips/1/page.htm?lang=en#top", true},
      {"kestrane.example/tip1.htm", true},
      {"HTTPS://Kestrane.Example", true},
      {"http://kestrane.example/redirection-tips/1.htm", true},
      // Another host, or another scheme.
      {"http://other.host/page", false},
      {"http://evilkestrane.example/tip1.htm", false},
      {"http://other.host\\@kestrane.example/", false},
      {"ftp://kestrane.example/tip1.htm", false},
      {"javascript:alert(1)//kestrane.example/", false},
      {"file:///etc/passwd", false},
      // The portal's redirect page, however written.
      {"http://127.0.0.1:4936/bounce/redirect.asp?URL=http%3A%2F%2Fother.host%2Fpage", false},
      {"http://127.0.0.1:4936/bounce/redirect.asp", false},
      {"http://127.0.0.1:4936/Bounce/tip.htm", false},
      {"http://127.0.0.1:4936/tips/REDIRECT.php", false},
      {"http://127.0.0.1:4936/tips/%72edirect.asp", false},
      // Another address in the query, the fragment or the path.
      {"http://kestrane.example/tip.htm?to=http%253A%252F%252Fother.host", false},
      {"http://kestrane.example/tip.htm?to=%2F%2Fother.host", false},
      {"http://kestrane.example/tip.htm?to=%5C%5Cother.host", false},
      {"http://kestrane.example/tip.htm#https:other.host", false},
      {"http://kestrane.example/go/https://other.host/", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isTipPage(c.address, domains), c.page) << c.address;
    EXPECT_EQ(tipNavigationAllowed(c.address, domains), c.page) << c.address;
  }
  // The web view starts on a blank page, which is no tip page.
  EXPECT_TRUE(tipNavigationAllowed("about:blank", domains));
  EXPECT_FALSE(isTipPage("about:blank", domains));
  EXPECT_FALSE(tipNavigationAllowed("about:srcdoc", domains));
}

TEST_F(TipOfTheDayTest, ShowTipsAtStartupIsStoredOnCloseAndTipsOffOpenNothing) {
  EXPECT_EQ(tod(), "1");
  serverLine(kTips);
  windows->close(false);
  EXPECT_EQ(tod(), "0");
  windows->pages.clear();
  serverLine(kTips);
  EXPECT_FALSE(windows->open);
  EXPECT_EQ(windows->pages, Lines{});
  EXPECT_EQ(sent(), Lines{});

  // Without the entry tips are on, and closing stores nothing.
  TeskDomNode* options = Settings::instance()->findSection("options");
  TeskDomNode::detach(Settings::instance()->findEntry("options", "tod")).reset();
  serverLine(kTips);
  EXPECT_TRUE(windows->open);
  windows->close(true);
  EXPECT_EQ(options->findChildByAttribute("id", "tod"), nullptr);
}

}  // namespace
}  // namespace kestrane::test
