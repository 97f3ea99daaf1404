#include "kestrane/link/server/LineBytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrane {
namespace {

// The Byte each byte stands for (0 for most).
constexpr std::uint8_t byteClass(unsigned char c) {
  switch (c) {
    case '<':
      return LineBytes::kTag;
    case '&':
      return LineBytes::kEntity;
    case '\a':
      return LineBytes::kBell;
    case '\x1C':
      return LineBytes::kMarker;
    case ':':
      return LineBytes::kColon;
    case '.':
      return LineBytes::kDot;
    default:
      return 0;
  }
}

struct ClassTable {
  std::uint8_t of[256];
  constexpr ClassTable() : of() {
    for (int c = 0; c < 256; ++c) of[c] = byteClass(static_cast<unsigned char>(c));
  }
};
constexpr ClassTable kClasses;

// What a ':' or a '.' at p stands for: a colon only before "//", a dot only after "www" (any
// case), as a web address has them; either where the bytes around it lie outside [from, end) and
// the address might go on there.
std::uint8_t addressClass(const char* p, const char* from, const char* end) {
  if (*p == ':') return end - p < 3 || (p[1] == '/' && p[2] == '/') ? LineBytes::kColon : 0;
  return p - from < 3 || ((p[-1] | 0x20) == 'w' && (p[-2] | 0x20) == 'w' && (p[-3] | 0x20) == 'w') ? LineBytes::kDot
                                                                                                   : 0;
}

constexpr std::uint8_t kAddressBytes = LineBytes::kColon | LineBytes::kDot;

}  // namespace

LineBytes LineBytes::of(std::string_view text) {
  LineBytes seen;
  const char* end = text.data() + text.size();
  // A run holds no line feed the caller cares about: every byte of it counts.
  const char* at = text.data();
  while (at != end) {
    const char* stop = findLineEnd(at, end, seen);
    if (stop == end) break;
    seen.bits_ = static_cast<std::uint8_t>(seen.bits_ | kClasses.of[static_cast<unsigned char>(*stop)]);
    at = stop + 1;
  }
  return seen;
}

const char* LineBytes::findLineEnd(const char* from, const char* end, LineBytes& seen) {
  std::uint8_t bits = seen.bits_;
  const char* const start = from;
  const auto classOf = [&](const char* p) {
    const std::uint8_t found = kClasses.of[static_cast<unsigned char>(*p)];
    return (found & kAddressBytes) != 0 ? addressClass(p, start, end) : found;
  };
#if defined(__SSE2__)
  // Sixteen bytes at a time: one test finds whether any of them is a byte asked about or a line
  // feed, which are few; those alone are looked at one by one. The line feed, the bell and the
  // marker's first byte are control bytes (below a blank): one comparison finds them all, with the
  // carriage return and tabs, which stand for nothing.
  const __m128i control = _mm_set1_epi8(0x1F);
  const __m128i tag = _mm_set1_epi8('<');
  const __m128i entity = _mm_set1_epi8('&');
  const __m128i colon = _mm_set1_epi8(':');
  const __m128i dot = _mm_set1_epi8('.');
  for (; end - from >= 16; from += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i found =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(block, control), block), _mm_cmpeq_epi8(block, tag)),
                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, entity), _mm_cmpeq_epi8(block, colon)),
                                  _mm_cmpeq_epi8(block, dot)));
    for (auto at = static_cast<unsigned>(_mm_movemask_epi8(found)); at != 0; at &= at - 1) {
      const char* p = from + __builtin_ctz(at);
      if (*p == '\n') {
        seen.bits_ = bits;
        return p;
      }
      bits = static_cast<std::uint8_t>(bits | classOf(p));
    }
  }
#endif
  for (; from != end && *from != '\n'; ++from) bits = static_cast<std::uint8_t>(bits | classOf(from));
  seen.bits_ = bits;
  return from;
}

}  // namespace kestrane
