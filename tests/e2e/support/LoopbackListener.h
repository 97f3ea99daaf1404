#pragma once
// A socket listening on a free port of loopback, for the servers the tests and benches play.

namespace kestrane::e2e {

struct LoopbackListener {
  int fd = -1;  // -1 when no port could be had
  int port = 0;
};

LoopbackListener listenOnLoopback();

}  // namespace kestrane::e2e
