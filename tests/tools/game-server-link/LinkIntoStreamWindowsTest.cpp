// The game link into the real stream windows: the scripted test game server plays a scenario over
// loopback, the link reads and walks its lines, and the registry's windows ("smain" and those the
// server defines) lay out what arrives. The game server checks every line the link sends (it
// exits with 0 only when each of its expectations was met); the test checks the windows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/server/ServerClock.h"
#include "support/kestrane/link/server/GameServerProcess.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {
namespace {

using Texts = std::vector<std::string>;

class LinkIntoStreamWindowsTest : public StreamsFixture {
 protected:
  LinkIntoStreamWindowsTest() {
    clientFlags().localEcho = true;
    story();
    server().setLineWriter(nullptr);  // the lines go over the wire
    server().startPumpTimer();
  }
  ~LinkIntoStreamWindowsTest() override {
    server().reset();
    ServerClock::instance().reset();
  }

  static ServerInterface& server() { return ServerInterface::instance(); }

  // Connects and sends the login key and the identification line, as the program's start-up does.
  void logIn(GameServerProcess& game) {
    const int port = game.port();
    ASSERT_GT(port, 0) << game.errors();
    server().connect("tcp:127.0.0.1:" + std::to_string(port));
    server().sendCommand("KEY", false, false);
    server().sendCommand("/FE:KESTRANE /VERSION:1.1.0.0 /P:WIN_Linux /XML", false, false);
  }
  // Pump ticks on the fake clock until the condition holds (for real time at most).
  template <typename Condition>
  bool tickUntil(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // sanitizer builds are slow
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      services.clock->advance(ServerInterface::kPumpMillis);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The text of each paragraph (each line as the server sent it) of the window.
  static Texts windowLines(const std::string& key) {
    ScrollTextWindow* window = findStreamWindow(key);
    return window != nullptr ? paragraphs(window) : Texts{};
  }
};

TEST_F(LinkIntoStreamWindowsTest, AScenarioReachesTheStoryAndTheWindowsTheServerDefines) {
  const std::string scenario = scenarioFile("windows.scn",
                                            "send Welcome to the test harbour.\n"
                                            "send-split 200 Password: <mode id=\"GA\\|ME\"/>\n"
                                            "expect <c>KEY\n"
                                            "expect-match <c>/FE:KESTRANE /VERSION:[0-9.]+ /P:WIN_\\S+ /XML\n"
                                            "send <streamWindow id=\"chatter\" title=\"Chatter\"/>\n"
                                            "send <pushStream id=\"chatter\"/>Ann says, \"Ahoy.\"\n"
                                            "send <popStream/>You see <a exist=\"7\" noun=\"crate\">a crate</a>.\n"
                                            "send-split 100 <pushBold/>A gull<popBold/> \\x1CB\\|Vwcries.\n"
                                            "expect <c>\n"
                                            "send <prompt time=\"${time}\">&gt;</prompt>\n"
                                            "expect <c>look\n"
                                            "send Nothing new.\n"
                                            "send <prompt time=\"${time}\">&gt;</prompt>\n"
                                            "expect <c>quit\n"
                                            "send Bye.\n"
                                            "close\n");
  GameServerProcess game(GAME_SERVER_PROGRAM, {"--once", scenario});
  logIn(game);
  ASSERT_TRUE(tickUntil([&] { return promptShown(); })) << game.errors();
  server().sendUserCommand("look", true, true);
  ASSERT_TRUE(tickUntil([&] { return promptShown() && windowLines("smain").size() >= 5; }))
      << game.errors() << ::testing::PrintToString(windowLines("smain"));
  server().sendUserCommand("quit", true, true);
  ASSERT_TRUE(tickUntil([&] { return !server().isConnected(); })) << game.errors();
  EXPECT_EQ(game.waitForExit(), 0) << game.errors();

  // The plain banner whose open line the game's first text continues (the switch came split
  // inside the mode text), the gull's line cut short by a 'w' escape split inside its marker and
  // joined by the prompt, the echoes on the prompts' lines, the end.
  EXPECT_EQ(windowLines("smain"), (Texts{"Welcome to the test harbour.", "Password: You see a crate.", "A gull >look",
                                         "Nothing new.", ">quit", "Bye.", "", "*",
                                         "* Not connected.  You will need to login again to continue playing.", "*"}));
  ScrollTextWindow* chatter = findStreamWindow("schatter");
  ASSERT_NE(chatter, nullptr);
  EXPECT_EQ(chatter->getTitle(), "Chatter");
  EXPECT_EQ(paragraphs(chatter), (Texts{"Ann says, \"Ahoy.\""}));
  EXPECT_NE(ServerClock::instance().now(), -1);
  EXPECT_EQ(boxTexts(), Texts{});
}

TEST_F(LinkIntoStreamWindowsTest, AVisitToTheDemoWorld) {
  GameServerProcess game(GAME_SERVER_PROGRAM, {"--once", KESTRANE_SOURCE_DIR "/tools/game-server/demo/saltmere.scn"});
  logIn(game);
  ASSERT_TRUE(tickUntil([&] { return promptShown(); })) << game.errors();
  auto shows = [](const std::string& key, const std::string& part) {
    for (const std::string& line : windowLines(key))
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(shows("smain", "S  A  L  T  M  E  R  E"));
  EXPECT_TRUE(shows("smain", "[Saltmere, the Old Quay]"));
  EXPECT_TRUE(shows("schatter", "You tune in to the harbour channel."));
  EXPECT_EQ(findStreamWindow("schatter")->getTitle(), "Harbour Chatter");

  server().sendUserCommand("chat Anyone about?", true, true);
  ASSERT_TRUE(tickUntil([&] { return shows("schatter", "Anyone about?"); })) << game.errors();
  EXPECT_TRUE(shows("smain", ">chat Anyone about?")) << ::testing::PrintToString(windowLines("smain"));
  server().sendUserCommand("quit", true, true);
  ASSERT_TRUE(tickUntil([&] { return !server().isConnected(); })) << game.errors();
  EXPECT_TRUE(shows("smain", "Fair winds!"));
  EXPECT_EQ(game.waitForExit(), 0) << game.errors();
}

}  // namespace
}  // namespace kestrane::test
