#include <gtest/gtest.h>

#include "kestrane/core/linkseam/ServerLineFormat.h"
#include "tests/kestrane/link/server/LinkFixture.h"

namespace kestrane::test {
namespace {

class CommandSendingTest : public LinkFixture {
 protected:
  void setScriptPrefix(const std::string& prefix) {
    Settings::instance()->findSection("scripts")->setAttribute("prefix", prefix);
  }
};

TEST_F(CommandSendingTest, OneCommandLeavesAtOnceTheRestFourPerTick) {
  for (int i = 1; i <= 7; ++i) server().sendCommand("c" + std::to_string(i), false, true);
  EXPECT_EQ(sentSoFar(), (Lines{"<c>c1"}));
  EXPECT_EQ(server().queuedCommands(), 6u);
  server().pump();
  EXPECT_EQ(sentSoFar(), (Lines{"<c>c1", "<c>c2", "<c>c3", "<c>c4", "<c>c5"}));
  // A command sent meanwhile waits behind the queue.
  server().sendCommand("c8", false, true);
  server().pump();
  EXPECT_EQ(sentSoFar().size(), 8u);
  EXPECT_EQ(sentSoFar().back(), "<c>c8");
  // The tick that finds the queue empty lets the next command go at once again.
  server().sendCommand("c9", false, true);
  EXPECT_EQ(sentSoFar().size(), 8u);
  server().pump();
  server().pump();
  server().sendCommand("c10", false, true);
  EXPECT_EQ(sentSoFar().back(), "<c>c10");
  EXPECT_EQ(automation->activity, 10);
}

TEST_F(CommandSendingTest, RepliesTheServerAsksForWithoutEndDoNotHoldThePlayersCommandBack) {
  const std::string keepAlive = std::string("\x1C") + "BVw\n";
  std::string flood;
  for (int i = 0; i < 5000; ++i) flood += i % 2 == 0 ? keepAlive : "<getSkinVersion/>\n";
  receiveMarkup(flood);
  server().sendCommand("look", false, true);
  int ticks = 0;
  for (Lines written = sentSoFar(); written.back() != "<c>look"; written = sentSoFar()) {
    ASSERT_LT(++ticks, 20) << server().queuedCommands() << " commands wait before the player's";
    server().pump();
  }
  // The replies owed before the bound go out in the order asked, and only those.
  const Lines written = sent();
  EXPECT_EQ(written.size(), ServerInterface::kQueuedBeforeRepliesDrop + 2);
  EXPECT_EQ(written[0], "<c>");
  EXPECT_EQ(written[1].rfind("<c>_client skin version ", 0), 0u) << written[1];
  EXPECT_TRUE(debugSaid("Not replying []: 40 commands wait"));
}

TEST_F(CommandSendingTest, EveryLineIsOneLineOnTheWire) {
  server().sendCommand(std::string(1200, 'x'), false, false);
  server().sendCommand("say one\r\ntwo\rthree", false, false);
  server().sendCommand("", false, false);
  server().write("<db><s>a\r\nb</s></db>");
  // Raw records are not paced: this one overtakes the queued commands.
  EXPECT_EQ(sent(),
            (Lines{"<c>" + std::string(1000, 'x'), "<db><s>a&#xd;&#xa;b</s></db>", "<c>say one  two three", "<c>"}));
  EXPECT_EQ(automation->activity, 0);

  // Not connected: a raw record is dropped silently.
  server().setLineWriter(nullptr);
  server().write("<stgupd>lost");
  EXPECT_EQ(boxes(), Lines{});
}

TEST_F(CommandSendingTest, QuitIsNoticedOnlyAsTheWholeCommand) {
  struct Case {
    const char* text;
    bool quits;
  } cases[] = {{"quit", true}, {"Exit", true},   {"exi", true},       {"QUI", true},
               {"qu", false},  {" quit", false}, {"quit now", false}, {"exits", false}};
  for (const auto& c : cases) {
    server().reset();
    server().setLineWriter(&lines);
    server().sendCommand(c.text, false, true);
    EXPECT_EQ(server().quitSent(), c.quits) << c.text;
  }
  EXPECT_EQ(sent().back(), "<c>exits");  // the text goes as it is
}

TEST_F(CommandSendingTest, TheUsersRoadRecordsRunsScriptsAndMarksFrontEndCommands) {
  setScriptPrefix(".");
  clientFlags().localEcho = false;
  server().sendUserCommand(".greet Ann", true, true);
  server().sendUserCommand(".greet Ann", true, false);
  server().sendUserCommand("  _swclose sfoo", true, true);
  server().sendUserCommand("look", false, true);
  EXPECT_EQ(takeEvents(), (Lines{"record .greet Ann", "run greet Ann", "record .greet Ann", "record   _swclose sfoo",
                                 "record look"}));
  EXPECT_EQ(sent(), (Lines{"<c>.greet Ann", "<c>_cheater   _swclose sfoo", "<c>look"}));

  // An empty prefix starts no script.
  setScriptPrefix("");
  server().sendUserCommand("greet", true, true);
  EXPECT_EQ(sent(), (Lines{"<c>greet"}));
  EXPECT_EQ(takeEvents(), (Lines{"record greet"}));
}

TEST_F(CommandSendingTest, TheEchoContinuesThePromptsLineInTheCommandPreset) {
  // With the prompt on screen the echo follows it, without another ">".
  receiveMarkup("<prompt>&gt;</prompt>\n");
  server().sendCommand("look", true, true);
  EXPECT_EQ(output->lines("smain"), (Lines{"&gt;<preset id=\"command\">look</preset>"}));

  // Without one, the echo brings its own; script and front-end lines are echoed as typed.
  setScriptPrefix(".");
  server().setPromptShown(false);
  server().sendUserCommand(".run <x>", true, true);
  server().sendUserCommand("_x", true, true);
  EXPECT_EQ(output->lines("smain"),
            (Lines{"&gt;<preset id=\"command\">look</preset>", "&gt;<preset id=\"command\">.run &lt;x&gt;</preset>",
                   "&gt;<preset id=\"command\">_x</preset>"}));
  EXPECT_EQ(sent(), (Lines{"<c>look", "<c>_cheater _x"}));

  // Echo off: nothing shown, the debug line says what went.
  output->take();
  clientFlags().localEcho = false;
  server().sendCommand("quiet", true, true);
  EXPECT_EQ(output->take(), Lines{});
  server().sendCommand("said", false, true);
  server().pump();
  EXPECT_TRUE(debugSaid("command sent> said"));
}

TEST_F(CommandSendingTest, OfflineACommandIsReadLocallyOrRefused) {
  server().setLineWriter(nullptr);
  StreamTagStandIns streams(*output, "zzPush", "zzPop");
  // Echoed: read as if the server had sent it, echoed, and said not to have gone out.
  server().sendCommand("<zzPush id=\"x\"/>hello", true, true);
  EXPECT_EQ(
      output->take(),
      (Lines{"[sx] hello\n", "[smain] &gt;<preset id=\"command\">&lt;zzPush id=&quot;x&quot;/&gt;hello</preset>\n",
             "[smain] *** Not sent: not connected to the game ***\n"}));
  // Not echoed: refused with a box, never dropped silently.
  server().pump();
  server().sendCommand("look", false, true);
  EXPECT_EQ(boxes(), (Lines{popup("Unable to process request because connection is down.")}));
  EXPECT_TRUE(debugSaid("command sent> look"));
}

// For a client about to end at once: nothing that waits is lost, and the order holds.
TEST_F(CommandSendingTest, SendingTheQueuedCommandsWritesEveryOneNowInOrder) {
  for (int i = 1; i <= 7; ++i) server().sendCommand("c" + std::to_string(i), false, true);
  server().sendQueuedCommands();
  EXPECT_EQ(sentSoFar(), (Lines{"<c>c1", "<c>c2", "<c>c3", "<c>c4", "<c>c5", "<c>c6", "<c>c7"}));
  EXPECT_EQ(server().queuedCommands(), 0u);
  EXPECT_EQ(output->take(), Lines{}) << "nothing aborted";
}

TEST_F(CommandSendingTest, AbortingEmptiesTheQueueAndSaysSoOnlyWhenItHeldSomething) {
  server().abortSend();
  EXPECT_EQ(output->take(), Lines{});
  server().sendCommand("one", false, true);
  server().sendCommand("two", false, true);
  server().sendCommand("three", false, true);
  server().abortSend();
  EXPECT_EQ(output->take(), (Lines{"[smain] *** Send aborted ***\n"}));
  EXPECT_EQ(server().queuedCommands(), 0u);
  // The next command leaves at once.
  server().sendCommand("four", false, true);
  EXPECT_EQ(sentSoFar(), (Lines{"<c>one", "<c>four"}));
}

}  // namespace
}  // namespace kestrane::test
