// The start-up and the shut-down of the client, in order, on faked windows.
#include <fstream>

#include "kestrane/app/AppSettingUser.h"
#include "kestrane/app/Splash.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "tests/kestrane/app/AppFixture.h"

namespace kestrane::test {
namespace {

using platform::BoxAnswer;

// The tests start a client through the fixture's start(), which takes a command line and tells
// whether the client came up. They then read the outcome from fakes: what the link was asked to
// send, how often the main form was placed or destroyed, which boxes and web pages appeared. The
// splash and the first placement hang on a fake clock that a test advances by hand. A test that
// starts the client several times calls freshRun() before each start, so that counts such as
// main.destroys belong to one case.
class ClientTest : public AppFixture {};

TEST_F(ClientTest, WithItsSwitchesTheClientConnectsAndSendsTheKeyThenTheIdentificationLine) {
  // A switch's value follows its letter directly: /H and /P become the "tcp:host:port" the link
  // opens, and /K becomes the first command sent.
  ASSERT_TRUE(start("/GDR/Hplay.example.net/P4901/Kabc123"));
  EXPECT_EQ(link->specs, (std::vector<std::string>{"tcp:play.example.net:4901"}));
  ASSERT_EQ(link->commands.size(), 2u);
  EXPECT_EQ(link->commands[0].text, "abc123");
  EXPECT_EQ(link->commands[1].text, "/FE:KESTRANE /VERSION:1.2.3.4 /P:WIN_UNKNOWN /XML");
  // Neither start-up line is echoed, unlike the "quit" sent at closing.
  for (const auto& command : link->commands) {
    EXPECT_FALSE(command.echo);
    EXPECT_TRUE(command.activity);
  }
  EXPECT_TRUE(main.shown);
  EXPECT_TRUE(services.boxes->shown().empty());
}

TEST_F(ClientTest, TheMainFormGivesTheMinimumSizeAndTheFloatAreaShowsTheVersion) {
  ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
  EXPECT_EQ(main.minimum.width, 880);
  EXPECT_EQ(main.minimum.height, 560);
  ASSERT_NE(client->floatAreaElement(), nullptr);
  EXPECT_EQ(client->floatAreaElement()->findChild("BackgroundVersion", false)->getText(), "v1.2.3.4");
  ASSERT_NE(PanelGroup::left(), nullptr);
  ASSERT_NE(PanelGroup::right(), nullptr);
}

TEST_F(ClientTest, TwelveStatusIconsAreHiddenAndStandingKeepsItsSkinState) {
  ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
  SkinElement* bar = client->layout().bottomBar();
  ASSERT_NE(bar, nullptr);
  // The names come from the client's own list. A name for which the skin's bottom bar has no
  // "Icon..." element stops the test instead of being skipped.
  for (std::string_view icon : Client::kHiddenIcons) {
    SkinElement* element = bar->findChild("Icon" + std::string(icon), false);
    ASSERT_NE(element, nullptr) << icon;
    EXPECT_FALSE(element->object()->visible()) << icon;
  }
  // Still visible, which shows that start-up hides by name and does not clear the whole bar.
  EXPECT_TRUE(bar->findChild("IconSTANDING", false)->object()->visible());
}

TEST_F(ClientTest, TheSplashNamedByTheGameCodeShowsTheVersionAndTheYear) {
  struct Case {
    const char* line;
    const char* form;
  };
  // The code "tmw" finds the form TMWSplash although it is typed in lower case; DR gets the plain
  // form "Splash".
  for (const Case& c : {Case{"/Gtmw/Hh/P1/Kk", "TMWSplash"}, Case{"/GDR/Hh/P1/Kk", "Splash"}}) {
    freshRun();
    ASSERT_TRUE(start(c.line)) << c.line;
    ASSERT_NE(client->splash(), nullptr);
    SkinElement* splash = client->splash()->element();
    EXPECT_EQ(splash->getName(), c.form);
    EXPECT_TRUE(windows->isShown(splash->window()));
    EXPECT_EQ(windows->window(splash->window()).parent, 0u) << "the splash is a top-level window";
    EXPECT_EQ(splash->findChild("SplashVersion", false)->getText(), "v1.2.3.4");
    // The year is read from the fake clock, as local time, so the test does not depend on the day
    // it runs.
    const std::string year = std::to_string(localYear(services.clock->epochMillis()));
    // Both checks are needed: the placeholder must be gone and the year must be there. A text that
    // merely lost "YYYY" would pass the first alone.
    EXPECT_EQ(splash->findChild("SplashCopyright", false)->getText().find("YYYY"), std::string::npos);
    EXPECT_NE(splash->findChild("SplashCopyright", false)->getText().find(year), std::string::npos);
  }
}

TEST_F(ClientTest, WhenTheSplashEndsTheStoredPlacementAppliesAndTheSplashGoes) {
  ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
  // The window id is copied now because client->splash() is null once the splash has ended.
  const WindowId splash = client->splash()->element()->window();
  EXPECT_TRUE(main.placements.empty()) << "placement waits for the splash";
  // The end is pinned to the millisecond: at 3999 the splash still stands, at 4000 it is gone.
  services.clock->advance(3999);
  EXPECT_NE(client->splash(), nullptr);
  services.clock->advance(1);
  EXPECT_EQ(client->splash(), nullptr);
  EXPECT_FALSE(windows->exists(splash));
  EXPECT_EQ(main.raises, 1);
  // The default settings keep the window maximized.
  ASSERT_EQ(main.placements.size(), 1u);
  EXPECT_TRUE(main.placements[0].maximized);
  // The server's end of setup later places nothing again.
  client->applyInitialPlacement();
  // Still one placement after the second call: the stored place is applied once in a run, so a
  // later call cannot move a window the player has since moved.
  EXPECT_EQ(main.placements.size(), 1u);
}

TEST_F(ClientTest, WithoutItsSwitchesTheClientOffersThePortalAndEnds) {
  // The line below has no /K, which is enough to refuse the start. Both answers end the client;
  // they differ only in whether the web page opens.
  for (BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No}) {
    freshRun();
    // The answer is queued before start() because the box is asked during it. Expecting exactly
    // one shown box in the second pass too relies on freshRun() having cleared the first.
    services.boxes->answerNext(answer);
    EXPECT_FALSE(start("/GDR/Hh/P1"));
    ASSERT_EQ(services.boxes->shown().size(), 1u);
    EXPECT_EQ(services.boxes->shown()[0].request.title, "Kestrane");
    EXPECT_EQ(services.boxes->shown()[0].request.text,
              "You must enter the game via the website. Would you like to go there now?");
    if (answer == BoxAnswer::Yes) {
      ASSERT_EQ(services.webPages->opened.size(), 1u);
      EXPECT_TRUE(services.webPages->opened[0].starts_with("https://")) << services.webPages->opened[0];
    } else {
      EXPECT_TRUE(services.webPages->opened.empty());
    }
    // The switches are checked before anything is connected or shown, so a refused start leaves no
    // link to close.
    EXPECT_TRUE(link->specs.empty());
    EXPECT_FALSE(main.shown);
    EXPECT_EQ(main.destroys, 1);
    EXPECT_TRUE(client->tornDown());
    EXPECT_TRUE(services.process->exitCodes().empty()) << "the program ends through its main loop, status 0";
  }
}

TEST_F(ClientTest, AChosenSkinThatFailsFallsBackToTheDefaultWithOnePopUp) {
  // skin.dat holds the path of the chosen skin. The stream is a temporary, so it is flushed and
  // closed at the end of this statement, before start() reads the file.
  std::ofstream(folder() + "/skin.dat") << "/nowhere/broken.skn";
  ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
  ASSERT_EQ(boxTitles(), (std::vector<std::string>{"Error"}));
  EXPECT_NE(services.boxes->shown()[0].request.text.find("Error loading skin from [/nowhere/broken.skn].  Reverting"),
            std::string::npos);
  // The fallback also rewrites the choice, so the next start does not try the broken skin again.
  std::ifstream choice(folder() + "/skin.dat");
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration.
  std::string chosen((std::istreambuf_iterator<char>(choice)), std::istreambuf_iterator<char>());
  EXPECT_EQ(chosen, "tide.skn");
  EXPECT_NE(skinForm()->mainForm(), nullptr);
}

TEST_F(ClientTest, ClosingSendsQuitOnceWaitsAtMostFourSecondsAndTearsDown) {
  struct Case {
    std::int64_t closeAfter;  // when the server closes after the "quit" (-1: never)
    std::int64_t waited;
  };
  // Closing waits up to 3000 ms for the server to close, then 1000 ms more. A server that never
  // closes costs 4000 ms; one that closes after 500 ms costs 1500 ms.
  for (const Case& c : {Case{-1, 3000 + 1000}, Case{500, 500 + 1000}}) {
    freshRun();
    closeAfter = c.closeAfter;
    ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
    shutdownApplication(0, false);
    // The second call must change nothing: below, there is still one "quit" and one destroy.
    shutdownApplication(0, false);
    EXPECT_EQ(link->quits, (std::vector<bool>{true})) << "one quit, echoed";
    EXPECT_EQ(slept, c.waited);
    EXPECT_EQ(main.destroys, 1);
    EXPECT_TRUE(client->tornDown());
    // The groups and the settings are reached through statics, so left alive they would carry over
    // into the next start.
    EXPECT_EQ(PanelGroup::left(), nullptr);
    EXPECT_FALSE(Settings::exists());
  }
}

TEST_F(ClientTest, AnUnconnectedClientClosesWithoutWaiting) {
  ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
  // Cut only after a successful start, so the missing wait comes from the lost link and not from a
  // client that never came up.
  link->connected = false;
  shutdownApplication(0, false);
  EXPECT_EQ(slept, 0);
  EXPECT_EQ(main.destroys, 1);
}

TEST_F(ClientTest, TheMainWindowsMovesAreSavedOnlyAfterTheFirstPlacement) {
  ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
  main.current = {{100, 50, 1300, 950}, false};
  client->mainWindowMoved();
  // A move before the first placement is not the player's: saved, it would overwrite the stored
  // place before that was applied.
  EXPECT_EQ(Settings::instance()->findSection("app")->getAttribute("x"), "");
  // This ends the splash, which places the window; from here on moves are stored.
  services.clock->advance(Splash::kShowMillis);
  main.current = {{120, 70, 1320, 970}, false};
  client->mainWindowMoved();
  const TeskDomNode* app = Settings::instance()->findSection("app");
  EXPECT_EQ(app->getAttribute("x"), "120");
  EXPECT_EQ(app->getAttribute("y"), "70");
  // Edges are stored as a size: 1320 - 120 = 1200 wide and 970 - 70 = 900 high.
  EXPECT_EQ(app->getAttribute("width"), "1200");
  EXPECT_EQ(app->getAttribute("height"), "900");
  // queryAttribute tells an absent mark from an empty one, which getAttribute returns alike as "".
  EXPECT_FALSE(app->queryAttribute("maximized").has_value());
  main.current.maximized = true;
  client->mainWindowSized();
  EXPECT_EQ(Settings::instance()->findSection("app")->getAttribute("maximized"), "t");
}

}  // namespace
}  // namespace kestrane::test
