#pragma once
// The copy of the received bytes for the raw input window ("sxmlInput"), each chunk as it came:
// a line ends at a CR and a LF right after the CR is skipped; a second CR right after the
// first is reported and skipped. No I/O and no windows: bytes in, events out.
#include <cstddef>
#include <string_view>

namespace kestrane {

class RawCopyEvents {
 public:
  virtual ~RawCopyEvents() = default;
  // A piece of the copy; complete ends its line.
  virtual void rawText(std::string_view text, bool complete) = 0;
  // A CR right after a CR, at position of the chunk's length bytes.
  virtual void consecutiveCarriageReturns(std::size_t position, std::size_t length) = 0;
};

void splitRawCopy(std::string_view bytes, RawCopyEvents& events);

}  // namespace kestrane
