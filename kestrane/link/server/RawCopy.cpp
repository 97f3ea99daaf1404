/*
 * Cuts one chunk at its CRs in a single forward pass, keeping nothing between calls.
 */
#include "kestrane/link/server/RawCopy.h"

namespace kestrane {

void splitRawCopy(std::string_view bytes, RawCopyEvents& events) {
  std::size_t p = 0;
  for (;;) {
    const std::size_t cr = bytes.find('\r', p);
    if (cr == std::string_view::npos) {
      if (p < bytes.size()) events.rawText(bytes.substr(p), false);
      return;
    }
    events.rawText(bytes.substr(p, cr - p), true);
    p = cr + 1;
    // "a", CR, CR, LF, "b" gives "a" complete, a report at 2 of 5, then "b" incomplete.
    if (p < bytes.size() && bytes[p] == '\r') {
      events.consecutiveCarriageReturns(p, bytes.size());
      ++p;
    }
    if (p < bytes.size() && bytes[p] == '\n') ++p;
  }
}

}  // namespace kestrane
