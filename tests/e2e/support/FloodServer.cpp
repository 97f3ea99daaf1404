/*
 * Plays a server for one connection with two threads: the reader accepts the program and records
 * its lines with their times, the writer repeats a block while flooding_ holds. The reader
 * publishes peer_ and lines_ under mutex_ and wakes greet and lineCame through arrived_.
 * startFlood does nothing until a peer is there, so a successful greet comes first. The flags and
 * counters that the writer shares with the caller are atomic.
 */
#include "e2e/support/FloodServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "e2e/support/LoopbackListener.h"

namespace kestrane::e2e {

FloodServer::FloodServer() {
  const LoopbackListener listener = listenOnLoopback();
  listener_ = listener.fd;
  port_ = listener.port;
  if (listener_ >= 0) reader_ = std::thread([this] { read(); });
}

// Both threads are joined before the descriptors close, so neither can poll a number that has
// since been given to another file.
FloodServer::~FloodServer() {
  ending_ = true;
  stopFlood();
  if (reader_.joinable()) reader_.join();
  if (peer_ >= 0) ::close(peer_);
  if (listener_ >= 0) ::close(listener_);
}

void FloodServer::read() {
  // Polls with a short wait, so that the end of the test is seen.
  pollfd listening{listener_, POLLIN, 0};
  while (!ending_ && ::poll(&listening, 1, 50) <= 0) {
  }
  if (ending_) return;
  const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer < 0) return;
  {
    std::lock_guard lock(mutex_);
    peer_ = peer;
  }
  std::string partial;
  pollfd reading{peer, POLLIN, 0};
  while (!ending_) {
    if (::poll(&reading, 1, 50) <= 0) continue;
    char buffer[65536];
    const ssize_t got = ::recv(peer, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    // Lines completed by one read share its time; a line split over two reads gets the time of the
    // second.
    const Clock::time_point now = Clock::now();
    partial.append(buffer, static_cast<std::size_t>(got));
    std::lock_guard lock(mutex_);
    for (std::size_t end = partial.find('\n'); end != std::string::npos; end = partial.find('\n')) {
      std::string text = partial.substr(0, end);
      if (!text.empty() && text.back() == '\r') text.pop_back();
      lines_.push_back({std::move(text), now});
      partial.erase(0, end + 1);
    }
    arrived_.notify_all();
  }
}

bool FloodServer::greet(const std::string& opening, std::chrono::milliseconds patience) {
  int peer = -1;
  {
    std::unique_lock lock(mutex_);
    const bool greeted = arrived_.wait_for(lock, patience, [this] {
      return std::any_of(lines_.begin(), lines_.end(), [](const Line& l) { return l.text.ends_with("/XML"); });
    });
    if (!greeted) return false;
    // Copied under the lock so that the send below runs without it and the reader can go on
    // recording lines.
    peer = peer_;
  }
  std::size_t sent = 0;
  while (sent < opening.size()) {
    const ssize_t n = ::send(peer, opening.data() + sent, opening.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

void FloodServer::startFlood(std::string block) {
  stopFlood();
  int peer = -1;
  {
    std::lock_guard lock(mutex_);
    peer = peer_;
  }
  if (peer < 0 || block.empty()) return;
  flooding_ = true;
  floodStart_ = Clock::now();
  // flooded_ is not reset here, so it adds up over successive floods.
  waitedMicros_ = 0;
  writer_ = std::thread([this, peer, block = std::move(block)] {
    std::size_t at = 0;
    pollfd writing{peer, POLLOUT, 0};
    while (flooding_) {
      const Clock::time_point asked = Clock::now();
      const int ready = ::poll(&writing, 1, 50);
      waitedMicros_ += std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asked).count();
      if (ready <= 0) continue;
      // MSG_DONTWAIT takes what fits instead of blocking, so flooding_ is soon looked at again and
      // stopFlood's join can finish.
      const ssize_t n = ::send(peer, block.data() + at, block.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return;
      flooded_ += static_cast<std::size_t>(n);
      // Resumes where the last write stopped, which keeps lines whole. In a 100-byte block, 20
      // bytes written from 80 bring at back to 0.
      at = (at + static_cast<std::size_t>(n)) % block.size();
    }
  });
}

// 1.5 s spent in poll out of 2 s gives 0.75. The elapsed time runs on after stopFlood, so the
// share sinks from then on.
double FloodServer::waitedShare() const {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - floodStart_).count();
  return micros > 0 ? static_cast<double>(waitedMicros_.load()) / static_cast<double>(micros) : 0;
}

void FloodServer::stopFlood() {
  flooding_ = false;
  if (writer_.joinable()) writer_.join();
}

// Lines that came before the call count too, and the first match wins: a line sent twice gives its
// earlier time.
std::optional<FloodServer::Clock::time_point> FloodServer::lineCame(const std::string& line,
                                                                    std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex_);
  std::optional<Clock::time_point> came;
  arrived_.wait_for(lock, patience, [&] {
    for (const Line& l : lines_) {
      if (l.text != line) continue;
      came = l.came;
      return true;
    }
    return false;
  });
  return came;
}

std::vector<std::string> FloodServer::lines() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const Line& l : lines_) texts.push_back(l.text);
  return texts;
}

}  // namespace kestrane::e2e
