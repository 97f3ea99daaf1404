#pragma once
// Reading a whole file named by settings or by what the server sent, without trusting the name: a
// device (/dev/zero) would read until memory ran out and a FIFO would block the caller for ever.
// Only a regular file up to a size bound is read; the open never waits (non-blocking) and the
// type is checked on the opened file, so a name swapped after a check cannot slip through.
#include <cstddef>
#include <string>

namespace kestrane::platform {

struct BoundedRead {
  std::string bytes;
  // Why the file was refused, for a debug line; empty when it was read.
  std::string refusal;

  bool ok() const { return refusal.empty(); }
};

BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes);

}  // namespace kestrane::platform
