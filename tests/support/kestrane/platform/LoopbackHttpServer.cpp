/*
 * Answers HTTP requests over real loopback sockets, with one thread that accepts and a further
 * thread per connection. The constructor binds, reads back the port and then starts acceptLoop,
 * which hands each client to answer; that reads one request head, records it, looks up the path
 * and sends one reply. answers_ and received_ are shared with the test's thread under mutex_,
 * while stopping_ ends the waits in waitReadable.
 */
#include "support/kestrane/platform/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace kestrane::platform {
namespace {

constexpr int kStepMillis = 50;

// Waits for the socket to be readable, in short steps so that the server can end; false when
// the server ends first.
bool waitReadable(int fd, const std::atomic<bool>& stopping) {
  while (!stopping) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, kStepMillis);
    // A peer that hung up also counts as ready; the recv that follows then returns 0 and ends the
    // connection.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
  return false;
}

// A send may take part of the bytes, so the loop goes on from sent. MSG_NOSIGNAL turns a departed
// client into an error return instead of a SIGPIPE, which by default would end the test program.
void sendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

std::string reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// The search starts after the first line break, which skips the request line. The name must match
// in case, with a colon right after it; a missing header gives an empty string.
std::string headerValue(const std::string& head, const std::string& name) {
  std::size_t at = 0;
  while ((at = head.find("\r\n", at)) != std::string::npos) {
    at += 2;
    if (head.compare(at, name.size(), name) == 0 && head.compare(at + name.size(), 1, ":") == 0) {
      std::size_t start = head.find_first_not_of(' ', at + name.size() + 1);
      const std::size_t end = head.find("\r\n", at);
      if (start == std::string::npos || start > end) start = end;
      return head.substr(start, end - start);
    }
  }
  return {};
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname then reads it back for port_.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    throw std::runtime_error("cannot listen on loopback");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Set before the joins, since the threads' loops end on it; a quiet wait notices within about
  // kStepMillis.
  stopping_ = true;
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  ::close(listener_);
}

void LoopbackHttpServer::serve(const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
}

void LoopbackHttpServer::serve(const std::string& path, const std::string& body, const std::string& contentType) {
  Answer answer;
  answer.body = body;
  answer.contentType = contentType;
  serve(path, std::move(answer));
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackHttpServer::Received> LoopbackHttpServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::size_t LoopbackHttpServer::requestsFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const Received& r : received_) count += r.path == path ? 1 : 0;
  return count;
}

void LoopbackHttpServer::acceptLoop() {
  while (waitReadable(listener_, stopping_)) {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Only the acceptor adds threads; the destructor joins them after the acceptor.
    connections_.emplace_back([this, client] {
      answer(client);
      ::close(client);
    });
  }
}

void LoopbackHttpServer::answer(int client) {
  std::string head;
  char buffer[4096];
  // The head may arrive in several pieces, so reading goes on until the blank line; a client that
  // leaves earlier is not recorded.
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (!waitReadable(client, stopping_)) return;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  Received request;
  const std::size_t space = head.find(' ');
  const std::size_t second = head.find(' ', space + 1);
  request.method = head.substr(0, space);
  // For "GET /a HTTP/1.1", space is 3 and second is 6, so the path is the 2 characters from index
  // 4.
  request.path = head.substr(space + 1, second - space - 1);
  request.userAgent = headerValue(head, "User-Agent");
  Answer reply;
  {
    // Recording comes before sending, so a client that has its reply finds its request in
    // received(). The answer is copied out, so a stalled reply does not hold the lock.
    std::lock_guard lock(mutex_);
    received_.push_back(request);
    if (auto it = answers_.find(request.path); it != answers_.end()) {
      reply = it->second;
    } else {
      reply.status = 404;
      reply.body = "not found";
    }
  }
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
  if (!reply.contentType.empty()) out += "Content-Type: " + reply.contentType + "\r\n";
  if (reply.contentLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  for (const std::string& header : reply.headers) out += header + "\r\n";
  out += "Connection: close\r\n\r\n";
  if (reply.stall) {
    // A body of 5 bytes sends 2 here, while Content-Length, if sent, still says 5.
    out += reply.body.substr(0, reply.body.size() / 2);
    sendAll(client, out);
    // Nothing more: wait until the client gives up (reads end) or the server ends.
    while (waitReadable(client, stopping_)) {
      if (::recv(client, buffer, sizeof buffer, 0) <= 0) return;
    }
    return;
  }
  out += reply.body;
  sendAll(client, out);
  ::shutdown(client, SHUT_WR);
}

}  // namespace kestrane::platform
