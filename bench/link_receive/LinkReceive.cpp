// How fast a burst of game output comes in through the link's own pump: a loopback server sends
// 100,000 lines of the game link's corpus at once; the client side is the real connection, pumped
// by ServerInterface::pumpTick every 20 ms as the program's timer does, with the time between ticks
// left to the event loop (here: asleep). The lines go to a window that drops them, so the figure
// is what the pump lets through, not what painting costs. Reports lines per second (min / median /
// max of 5 runs) and the longest tick, in the thread's own time (what other load on the machine
// takes from it not counted) and on the wall clock. Report only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/link_ingest/LinkCorpus.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the paragraphs and drops them.
class CountingOutput : public kestrane::StreamOutput {
 public:
  std::string currentWindowKey() const override { return "smain"; }
  void appendParagraph(std::unique_ptr<kestrane::TeskDomNode>, bool) override { ++paragraphs; }
  void appendTextToWindow(std::string_view, std::string_view, bool) override {}
  void flushDeferredText() override {}
  long paragraphs = 0;
};

// A listening socket on loopback; its one client gets the bytes as fast as it takes them, and
// the connection stays open until the server ends.
class BurstServer {
 public:
  explicit BurstServer(const std::string& bytes) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    thread_ = std::thread([this, &bytes] {
      peer_ = ::accept(listener_, nullptr, nullptr);
      for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t done = ::send(peer_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) break;
        sent += static_cast<std::size_t>(done);
      }
    });
  }
  ~BurstServer() {
    thread_.join();
    ::close(peer_);
    ::close(listener_);
  }
  BurstServer(const BurstServer&) = delete;
  BurstServer& operator=(const BurstServer&) = delete;
  int port = 0;

 private:
  int listener_ = -1;
  int peer_ = -1;
  std::thread thread_;
};

double threadMillis() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Run {
  double linesPerSecond = 0;
  double longestTickMillis = 0;
  double longestTickThreadMillis = 0;
};

Run receiveBurst(const std::string& bytes, long paragraphs, std::int64_t lines) {
  auto output = std::make_shared<CountingOutput>();
  kestrane::StreamOutputInstallation installed(output);
  kestrane::ServerInterface& link = kestrane::ServerInterface::instance();
  link.reset();
  link.setMarkupMode(true);
  BurstServer server(bytes);
  link.connect("tcp:127.0.0.1:" + std::to_string(server.port));
  // Timed from the tick that brought the first line.
  Clock::time_point start{};
  Run run;
  for (Clock::time_point tick = Clock::now(); output->paragraphs < paragraphs; tick += std::chrono::milliseconds(20)) {
    std::this_thread::sleep_until(tick);
    const auto began = Clock::now();
    const double threadBegan = threadMillis();
    link.pumpTick();
    run.longestTickThreadMillis = std::max(run.longestTickThreadMillis, threadMillis() - threadBegan);
    const auto ended = Clock::now();
    if (start == Clock::time_point{} && output->paragraphs > 0) start = began;
    run.longestTickMillis =
        std::max(run.longestTickMillis, std::chrono::duration<double, std::milli>(ended - began).count());
    if (tick < began - std::chrono::milliseconds(20)) tick = began;  // a late tick does not bunch the next ones
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.linesPerSecond = static_cast<double>(lines) / seconds;
  link.reset();
  return run;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const kestrane::bench::LinkCorpus& corpus = kestrane::bench::linkCorpus();
  constexpr std::int64_t kLines = 100000;
  std::string bytes;
  for (std::int64_t lines = 0; lines < kLines; lines += corpus.lines) bytes += corpus.bytes;
  std::size_t end = 0;
  for (std::int64_t i = 0; i < kLines; ++i) end = bytes.find('\n', end) + 1;
  bytes.resize(end);

  // How many paragraphs those lines make: the run ends when the last has come.
  long paragraphs = 0;
  {
    auto output = std::make_shared<CountingOutput>();
    kestrane::StreamOutputInstallation installed(output);
    kestrane::ServerInterface& link = kestrane::ServerInterface::instance();
    link.reset();
    link.setMarkupMode(true);
    link.dataReceived(bytes.data(), bytes.size());
    paragraphs = output->paragraphs;
    link.reset();
  }

  std::vector<Run> runs;
  for (int i = 0; i < 5; ++i) runs.push_back(receiveBurst(bytes, paragraphs, kLines));
  std::vector<double> rates;
  double longest = 0;
  double longestOwn = 0;
  for (const Run& r : runs) {
    rates.push_back(r.linesPerSecond);
    longest = std::max(longest, r.longestTickMillis);
    longestOwn = std::max(longestOwn, r.longestTickThreadMillis);
  }
  std::sort(rates.begin(), rates.end());
  std::printf(
      "%lld lines of %zu bytes through the 20 ms pump: %.0f / %.0f / %.0f lines/s (min / median / max of %zu)\n",
      static_cast<long long>(kLines), bytes.size(), rates.front(), rates[rates.size() / 2], rates.back(), rates.size());
  std::printf("longest tick: %.1f ms of the thread's own time, %.1f ms on the wall clock (a frame is 16.7 ms)\n",
              longestOwn, longest);
  return 0;
}
