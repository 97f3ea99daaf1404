/*
 * Plays a server for one connection, driven by the test's own polling. received() takes the
 * connection if need be, reads what is there without waiting and searches received_, which keeps
 * earlier text. send() writes from a thread and needs a connection already taken.
 */
#include "e2e/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

#include "e2e/support/LoopbackListener.h"

namespace kestrane::e2e {

LoopbackServer::LoopbackServer() {
  const LoopbackListener listener = listenOnLoopback();
  listener_ = listener.fd;
  port_ = listener.port;
}

LoopbackServer::~LoopbackServer() {
  // The shutdown makes a send blocked on a full socket return, so the join can end.
  if (writer_.joinable()) {
    if (peer_ >= 0) ::shutdown(peer_, SHUT_RDWR);
    writer_.join();
  }
  if (peer_ >= 0) ::close(peer_);
  if (listener_ >= 0) ::close(listener_);
}

bool LoopbackServer::accept() {
  if (peer_ >= 0) return true;
  pollfd p{listener_, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  return peer_ >= 0;
}

bool LoopbackServer::received(const std::string& text, std::size_t from) {
  if (!accept()) return false;
  pollfd p{peer_, POLLIN, 0};
  while (::poll(&p, 1, 0) > 0) {
    char buffer[65536];
    const ssize_t got = ::read(peer_, buffer, sizeof buffer);
    if (got <= 0) break;
    received_.append(buffer, static_cast<std::size_t>(got));
  }
  return from <= received_.size() && received_.find(text, from) != std::string::npos;
}

void LoopbackServer::send(std::string bytes) {
  // Joining the former writer keeps the bytes of two calls in order; assigning over a joinable
  // thread would end the program.
  if (writer_.joinable()) writer_.join();
  writer_ = std::thread([this, bytes = std::move(bytes)] {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(peer_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  });
}

void LoopbackServer::close() {
  // The descriptor stays open for the destructor, as the writer may still be using it.
  if (peer_ >= 0) ::shutdown(peer_, SHUT_RDWR);
}

}  // namespace kestrane::e2e
