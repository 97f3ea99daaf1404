#pragma once
// A game server's end of one connection on loopback, for the benchmarks that time the real
// program: it listens on a port of its own, accepts the first connection, reads what comes
// without waiting, and writes from a thread of its own (the program may read slower than it is
// written).
#include <cstddef>
#include <string>
#include <thread>

namespace kestrane::e2e {

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // 0 when no port could be had.
  int port() const { return port_; }
  bool connected() const { return peer_ >= 0; }
  // Accepts and reads without waiting; true once that text has come since offset `from` of all
  // that came.
  bool received(const std::string& text, std::size_t from = 0);
  // How many bytes came so far.
  std::size_t receivedSize() const { return received_.size(); }
  // Writes the bytes from a thread, once the bytes sent before have gone.
  void send(std::string bytes);
  // Ends the connection both ways.
  void close();

 private:
  bool accept();

  int listener_ = -1;
  int peer_ = -1;
  int port_ = 0;
  std::string received_;
  std::thread writer_;
};

}  // namespace kestrane::e2e
