#pragma once
// A hostile game server's end of one connection on loopback: it answers the program's greeting,
// then writes one block of lines over and over, as fast as the program takes them, until it is
// told to stop; meanwhile it reads what the program sends and notes when each line came.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kestrane::e2e {

class FloodServer {
 public:
  using Clock = std::chrono::steady_clock;

  FloodServer();
  ~FloodServer();
  FloodServer(const FloodServer&) = delete;
  FloodServer& operator=(const FloodServer&) = delete;

  // 0 when no port could be had.
  int port() const { return port_; }
  // Waits for the program's greeting (its line that ends in "/XML") and sends `opening`; false
  // when the greeting does not come in time.
  bool greet(const std::string& opening, std::chrono::milliseconds patience);
  // Writes `block` over and over from a thread of its own, until stopFlood or the end of the
  // connection.
  void startFlood(std::string block);
  void stopFlood();
  // The bytes of the flood written so far.
  std::size_t flooded() const { return flooded_.load(); }
  // The share of the flood's time so far that the server waited for room to write: near 1 when the
  // program takes the lines slower than they come.
  double waitedShare() const;
  // When the program sent that line, waited for; none when it did not come in time.
  std::optional<Clock::time_point> lineCame(const std::string& line, std::chrono::milliseconds patience);
  // Every line the program sent so far.
  std::vector<std::string> lines();

 private:
  struct Line {
    std::string text;
    Clock::time_point came;
  };
  void read();

  int listener_ = -1;
  int peer_ = -1;
  int port_ = 0;
  std::atomic<bool> ending_{false};
  std::atomic<bool> flooding_{false};
  std::atomic<std::size_t> flooded_{0};
  Clock::time_point floodStart_{};
  std::atomic<std::int64_t> waitedMicros_{0};
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Line> lines_;
  std::thread reader_;
  std::thread writer_;
};

}  // namespace kestrane::e2e
