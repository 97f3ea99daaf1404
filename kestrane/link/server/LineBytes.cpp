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

#if defined(__SSE2__)
// The bytes of the run a 16-byte block's comparisons found, in the positions mask keeps.
struct BlockClasses {
  __m128i tag, entity, bell, marker, colon, dot;
};

inline unsigned bitsOf(__m128i found) { return static_cast<unsigned>(_mm_movemask_epi8(found)); }
#endif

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
#if defined(__SSE2__)
  if (end - from >= 16) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i tag = _mm_set1_epi8('<');
    const __m128i entity = _mm_set1_epi8('&');
    const __m128i bell = _mm_set1_epi8('\a');
    const __m128i marker = _mm_set1_epi8('\x1C');
    const __m128i colon = _mm_set1_epi8(':');
    const __m128i dot = _mm_set1_epi8('.');
    // Whole blocks gather what they hold, the byte classes apart, until one holds a line feed.
    BlockClasses any{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                     _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    for (; end - from >= 16; from += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      const unsigned feeds = bitsOf(_mm_cmpeq_epi8(block, lf));
      const BlockClasses here{_mm_cmpeq_epi8(block, tag),    _mm_cmpeq_epi8(block, entity), _mm_cmpeq_epi8(block, bell),
                              _mm_cmpeq_epi8(block, marker), _mm_cmpeq_epi8(block, colon),  _mm_cmpeq_epi8(block, dot)};
      if (feeds != 0) {
        // Only the bytes before the line feed count.
        const unsigned before = (feeds & (0u - feeds)) - 1;
        const auto take = [&](__m128i all, __m128i block, Byte byte) {
          if ((bitsOf(all) | (bitsOf(block) & before)) != 0) bits = static_cast<std::uint8_t>(bits | byte);
        };
        take(any.tag, here.tag, kTag);
        take(any.entity, here.entity, kEntity);
        take(any.bell, here.bell, kBell);
        take(any.marker, here.marker, kMarker);
        take(any.colon, here.colon, kColon);
        take(any.dot, here.dot, kDot);
        seen.bits_ = bits;
        return from + __builtin_ctz(feeds);
      }
      any.tag = _mm_or_si128(any.tag, here.tag);
      any.entity = _mm_or_si128(any.entity, here.entity);
      any.bell = _mm_or_si128(any.bell, here.bell);
      any.marker = _mm_or_si128(any.marker, here.marker);
      any.colon = _mm_or_si128(any.colon, here.colon);
      any.dot = _mm_or_si128(any.dot, here.dot);
    }
    const auto take = [&](__m128i all, Byte byte) {
      if (bitsOf(all) != 0) bits = static_cast<std::uint8_t>(bits | byte);
    };
    take(any.tag, kTag);
    take(any.entity, kEntity);
    take(any.bell, kBell);
    take(any.marker, kMarker);
    take(any.colon, kColon);
    take(any.dot, kDot);
  }
#endif
  for (; from != end && *from != '\n'; ++from)
    bits = static_cast<std::uint8_t>(bits | kClasses.of[static_cast<unsigned char>(*from)]);
  seen.bits_ = bits;
  return from;
}

}  // namespace kestrane
