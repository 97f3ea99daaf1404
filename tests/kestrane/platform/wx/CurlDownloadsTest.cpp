// What the real downloads (libcurl) hold together against a web server on loopback, with small
// limits: transfers beyond the cap wait their turn in order, a full queue refuses, and bodies
// beyond the budget of bytes pause until older ones are done. Time is the test's own: the
// downloads' timer ticks as the test advances it.
#include "kestrane/platform/wx/CurlDownloads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kestrane/platform/Services.h"
#include "support/kestrane/platform/FakeClock.h"
#include "support/kestrane/platform/LoopbackHttpServer.h"
#include "support/kestrane/platform/RecordingDebugOutput.h"

namespace kestrane::platform {
namespace {

class CurlDownloadsCap : public ::testing::Test {
 protected:
  CurlDownloadsCap() { Services::instance().install(std::shared_ptr<DebugOutput>(debug)); }

  std::unique_ptr<CurlDownloads> downloads(CurlDownloadLimits limits, std::int64_t stallMillis = 30000) {
    return std::make_unique<CurlDownloads>(*clock, *clock, stallMillis, limits);
  }
  // Ticks (a little real time each) until the condition holds; false when that takes too long.
  bool tickUntil(const std::function<bool()>& condition) {
    for (int step = 0; step < 2000; ++step) {
      if (condition()) return true;
      clock->advance(CurlDownloads::kPollMillis);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }
  // A few ticks, for what must not happen meanwhile.
  void tick(int count) {
    for (int i = 0; i < count; ++i) {
      clock->advance(CurlDownloads::kPollMillis);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // The paths the server was asked for, in order.
  std::vector<std::string> asked() const {
    std::vector<std::string> paths;
    for (const auto& request : server.received()) paths.push_back(request.path);
    return paths;
  }
  // A completion that writes down the path and the body (or "error").
  DownloadService::Completion record(const std::string& path) {
    return [this, path](const DownloadResult& result) {
      done.push_back(path + ":" + (result.ok ? result.data : "error " + result.error));
    };
  }

  ServicesScope scope;
  std::shared_ptr<RecordingDebugOutput> debug = std::make_shared<RecordingDebugOutput>();
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  LoopbackHttpServer server;
  std::vector<std::string> done;
};

TEST_F(CurlDownloadsCap, RequestsBeyondTheCapWaitTheirTurnInOrderAndAFullQueueRefuses) {
  LoopbackHttpServer::Answer stalling;
  stalling.body = "0123456789";
  stalling.stall = true;
  server.serve("/stall1", stalling);
  server.serve("/stall2", stalling);
  for (const char* path : {"/a", "/b", "/c"}) server.serve(path, std::string("body") + path);
  auto curl = downloads({.inFlight = 2, .waiting = 3, .heldBytes = 1u << 20});

  const auto first = curl->request(server.url("/stall1"), record("/stall1"));
  const auto second = curl->request(server.url("/stall2"), record("/stall2"));
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  std::vector<DownloadService::RequestId> waiting;
  for (const char* path : {"/a", "/b", "/c"}) waiting.push_back(curl->request(server.url(path), record(path)));
  for (const auto id : waiting) EXPECT_NE(id, 0u);
  EXPECT_EQ(curl->request(server.url("/a"), record("/refused")), 0u);
  EXPECT_NE(debug->text().find("Download refused: 3 wait already: " + server.url("/a")), std::string::npos)
      << debug->text();

  // The two stalled transfers hold both places: nothing else is asked for, however long it waits.
  ASSERT_TRUE(tickUntil([&] { return server.received().size() >= 2; }));
  tick(25);
  EXPECT_EQ(asked().size(), 2u);
  EXPECT_EQ(curl->inFlight(), 2u);
  EXPECT_EQ(curl->pending(), 5u);

  // One waiting request leaves the queue unasked; a place made free goes to the others in turn.
  curl->cancel(waiting[2]);
  curl->cancel(first);
  ASSERT_TRUE(tickUntil([&] { return done.size() == 2; }));
  EXPECT_EQ(done, (std::vector<std::string>{"/a:body/a", "/b:body/b"}));
  const std::vector<std::string> paths = asked();
  EXPECT_EQ(std::vector<std::string>(paths.begin() + 2, paths.end()), (std::vector<std::string>{"/a", "/b"}));
  EXPECT_EQ(curl->pending(), 1u);
  curl->cancel(second);
  EXPECT_EQ(curl->pending(), 0u);
  EXPECT_EQ(clock->runningTimers(), 0u);
  EXPECT_EQ(done.size(), 2u);
}

// The room a body takes counts once the server has announced its length; the oldest transfer goes on
// whatever it takes.
TEST_F(CurlDownloadsCap, BodiesBeyondTheBudgetWaitForRoomAndComeWhole) {
  constexpr std::size_t kBody = 60000;
  LoopbackHttpServer::Answer stalling;
  stalling.body = std::string(200000, 's');  // announced whole, half of it sent
  stalling.stall = true;
  server.serve("/stall", stalling);
  for (char c : {'a', 'b', 'c'}) server.serve(std::string("/") + c, std::string(kBody, c));
  auto curl = downloads({.inFlight = 4, .waiting = 10, .heldBytes = 150000});
  const auto stalled = curl->request(server.url("/stall"), record("/stall"));
  ASSERT_TRUE(tickUntil([&] { return curl->heldBytes() > 0; }));
  for (char c : {'a', 'b', 'c'}) {
    const std::string path = std::string("/") + c;
    ASSERT_NE(curl->request(server.url(path), record(path)), 0u);
  }
  // Each of them would take the bodies past the budget: they wait, their servers answered.
  ASSERT_TRUE(tickUntil([&] { return server.received().size() == 4; }));
  tick(25);
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(curl->heldBytes(), 200000u);

  curl->cancel(stalled);
  ASSERT_TRUE(tickUntil([&] { return done.size() == 3; }));
  for (char c : {'a', 'b', 'c'}) {
    const std::string expected = std::string("/") + c + ":" + std::string(kBody, c);
    EXPECT_NE(std::find(done.begin(), done.end(), expected), done.end()) << c;
  }
  EXPECT_EQ(curl->peakHeldBytes(), 200000u);
  EXPECT_EQ(curl->heldBytes(), 0u);
  EXPECT_EQ(clock->runningTimers(), 0u);
}

// A transfer that waits for room receives nothing meanwhile: that is not the server stalling. It
// comes once the stalled one that held the room has ended.
TEST_F(CurlDownloadsCap, ATransferWaitingForRoomIsNotTakenForAStalledOne) {
  // Long enough, in the test's ticks, for a loaded machine to bring the first bytes before it.
  constexpr std::int64_t kStallMillis = 20000;
  LoopbackHttpServer::Answer stalling;
  stalling.body = std::string(200000, 's');  // announced whole, half of it sent
  stalling.stall = true;
  server.serve("/stall", stalling);
  server.serve("/small", std::string(10000, 'm'));
  auto curl = downloads({.inFlight = 2, .waiting = 10, .heldBytes = 150000}, kStallMillis);
  ASSERT_NE(curl->request(server.url("/stall"), record("/stall")), 0u);
  ASSERT_TRUE(tickUntil([&] { return curl->heldBytes() > 0; }));
  ASSERT_NE(curl->request(server.url("/small"), record("/small")), 0u);
  ASSERT_TRUE(tickUntil([&] { return done.size() == 2; }));
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].rfind("/stall:error no data for", 0), 0u) << done[0];
  EXPECT_EQ(done[1], "/small:" + std::string(10000, 'm'));
  EXPECT_EQ(curl->heldBytes(), 0u);
}

}  // namespace
}  // namespace kestrane::platform
