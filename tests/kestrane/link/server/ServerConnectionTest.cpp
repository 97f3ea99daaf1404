// The link over a real TCP connection on loopback, through libwirelace.so, pumped by its timer
// on the fake clock.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/link/server/ServerClock.h"
#include "support/kestrane/link/server/LoopbackPeer.h"
#include "tests/kestrane/link/server/LinkFixture.h"

namespace kestrane::test {
namespace {

// Counts requests to close the main window instead of closing one, so that a test can tell how
// often a client was ended.
class RecordingShutdown : public ClientHooks {
 public:
  void closeMainWindow(bool) override { ++closes; }
  int closes = 0;
};

class ServerConnectionTest : public LinkFixture {
 protected:
  ServerConnectionTest() {
    // With a line writer set, the recorder would get the lines and the peer would wait for
    // nothing.
    server().setLineWriter(nullptr);  // the lines go over the wire here
    server().startPumpTimer();
  }

  // Connects to the peer and waits until it has accepted.
  void connectToPeer() {
    server().connect(peer.spec());
    // A failing ASSERT leaves only this helper, not the test that called it, so the test body
    // would still run on.
    ASSERT_TRUE(server().isConnected());
    ASSERT_TRUE(tickUntil([&] { return peer.tryAccept(); }));
  }
  // The peer's lines after ticks enough for count of them to arrive.
  Lines peerLines(std::size_t count) {
    // Lines are gathered over several ticks because TCP may deliver them apart. The result of
    // tickUntil is ignored on purpose: if too few arrive, the caller's comparison shows which ones
    // did.
    Lines got;
    tickUntil([&] {
      for (auto& line : peer.lines()) got.push_back(line);
      return got.size() >= count;
    });
    return got;
  }

  LoopbackPeer peer;
};

TEST_F(ServerConnectionTest, TheKeyGoesFirstAndTheIdentificationOneTickLater) {
  server().connect(peer.spec());
  // Host and port are joined without a separator, so port 4900 would give a prefix ending in
  // "127.0.0.14900".
  EXPECT_EQ(server().perServerPrefix(), settingsDirectory() + "127.0.0.1" + std::to_string(peer.port()));
  server().sendCommand("KEY123", false, false);
  server().sendCommand("/FE:KESTRANE /VERSION:1.1.0.0 /P:WIN_Linux /XML", false, false);
  // The key has already left directly, and only the identification is waiting for a tick.
  EXPECT_EQ(server().queuedCommands(), 1u);
  ASSERT_TRUE(tickUntil([&] { return peer.tryAccept(); }));
  EXPECT_EQ(peerLines(2), (Lines{"<c>KEY123", "<c>/FE:KESTRANE /VERSION:1.1.0.0 /P:WIN_Linux /XML"}));
  EXPECT_TRUE(debugSaid("connection established"));
}

TEST_F(ServerConnectionTest, ABannerTheSwitchEscapesAndMarkupArriveAsSent) {
  // The program's mode handler sits above the link; this stands in for what it does to the link.
  TestHandler mode("mode", [&](TeskDomNode* element, TeskDomNode*) {
    // Only ids other than GAME change anything here. GAME falls through, so the switch into markup
    // mode checked below has to come from the link itself.
    if (element->getAttribute("id") != "GAME") {
      server().setGameMode(false);
      server().setMarkupMode(false);
      automationHooks().pushInputState();
    }
    return nullptr;
  });
  connectToPeer();
  // The banner and the switch byte by byte, each in a read of its own where the network allows.
  for (char c : std::string("Welcome to Saltmere\r\nType <b>HELP</b> <mode id=\"GAME\"/><b>bold</b>\r\n")) {
    peer.send(std::string(1, c));
    services.clock->advance(ServerInterface::kPumpMillis);
  }
  // The second line straddles the switch. Its <b>HELP</b> arrives in the plain phase and is
  // escaped so that it shows as typed, while <b>bold</b> follows the GAME tag and stays markup.
  ASSERT_TRUE(tickUntil([&] { return output->lines("smain").size() >= 2; }));
  EXPECT_TRUE(server().isMarkupMode());
  // Escapes as servers send them, each on a line of its own.
  peer.send(
      "\x1C"
      "BVw\n\x1C"
      "BVq\n<mode id=\"LOGIN\"/>\nName:\r\n\x1C"
      "BVB\n<d>done</d>\n");
  // The literals above are split after each \x1C because a hex escape takes in every hex digit
  // that follows, and the B of "BV" is one.
  ASSERT_TRUE(tickUntil([&] { return output->lines("smain").size() >= 4; }));
  EXPECT_EQ(output->lines("smain"),
            (Lines{"Welcome to Saltmere", "Type &lt;b&gt;HELP&lt;/b&gt; <b>bold</b>", "&gt;Name:", "<d>done</d>"}));
  // 'w', and 'B' in the plain phase, answer with an empty command.
  EXPECT_EQ(peerLines(2), (Lines{"<c>", "<c>"}));
  EXPECT_TRUE(server().isMarkupMode());
  // One pushed input state means that the handler took its branch once, for LOGIN and not for
  // GAME.
  EXPECT_EQ(takeEvents(), (Lines{"pending menu", "input state pushed"}));
}

TEST_F(ServerConnectionTest, CommandsLeaveOnePerTickDirectlyThenFourPerTick) {
  connectToPeer();
  // c1 leaves directly and c2 to c6 wait, which makes five. The first tick sends c2 to c5 and
  // leaves one, and the second sends c6.
  for (int i = 1; i <= 6; ++i) server().sendCommand("c" + std::to_string(i), false, true);
  EXPECT_EQ(server().queuedCommands(), 5u);
  services.clock->advance(ServerInterface::kPumpMillis);
  EXPECT_EQ(server().queuedCommands(), 1u);
  services.clock->advance(ServerInterface::kPumpMillis);
  EXPECT_EQ(server().queuedCommands(), 0u);
  EXPECT_EQ(peerLines(6), (Lines{"<c>c1", "<c>c2", "<c>c3", "<c>c4", "<c>c5", "<c>c6"}));
}

TEST_F(ServerConnectionTest, ALostConnectionIsABoxUnlessQuitWasSent) {
  connectToPeer();
  peer.closeClient();
  // The loss is noticed only by a tick, so isConnected() stays true for a while after the peer has
  // closed.
  ASSERT_TRUE(tickUntil([&] { return !server().isConnected(); }));
  EXPECT_EQ(boxes(),
            (Lines{popup("Connection to the game has been lost.  You will need to login again to continue playing.")}));
  // Without a quit the box is the whole message, and the main window gets no notice as well.
  EXPECT_EQ(output->take(), Lines{});
}

TEST_F(ServerConnectionTest, AfterQuitTheEndIsANoticeInTheMainWindow) {
  connectToPeer();
  server().sendCommand("look", false, true);
  // This one is still queued when quit comes. The peer sees "look" and then "quit", so a waiting
  // command is dropped and quit does not line up behind it.
  server().sendCommand("again", false, true);
  server().quit(false);
  server().quit(false);  // once only
  EXPECT_TRUE(server().quitSent());
  EXPECT_EQ(peerLines(2), (Lines{"<c>look", "<c>quit"}));
  peer.closeClient();
  ASSERT_TRUE(tickUntil([&] { return !server().isConnected(); }));
  // Once quit was sent the end is expected, so it must not raise the box of the test above.
  EXPECT_EQ(boxes(), Lines{});
  EXPECT_EQ(output->lines("smain"),
            (Lines{"*** Send aborted ***", "", "*",
                   "* Not connected.  You will need to login again to continue playing.", "*"}));
  // Commands now meet a connection that is down; one the player typed says it went nowhere.
  server().pump();
  server().sendCommand("look", false, true);
  EXPECT_EQ(boxes(), (Lines{popup("Unable to process request because connection is down.")}));
  server().pump();
  // The first argument decides how the refusal is shown: false gives the box above, true gives a
  // line in the main window.
  server().sendCommand("look", true, true);
  EXPECT_EQ(output->lines("smain").back(), "*** Not sent: not connected to the game ***");
}

TEST_F(ServerConnectionTest, TheServersClockStandsStillOnceTheConnectionIsGone) {
  connectToPeer();
  ServerClock::instance().set(1700000000);
  // The server's clock counts whole seconds and follows the fake clock, so 3000 ms take it from
  // 1700000000 to 1700000003.
  services.clock->advance(3000);
  EXPECT_EQ(ServerClock::instance().now(), 1700000003);
  server().quit(false);
  peer.closeClient();
  ASSERT_TRUE(tickUntil([&] { return !server().isConnected(); }));
  const std::int64_t atLoss = ServerClock::instance().now();
  // Only a lower bound holds here, because the ticks needed to notice the loss may have carried
  // the clock on.
  EXPECT_GE(atLoss, 1700000003);
  services.clock->advance(60000);
  EXPECT_EQ(ServerClock::instance().now(), atLoss) << "countdowns would run on after the game ended";
  // A new prompt sets it going again.
  ServerClock::instance().set(1700000100);
  services.clock->advance(2000);
  EXPECT_EQ(ServerClock::instance().now(), 1700000102);
}

TEST_F(ServerConnectionTest, AServerThatCannotBeReachedOffersARetryAndEndsThisClient) {
  auto shutdown = std::make_shared<RecordingShutdown>();
  ClientHooksInstallation installed(shutdown);
  std::string nobody;
  {
    // A peer that is opened and closed again yields a well-formed address on which nobody listens
    // any more.
    LoopbackPeer gone;
    nobody = gone.spec();
  }
  for (auto answer : {platform::BoxAnswer::Cancel, platform::BoxAnswer::Retry}) {
    // Ending the client in one round must not carry over, so each round starts as a running
    // program.
    clientFlags().shuttingDown = false;
    // The answer has to be lined up before connecting, since the box comes up in the middle of a
    // tick with nobody there to press a button.
    services.boxes->answerNext(answer);
    server().connect(nobody);
    // The login lines: the key goes at once, the identification waits for the next tick.
    server().sendCommand("KEY123", false, false);
    server().sendCommand("/FE:KESTRANE", false, false);
    ASSERT_TRUE(tickUntil([&] { return !server().isConnected(); }));
    // These extra ticks give the queued identification its chance to raise a box; without them the
    // check below would pass too early.
    for (int i = 0; i < 3; ++i) services.clock->advance(ServerInterface::kPumpMillis);
    // What waited for the connection that failed goes with it, without a box of its own.
    ASSERT_FALSE(services.boxes->shown().empty());
    for (const auto& shown : services.boxes->shown())
      EXPECT_EQ(shown.request.text.find("connection is down"), std::string::npos) << shown.request.text;
    const auto& box = services.boxes->shown()[0].request;
    EXPECT_EQ(box.title, "Connect Failed");
    EXPECT_EQ(box.text, "Cannot connect to game server.");
    EXPECT_EQ(box.buttons, platform::BoxButtons::RetryCancel);
    EXPECT_EQ(server().queuedCommands(), 0u);
    // Empties the record, so that shown()[0] in the second round is that round's own box.
    boxes();
  }
  // Retry starts the program anew; either way this client's main window closes.
  EXPECT_EQ(services.process->restarts(), 1);
  // One close for each of the two answers, while the restart above is counted for Retry alone.
  EXPECT_EQ(shutdown->closes, 2);
}

TEST_F(ServerConnectionTest, AnEventOfAnotherConnectionKeepsOursAndAnUnknownOneIsFatal) {
  connectToPeer();
  // Serves only as a handle that differs from ours. It points at a LoopbackPeer, so nothing may
  // use it as a connection.
  auto* other = reinterpret_cast<WirelaceConnection*>(&peer);
  server().connectionEvent(EventClosed, other);
  EXPECT_TRUE(server().isConnected());
  EXPECT_EQ(boxes(),
            (Lines{popup("Connection to the game has been lost.  You will need to login again to continue playing.")}));
  // The deletion of another connection passes without a box; the next boxes() call would list one
  // if it had come.
  server().connectionEvent(EventDeleted, other);
  EXPECT_TRUE(server().isConnected());
  server().connectionEvent(7, other);
  EXPECT_EQ(boxes(), (Lines{"Critical Error: Unknown Connection notify"}));
  // The process service records the exit code instead of ending the program, which is why the test
  // can go on and read it.
  EXPECT_EQ(services.process->exitCodes(), (std::vector<int>{1}));
}

TEST_F(ServerConnectionTest, TheLibrarysRefusalsAreShownWithItsText) {
  server().connect("nonsense");
  EXPECT_FALSE(server().isConnected());
  const Lines shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Error: connect failed: ", 0), 0u);
  // The library words its refusal itself, so the test only asks that something follows the fixed
  // beginning.
  EXPECT_GT(shown[0].size(), popup("connect failed: ").size());

  connectToPeer();
  // Stands in for the library from here on, with a write and a pump that both fail. It is set
  // after connectToPeer because that still needs the real functions.
  WirelaceApi refusing;
  refusing.writeToConnection = [](ConnectionHandle, const uint8_t*, int32_t) { return ErrorOperationFailed; };
  refusing.pumpConnection = [](ConnectionHandle) { return ErrorOperationFailed; };
  refusing.getLastError = [] { return u"no room"; };
  server().setWirelaceApi(refusing);
  server().write("<sendSettings/>");
  services.clock->advance(ServerInterface::kPumpMillis);
  // The write fails at once and the pump on the next tick, hence two boxes in this order, each
  // carrying the text of getLastError.
  EXPECT_EQ(boxes(), (Lines{popup("write failed: no room"), popup("pumping failed:no room")}));
}

TEST_F(ServerConnectionTest, TicksWaitWhileABoxIsUpAndNothingThrownEscapesThem) {
  connectToPeer();
  server().setMarkupMode(true);
  // A box opened by a handler pauses the pump; a tick that comes meanwhile does nothing.
  int later = 0;
  // This flag and the counter below start with values the checks reject, so a box callback that
  // did not run cannot pass for a paused pump.
  bool pumpingWhileUp = true;
  int ticksWhileUp = -1;
  TestHandler afterwards("zzLater", [&](TeskDomNode*, TeskDomNode*) {
    ++later;
    return nullptr;
  });
  TestHandler asks("zzAsk", [&](TeskDomNode*, TeskDomNode*) {
    services.boxes->onShow([&](const platform::BoxRequest&) {
      pumpingWhileUp = server().isPumpEnabled();
      // Flushes serve as the count of ticks that did work, since an ordinary tick flushes the
      // deferred text once, as the end of this test shows.
      const int flushes = output->flushes;
      peer.send("<zzLater/>\n");
      // The bytes travel in real time, which the fake clock does not move. The pause lets
      // <zzLater/> arrive, so that the ticks below have something they must leave alone.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      for (int i = 0; i < 3; ++i) server().pumpTick();
      ticksWhileUp = output->flushes - flushes;
    });
    showMessage("Question", "Shall we?");
    // The callback refers to locals of this test and would send <zzLater/> again at the next box,
    // so it is taken out as soon as the question is done.
    services.boxes->onShow(nullptr);
    return nullptr;
  });
  peer.send("<zzAsk/>\n");
  // The line held back while the box was up has to be handled afterwards: paused means late, not
  // lost.
  ASSERT_TRUE(tickUntil([&] { return later == 1; }));
  EXPECT_FALSE(pumpingWhileUp);
  EXPECT_EQ(ticksWhileUp, 0);
  EXPECT_TRUE(server().isPumpEnabled());
  boxes();

  // A tick that throws shows it, and the next tick runs.
  struct ThrowingOutput : RecordingStreamOutput {
    void flushDeferredText() override { throw std::runtime_error("window gone"); }
  };
  {
    // Replaces the fixture's output inside this block only; the flush count read afterwards
    // belongs to the recorder that is back in place.
    StreamOutputInstallation installed(std::make_shared<ThrowingOutput>());
    services.clock->advance(ServerInterface::kPumpMillis);
    EXPECT_EQ(boxes(), (Lines{popup("exception pumping")}));
  }
  const int before = output->flushes;
  services.clock->advance(ServerInterface::kPumpMillis);
  EXPECT_EQ(output->flushes, before + 1);
}

TEST_F(ServerConnectionTest, ABurstIsReadOnWithinOneTick) {
  connectToPeer();
  server().setMarkupMode(true);
  // With its line feed a line has 61 bytes, so the burst comes to 97,600 bytes and ends on a line
  // boundary.
  const std::string line = std::string(60, 'x') + "\n";
  std::string burst;
  for (int i = 0; i < 1600; ++i) burst += line;  // 96 KiB, twelve reads
  // The join directly below means that the whole burst has been handed to the network before the
  // first tick reads.
  std::thread sender([&] { peer.send(burst); });
  sender.join();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // A single tick, so all lines counted below were read within it. The bound is loose because the
  // amount that has arrived depends on the network.
  services.clock->advance(ServerInterface::kPumpMillis);
  // One read per tick would have shown some 130 lines now.
  EXPECT_GT(output->lines("smain").size(), 500u);
  // Further ticks bring the rest, and the exact count shows that no line was lost or split where
  // one read ended and the next began.
  ASSERT_TRUE(tickUntil([&] { return output->lines("smain").size() == 1600; }));
}

TEST_F(ServerConnectionTest, BeforeConnectingTicksOnlyDrainTheQueue) {
  clientFlags().localEcho = true;
  server().sendCommand("<b>one</b>", true, true);
  server().sendCommand("<b>two</b>", true, true);
  // The first command counts as sent directly even without a connection, and only the second
  // waits.
  EXPECT_EQ(server().queuedCommands(), 1u);
  services.clock->advance(ServerInterface::kPumpMillis);
  EXPECT_EQ(server().queuedCommands(), 0u);
  ASSERT_EQ(output->lines("smain").size(), 6u);
  EXPECT_EQ(output->lines("smain")[3], "<b>two</b>");
  // Before the first connect a missing connection is no error, unlike after a lost one, where the
  // same call opens a box.
  EXPECT_EQ(boxes(), Lines{});
}

TEST_F(ServerConnectionTest, TheRawInputWindowGetsACopyOfWhatArrives) {
  connectToPeer();
  server().setRawWindow("sxmlInput");
  peer.send("one\r\n<b>two</b>\r\n");
  ASSERT_TRUE(tickUntil([&] { return output->lines("sxmlInput").size() >= 2; }));
  // The copy is escaped so that tags can be read as text, and the carriage returns are gone.
  EXPECT_EQ(output->lines("sxmlInput"), (Lines{"one", "&lt;b&gt;two&lt;/b&gt;"}));
  server().setRawWindow("");
}

}  // namespace
}  // namespace kestrane::test
