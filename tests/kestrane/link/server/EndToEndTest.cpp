// The link against the scripted test game server (tools/game-server) over loopback: the server
// plays a scenario and checks every line the link sends (it exits with 0 only when each of its
// expectations was met); the test checks what the link shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/kestrane/link/server/GameServerProcess.h"
#include "tests/kestrane/link/server/LinkFixture.h"

namespace kestrane::test {
namespace {

class EndToEndTest : public LinkFixture {
 protected:
  EndToEndTest() {
    server().setLineWriter(nullptr);
    server().startPumpTimer();
  }

  // Connects to the game server and sends the login key and the identification line, as the
  // program's start-up does.
  void logIn(GameServerProcess& game) {
    const int port = game.port();
    ASSERT_GT(port, 0) << game.errors();
    server().connect("tcp:127.0.0.1:" + std::to_string(port));
    server().sendCommand("KEY", false, false);
    server().sendCommand("/FE:KESTRANE /VERSION:1.1.0.0 /P:WIN_Linux /XML", false, false);
  }
  bool shows(const std::string& window, const std::string& part) const {
    const Lines lines = output->lines(window);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  StreamTagStandIns streams{*output, "pushStream", "popStream"};
};

TEST_F(EndToEndTest, TheGreetingTheSwitchEscapesRepliesAndTheEnd) {
  const std::string scenario = scenarioFile("link.scn",
                                            "send Welcome to the test harbour.\n"
                                            "send-split 200 Password: <mode id=\"GA\\|ME\"/><b>in</b>\n"
                                            "expect <c>KEY\n"
                                            "expect-match <c>/FE:KESTRANE /VERSION:[0-9.]+ /P:WIN_\\S+ /XML\n"
                                            "send \\x1CBVw\n"
                                            "expect <c>\n"
                                            "send <getSkinVersion/>\n"
                                            "expect <c>_client skin version missing\n"
                                            "send <broken>\n"
                                            "expect-match <c>_error .* in \\[<broken>\\]\n"
                                            "send <prompt time=\"${time}\">&gt;</prompt>\n"
                                            "expect <c>look\n"
                                            "expect <c>_cheater _debug\n"
                                            "expect <c>quit\n"
                                            "send Bye.\n"
                                            "close\n");
  GameServerProcess game(GAME_SERVER_PROGRAM, {"--once", scenario});
  logIn(game);
  ASSERT_TRUE(tickUntil([&] { return server().promptShown(); })) << game.errors();
  server().sendUserCommand("look", true, true);
  server().sendUserCommand("_debug", true, true);
  server().sendUserCommand("quit", true, true);
  ASSERT_TRUE(tickUntil([&] { return !server().isConnected(); })) << game.errors();
  EXPECT_EQ(game.waitForExit(), 0) << game.errors();
  EXPECT_EQ(game.errors(), "");

  EXPECT_EQ(output->lines("smain"),
            (Lines{"Welcome to the test harbour.", "Password: <b>in</b>", "&gt;<preset id=\"command\">look</preset>",
                   "<preset id=\"command\">_debug</preset>", "<preset id=\"command\">quit</preset>", "Bye.", "", "*",
                   "* Not connected.  You will need to login again to continue playing.", "*"}));
  EXPECT_NE(ServerClock::instance().now(), -1);
  EXPECT_EQ(boxes(), Lines{});
}

TEST_F(EndToEndTest, AVisitToTheDemoWorld) {
  GameServerProcess game(GAME_SERVER_PROGRAM, {"--once", KESTRANE_SOURCE_DIR "/tools/game-server/demo/saltmere.scn"});
  logIn(game);
  ASSERT_TRUE(tickUntil([&] { return server().promptShown(); })) << game.errors();
  // A plain banner, then the game: the title, the character, a room with links, a second stream.
  EXPECT_TRUE(shows("smain", "S  A  L  T  M  E  R  E"));
  EXPECT_TRUE(shows("smain", "Your key is accepted."));
  EXPECT_TRUE(server().isMarkupMode());
  EXPECT_EQ(server().characterName(), "Wren");
  EXPECT_NE(std::find(events.begin(), events.end(), "title Saltmere Harbour"), events.end());
  // The style tag is the stream windows' own: the link alone drops it.
  EXPECT_TRUE(shows("smain", "[Saltmere, the Old Quay]"));
  EXPECT_TRUE(shows("smain", "<a exist=\"101\" noun=\"crate\">salt-crusted crate</a>"));
  EXPECT_TRUE(shows("schatter", "You tune in to the harbour channel."));

  server().setPromptShown(false);  // as the window does when new text comes
  server().sendUserCommand("chat Anyone about?", true, true);
  ASSERT_TRUE(tickUntil([&] { return shows("schatter", "Anyone about?"); }));
  server().sendUserCommand("news", true, true);
  ASSERT_TRUE(tickUntil([&] { return !services.boxes->shown().empty(); }));
  EXPECT_EQ(services.boxes->shown()[0].request.title, "Message from Server");
  boxes();
  server().sendUserCommand("quit", true, true);
  ASSERT_TRUE(tickUntil([&] { return !server().isConnected(); })) << game.errors();
  EXPECT_TRUE(shows("smain", "Fair winds!"));
  EXPECT_EQ(game.waitForExit(), 0) << game.errors();
  EXPECT_EQ(boxes(), Lines{});
}

}  // namespace
}  // namespace kestrane::test
