// Received data through the server connection: what each escape does, and a line that never
// ends.
#include <gtest/gtest.h>

#include <limits>

#include "kestrane/platform/HeldSeconds.h"
#include "tests/kestrane/link/server/LinkFixture.h"

namespace kestrane::test {
namespace {

using ReceivedDataTest = LinkFixture;

const std::string kEsc =
    "\x1C"
    "BV";

TEST_F(ReceivedDataTest, EachEscapeLetter) {
  struct Case {
    const char* name;
    bool markup;
    std::string bytes;
    Lines sent;
    Lines shown;
    Lines events;
    bool markupAfter;
  } cases[] = {
      {"'B' in the plain phase answers and switches", false, kEsc + "B\n", {"<c>"}, {}, {}, true},
      {"'B' in markup mode does nothing", true, kEsc + "B\n", {}, {}, {}, true},
      {"'w' answers in the plain phase", false, kEsc + "w\n", {"<c>"}, {}, {}, false},
      {"'w' answers in markup mode", true, kEsc + "w\n", {"<c>"}, {}, {}, true},
      {"'q' shows the prompt once and shows a waiting menu",
       true,
       kEsc + "q\n" + kEsc + "q\n",
       {},
       {"[smain] &gt;"},
       {"pending menu", "pending menu"},
       true},
      {"'o' is cut out", true, "a" + kEsc + "o\nb\n", {}, {"[smain] ab\n"}, {}, true},
      {"any other letter is cut out", false, "a" + kEsc + "Z\nb\n", {}, {"[smain] ab\n"}, {}, false},
  };
  for (const Case& c : cases) {
    server().reset();
    server().setLineWriter(&lines);
    server().setMarkupMode(c.markup);
    receive(c.bytes);
    EXPECT_EQ(sent(), c.sent) << c.name;
    EXPECT_EQ(output->take(), c.shown) << c.name;
    EXPECT_EQ(takeEvents(), c.events) << c.name;
    EXPECT_EQ(server().isMarkupMode(), c.markupAfter) << c.name;
  }
}

TEST_F(ReceivedDataTest, ALineThatNeverEndsIsReportedDroppedAndReadingGoesOn) {
  server().setMarkupMode(true);
  const std::string chunk(64 * 1024, 'x');
  for (std::size_t fed = 0; fed <= ReceivedDataReader::kMaxLineBytes + chunk.size(); fed += chunk.size()) {
    receive(chunk);
    ASSERT_LE(server().pendingBytes(), ReceivedDataReader::kMaxLineBytes + chunk.size());
  }
  receive("still that line\n<b>next</b>\n");
  const Lines reports = sent();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("<c>_error line of ", 0), 0u) << reports[0];
  EXPECT_NE(reports[0].find(" bytes without a line end dropped"), std::string::npos) << reports[0];
  EXPECT_EQ(output->take(), (Lines{"[smain] <b>next</b>\n"}));
  EXPECT_EQ(server().pendingBytes(), 0u);
}

TEST_F(ReceivedDataTest, TheLinesOfOneReadShareOneReadingOfTheClock) {
  std::vector<std::int64_t> stamps;
  TestHandler tick("zzTick", [&](TeskDomNode*, TeskDomNode*) {
    stamps.push_back(platform::wallSeconds());
    services.clock->advance(2000);
    return nullptr;
  });
  const std::int64_t start = services.clock->epochMillis() / 1000;
  receiveMarkup("<zzTick/>\n<zzTick/>\n");
  receiveMarkup("<zzTick/>\n");
  EXPECT_EQ(stamps, (std::vector<std::int64_t>{start, start, start + 4}));
  EXPECT_EQ(platform::wallSeconds(), start + 6) << "outside a read: the clock";
}

// A library whose pumps read one chunk of the given size each, reads chunks in all (after that
// the connection is drained and a pump reads nothing), and take the given time. After pauseAfter
// chunks the sender falls behind: pumps read nothing until the clock reaches pausedUntil.
struct TimedReads {
  static inline platform::FakeClock* clock = nullptr;
  static inline std::size_t readBytes = 0;
  static inline std::int64_t pumpMillis = 0;
  static inline int reads = 0;
  static inline int pumps = 0;
  static inline int delivered = 0;
  static inline int pauseAfter = -1;
  static inline std::int64_t pausedUntil = 0;

  // No pause, nothing pumped yet.
  static void restart() {
    pumps = 0;
    delivered = 0;
    pauseAfter = -1;
  }

  static WirelaceApi api() {
    WirelaceApi a;
    a.createConnection = [](const char16_t*, const char16_t*, ConnectionEventCallback, ConnectionDataCallback) {
      return reinterpret_cast<ConnectionHandle>(&pumps);
    };
    a.setConnectionWriteTimeout = [](ConnectionHandle, int32_t) { return uint32_t{WIRELACE_SUCCESS}; };
    a.pumpConnection = [](ConnectionHandle) {
      ++pumps;
      const bool behind = delivered == pauseAfter && clock->tickMillis() < pausedUntil;
      if (delivered < reads && !behind) {
        ++delivered;
        const std::string read(readBytes - 1, 'x');
        ServerInterface::instance().dataReceived((read + "\n").data(), readBytes);
      }
      clock->advance(pumpMillis);
      return uint32_t{WIRELACE_SUCCESS};
    };
    return a;
  }
};

TEST_F(ReceivedDataTest, WithinATickTheLibraryIsPumpedAgainWhileItsReadsBringBytes) {
  constexpr int kEndless = 1 << 20;
  struct Case {
    std::size_t readBytes;
    std::int64_t pumpMillis;
    int reads;
    int pumps;
  } cases[] = {
      // Full reads: again until half the tick has gone (3, 6, 9, then 12 ms).
      {ServerInterface::kLibraryReadBytes, 3, kEndless, 4},
      // A read that did not fill the library's buffer: the sender had not caught up yet, so on.
      {ServerInterface::kLibraryReadBytes - 1, 3, kEndless, 4},
      // A pump that reads nothing: the connection is drained, the rest waits for the next tick.
      {100, 0, 2, 3},
      {ServerInterface::kLibraryReadBytes, 0, 0, 1},
  };
  TimedReads::clock = services.clock.get();
  for (const Case& c : cases) {
    server().reset();
    server().setMarkupMode(true);
    server().setWirelaceApi(TimedReads::api());
    server().connect("tcp:127.0.0.1:1");
    TimedReads::readBytes = c.readBytes;
    TimedReads::pumpMillis = c.pumpMillis;
    TimedReads::reads = c.reads;
    TimedReads::restart();
    server().pumpTick();
    EXPECT_EQ(TimedReads::pumps, c.pumps)
        << c.reads << " reads of " << c.readBytes << " bytes in " << c.pumpMillis << " ms";
  }
  // A clock that stands still does not hold the tick for ever.
  TimedReads::readBytes = ServerInterface::kLibraryReadBytes;
  TimedReads::pumpMillis = 0;
  TimedReads::reads = kEndless;
  TimedReads::restart();
  server().pumpTick();
  EXPECT_GT(TimedReads::pumps, 1);
  EXPECT_LT(TimedReads::pumps, 1000);
}

TEST_F(ReceivedDataTest, ABurstATickCannotTakeIsReadOnWhenTheLoopIsIdleWhileCommandsKeepTheTicksPace) {
  // A clock that stands still: each tick or idle call reads its most, 128 pumps.
  constexpr int kBurstReads = 300;
  TimedReads::clock = services.clock.get();
  TimedReads::readBytes = ServerInterface::kLibraryReadBytes;
  TimedReads::pumpMillis = 0;
  TimedReads::reads = kBurstReads;
  TimedReads::restart();
  server().setMarkupMode(true);
  server().setWirelaceApi(TimedReads::api());
  server().connect("tcp:127.0.0.1:1");
  server().setLineWriter(&lines);

  server().pumpTick();
  const int inTick = TimedReads::pumps;
  ASSERT_LT(inTick, kBurstReads) << "the tick took the whole burst: nothing is left to read on";
  // Two commands in one tick: the second waits for the next tick, idle reading or not.
  server().sendCommand("first", false, true);
  server().sendCommand("second", false, true);
  services.clock->advance(1);
  EXPECT_GT(TimedReads::pumps, inTick) << "no reading on once the loop was idle";
  EXPECT_EQ(sentSoFar(), (Lines{"<c>first"}));

  // Read on until a pump brings nothing; the drained connection is looked at again for a few
  // milliseconds, then no more until the next tick.
  services.clock->advance(5);
  EXPECT_EQ(TimedReads::delivered, kBurstReads);
  services.clock->advance(20);
  const int drained = TimedReads::pumps;
  services.clock->advance(100);
  EXPECT_EQ(TimedReads::pumps, drained) << "a drained connection is still read without a tick";
  EXPECT_EQ(services.clock->runningTimers(), 0U);
  EXPECT_EQ(sentSoFar(), (Lines{"<c>first"}));
  server().pumpTick();
  EXPECT_EQ(sentSoFar(), (Lines{"<c>first", "<c>second"}));
}

TEST_F(ReceivedDataTest, ASenderAMomentBehindIsReadOnWithinAMillisecondNotAtTheNextTick) {
  TimedReads::clock = services.clock.get();
  TimedReads::readBytes = ServerInterface::kLibraryReadBytes;
  TimedReads::pumpMillis = 0;
  TimedReads::reads = 400;
  TimedReads::restart();
  TimedReads::pauseAfter = 300;
  TimedReads::pausedUntil = std::numeric_limits<std::int64_t>::max();
  server().setMarkupMode(true);
  server().setWirelaceApi(TimedReads::api());
  server().connect("tcp:127.0.0.1:1");
  server().setLineWriter(&lines);

  server().pumpTick();
  for (int i = 0; i < 10 && TimedReads::delivered < 300; ++i) services.clock->advance(1);
  ASSERT_EQ(TimedReads::delivered, 300);
  // The sender comes back 3 ms later, long before the next tick.
  TimedReads::pausedUntil = services.clock->tickMillis() + 3;
  services.clock->advance(5);
  EXPECT_EQ(TimedReads::delivered, 400);
  // A connection drained for good is left to the ticks.
  services.clock->advance(100);
  const int pumps = TimedReads::pumps;
  services.clock->advance(100);
  EXPECT_EQ(TimedReads::pumps, pumps);
}

}  // namespace
}  // namespace kestrane::test
