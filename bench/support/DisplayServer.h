#pragma once
// The display server a bench's X connection talks to, as a process whose CPU time a bench can
// take: how much of a run it worked drawing what the program sent it.
#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <optional>

namespace kestrane::bench {

// The display server's process, from the peer of the connection (a local socket); none where the
// connection is not local.
inline std::optional<pid_t> displayServerPid(::Display* display) {
  if (display == nullptr) return std::nullopt;
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0)
    return std::nullopt;
  return peer.pid;
}

}  // namespace kestrane::bench
