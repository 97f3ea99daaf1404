#pragma once
// Test double for a game server at the other end of a real TCP connection: listens on
// 127.0.0.1 (a free port), accepts one client, sends bytes as the test gives them and collects
// the lines the client sends. Plain POSIX sockets: nothing of the client or the library.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::test {

class LoopbackPeer {
 public:
  LoopbackPeer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackPeer() {
    closeClient();
    if (listener_ >= 0) ::close(listener_);
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int port() const { return port_; }
  // The transport specification the client connects with.
  std::string spec() const { return "tcp:127.0.0.1:" + std::to_string(port_); }

  // Accepts the client when it has come; false while it has not.
  bool tryAccept() {
    if (client_ >= 0) return true;
    pollfd poller{listener_, POLLIN, 0};
    if (::poll(&poller, 1, 0) <= 0) return false;
    client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return client_ >= 0;
  }
  bool connected() const { return client_ >= 0; }

  // Sends every byte (blocking).
  void send(std::string_view bytes) {
    while (client_ >= 0 && !bytes.empty()) {
      const ssize_t sent = ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
  }
  // Ends the connection from the server's side.
  void closeClient() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
  }

  // The lines the client sent so far (without their LF), read without waiting; also true at
  // the client's end of the connection through clientClosed().
  std::vector<std::string> lines() {
    collect();
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t lf = received_.find('\n'); lf != std::string::npos; lf = received_.find('\n', start)) {
      out.push_back(received_.substr(start, lf - start));
      start = lf + 1;
    }
    received_.erase(0, start);
    taken_.insert(taken_.end(), out.begin(), out.end());
    return out;
  }
  // Every line taken by lines() so far.
  const std::vector<std::string>& allLines() const { return taken_; }
  bool clientClosed() {
    collect();
    return clientClosed_;
  }

 private:
  void collect() {
    while (client_ >= 0 && !clientClosed_) {
      pollfd poller{client_, POLLIN, 0};
      if (::poll(&poller, 1, 0) <= 0) return;
      char buffer[8192];
      const ssize_t got = ::recv(client_, buffer, sizeof buffer, 0);
      if (got <= 0) {
        clientClosed_ = true;
        return;
      }
      received_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
  bool clientClosed_ = false;
  std::string received_;
  std::vector<std::string> taken_;
};

}  // namespace kestrane::test
