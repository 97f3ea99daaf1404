#pragma once
// A small HTTP server on 127.0.0.1 for tests of downloads: it listens on a free port from its
// construction to its destruction, answers each GET from a table of paths, and writes down every
// request it read. An answer can carry any status, a body with or without Content-Length, extra
// headers (a Location), or stall: send its headers and part of the body, then nothing more until
// the client goes or the server ends.
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrane::platform {

class LoopbackHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";  // no header when empty
    bool contentLength = true;               // false: the body ends when the connection closes
    bool stall = false;                      // sends half the body, then waits
    std::vector<std::string> headers;        // more header lines, such as "Location: /there"
  };
  struct Received {
    std::string method;
    std::string path;
    std::string userAgent;
  };

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // What path is answered with from now on; a path without an answer gets 404.
  void serve(const std::string& path, Answer answer);
  void serve(const std::string& path, const std::string& body, const std::string& contentType = "text/plain");

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path.
  std::string url(const std::string& path) const;
  // Every request read so far, in order.
  std::vector<Received> received() const;
  std::size_t requestsFor(const std::string& path) const;

 private:
  void acceptLoop();
  void answer(int client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::vector<Received> received_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace kestrane::platform
