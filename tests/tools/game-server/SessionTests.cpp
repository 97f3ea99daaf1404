/*
 * Plays short scenario texts through the parser and a session, with no socket and no real clock:
 * time goes in as a number and the client's bytes as strings. Each play() puts a new scenario and
 * session in place, so one test can run several in turn. What the session sends is taken out by
 * writes() or output(), so a check sees just what was written since the previous one. Failure
 * texts are compared whole, with the scenario's name and line number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tools/game-server/ScenarioParser.h"
#include "tools/game-server/Session.h"

namespace gameserver {
namespace {

// A session on a clock that moves only when the test says so; "${time}" starts at 5000.
class SessionTest : public ::testing::Test {
 public:  // the table of cases below drives the fixture
  void play(std::string_view text) {
    auto result = parseScenario(text, "t.scn");
    ASSERT_TRUE(std::holds_alternative<Scenario>(result)) << std::get<ParseError>(result).message;
    // The member is filled first because the session is built from it, not from the parser's
    // result.
    scenario = std::move(std::get<Scenario>(result));
    // now counts milliseconds from 100000, while 5000 is a clock in seconds: after advance(2500),
    // "${time}" gives 5002.
    session = std::make_unique<Session>(scenario, now, 5000);
    session->start(now);
  }
  void receive(std::string_view bytes) { session->receive(bytes, now); }
  void advance(std::int64_t millis) {
    now += millis;
    session->advance(now);
  }
  std::vector<std::string> writes() { return session->takeWrites(); }
  std::string output() {
    std::string all;
    // Joining loses the borders between writes, so tests that care where a send was split compare
    // writes() instead.
    for (const std::string& write : writes()) all += write;
    return all;
  }

  std::int64_t now = 100000;
  Scenario scenario;
  std::unique_ptr<Session> session;
};

TEST_F(SessionTest, SendsAtOnceAndSplitsASendAroundItsPause) {
  // The scenario itself holds \| here, which marks the place of the pause and is not sent.
  play("send Welcome\nsend-split 100 <mode id=\"GA\\|ME\"/>\nsend after\n");
  EXPECT_EQ(writes(), (std::vector<std::string>{"Welcome\n", "<mode id=\"GA"}));
  // At 99 ms neither the second half nor "after" may appear: the script runs in order, so the
  // pause holds back later sends too.
  advance(99);
  EXPECT_TRUE(writes().empty());
  advance(1);
  EXPECT_EQ(writes(), (std::vector<std::string>{"ME\"/>\n", "after\n"}));
  EXPECT_TRUE(session->scriptFinished());
  EXPECT_FALSE(session->isOver()) << "the session goes on with its rules until a close or a disconnection";
}

TEST_F(SessionTest, WaitsCountFromWhenTheyWereDueNotWhenTheyWereNoticed) {
  play("wait 100\nsend a\nwait 100\nsend b\n");
  // The first wait was due at 100 and is noticed at 150. The second counts from 100 and is due at
  // 200, so 50 ms more are enough; counted from 150 it would need 100.
  advance(150);
  EXPECT_EQ(output(), "a\n");
  advance(50);
  EXPECT_EQ(output(), "b\n");
}

TEST_F(SessionTest, ExpectationsTakeExactAndPatternLinesSplitAcrossReads) {
  play("expect <c>key\nexpect-match <c>/FE:\\S+ /VERSION:[\\d.]+ /P:WIN_\\S+ /XML\nsend ok\n");
  receive("<c>ke");
  EXPECT_EQ(output(), "");
  // This read ends the first line, whose \r must not count as part of it, and brings the whole
  // second line, so both expectations are met in one call.
  receive("y\r\n<c>/FE:KESTRANE /VERSION:1.0.0.0 /P:WIN_Linux /XML\n");
  EXPECT_EQ(output(), "ok\n");
  EXPECT_TRUE(session->failure().empty());
}

TEST_F(SessionTest, LinesThatComeEarlyWaitForTheExpectation) {
  play("wait 100\nexpect <c>look\nsend seen\n");
  receive("<c>look\n");
  advance(100);
  EXPECT_EQ(output(), "seen\n");

  play("wait 100\nexpect <c>look\n");
  // The wrong line is held during the wait as well, and fails the expectation once the script gets
  // there.
  receive("<c>other\n");
  advance(100);
  EXPECT_EQ(session->failure(), "t.scn:2: expected \"<c>look\", but the client sent \"<c>other\"");
}

TEST_F(SessionTest, NamesTheFirstUnmetExpectation) {
  struct Case {
    const char* scenario;
    // Receives the fixture itself, because a table entry has no access to the members of the
    // running test.
    std::function<void(SessionTest&)> client;
    const char* failure;
    bool serverCloses;
  };
  // An unprintable byte is shown as \x1B in the message. The server wants to close in each case
  // but the one where the client has already hung up. The last case goes one byte over the limit
  // and has no line end, so the session must not wait for one before it gives up.
  const Case cases[] = {
      {"send x\nexpect <c>look\n", [](SessionTest& t) { t.receive("<c>lo\x1Bk\n"); },
       "t.scn:2: expected \"<c>look\", but the client sent \"<c>lo\\x1Bk\"", true},
      {"send x\ntimeout 300\nexpect-match <c>.*\n", [](SessionTest& t) { t.advance(300); },
       "t.scn:3: expected a line matching /<c>.*/, but nothing came within 300 ms", true},
      {"expect a\nexpect b\n",
       [](SessionTest& t) {
         t.receive("a\n");
         t.session->clientDisconnected(t.now);
       },
       "t.scn:2: expected \"b\", but the client disconnected", false},
      {"expect a\non ^quit$\n  close\nend\n", [](SessionTest& t) { t.receive("quit\n"); },
       "t.scn:1: expected \"a\", but the scenario closed the connection at line 3", true},
      {"expect a\n", [](SessionTest& t) { t.receive(std::string(Session::kLongestClientLine + 1, 'x')); },
       "t.scn:1: the client sent a line longer than 1048576 bytes", true},
  };
  for (const Case& c : cases) {
    play(c.scenario);
    c.client(*this);
    EXPECT_TRUE(session->isOver()) << c.scenario;
    EXPECT_EQ(session->failure(), c.failure) << c.scenario;
    EXPECT_EQ(session->wantsClose(), c.serverCloses) << c.scenario;
  }
}

TEST_F(SessionTest, TimeOutIsNotReachedOneMillisecondEarly) {
  play("timeout 300\nexpect a\n");
  advance(299);
  EXPECT_FALSE(session->isOver());
  receive("a\n");
  EXPECT_TRUE(session->failure().empty());
}

TEST_F(SessionTest, EndsWellWhenTheScriptClosesOrTheClientLeavesAfterwards) {
  // A close ends the script early, so the expectation behind it counts as unmet, though the client
  // did nothing wrong.
  play("send bye\nclose\nexpect never\n");
  EXPECT_EQ(output(), "bye\n");
  EXPECT_TRUE(session->wantsClose());
  EXPECT_EQ(session->failure(), "t.scn:3: expected \"never\", but the scenario closed the connection at line 2");

  play("send bye\nclose\n");
  EXPECT_TRUE(session->wantsClose());
  EXPECT_TRUE(session->failure().empty());

  play("expect a\n");
  receive("a\n");
  // With the script finished, a client that leaves is no failure, and there is no connection left
  // for the server to close.
  session->clientDisconnected(now);
  EXPECT_TRUE(session->isOver());
  EXPECT_FALSE(session->wantsClose());
  EXPECT_TRUE(session->failure().empty());
  receive("b\n");
  EXPECT_EQ(output(), "") << "nothing more happens once the session is over";
}

TEST_F(SessionTest, RulesAnswerWithCapturesByStateWhileTheScriptWaitsAndAfterItEnds) {
  // The order of the rules matters: the catch-all ^<c>.*$ stands last, since it would otherwise
  // take the lines meant for the others. A rule with "in" applies in that state alone.
  play(
      "goto quay\n"
      "expect <c>ready\n"
      "in quay on ^<c>(?:go )?n$\n"
      "  goto market\n"
      "  send You walk north.\n"
      "end\n"
      "in market on ^<c>look$\n"
      "  show market\n"
      "end\n"
      "on ^<c>say (.*)$\n"
      "  send You say, \"${1:xml}\".\n"
      "end\n"
      "on ^<c>.*$\n"
      "  send What?\n"
      "end\n"
      "block market\n"
      "  send [Market] ${time}\n"
      "end\n");
  receive("<c>look\n");
  EXPECT_EQ(output(), "What?\n") << "the first rule that takes a line answers; look only answers in the market";
  receive("<c>go n\n");
  EXPECT_EQ(output(), "You walk north.\n");
  EXPECT_EQ(session->currentState(), "market");
  receive("<c>look\n");
  EXPECT_EQ(output(), "[Market] 5000\n");
  // The catch-all would match this line too, but the waiting expectation takes it first: the next
  // output holds no "What?".
  receive("<c>ready\n");
  EXPECT_TRUE(session->scriptFinished());
  receive("<c>say <hi> & bye\n");
  EXPECT_EQ(output(), "You say, \"&lt;hi&gt; &amp; bye\".\n");
  // 2500 ms are two whole seconds and a half, and the clock shows whole ones: 5000 becomes 5002.
  advance(2500);
  receive("<c>look\n");
  EXPECT_EQ(output(), "[Market] 5002\n");
  EXPECT_FALSE(session->isOver());
}

TEST_F(SessionTest, ALineNoRuleTakesFailsTheExpectationAtOnce) {
  play("expect <c>a\non ^_STATE .*$\nend\n");
  receive("_STATE CHATMODE OFF\n");
  EXPECT_FALSE(session->isOver()) << "a rule with no replies swallows the client's reports";
  receive("<c>b\n");
  EXPECT_EQ(session->failure(), "t.scn:1: expected \"<c>a\", but the client sent \"<c>b\"");
}

TEST_F(SessionTest, ARuleThatFailsEndsTheSessionWithItsMessageAfterTheScriptToo) {
  play("expect <c>quit\ngoto quitting\nin quitting on ^<c>quit$\n  fail a second quit\nend\n");
  // This line meets the expectation, and the script then goes to the state "quitting". The rule
  // there can therefore answer no earlier than the second quit.
  receive("<c>quit\n");
  EXPECT_TRUE(session->scriptFinished());
  EXPECT_FALSE(session->isOver());
  receive("<c>quit\n");
  EXPECT_TRUE(session->isOver());
  EXPECT_TRUE(session->wantsClose());
  EXPECT_EQ(session->failure(), "t.scn:4: a second quit");
}

}  // namespace
}  // namespace gameserver
