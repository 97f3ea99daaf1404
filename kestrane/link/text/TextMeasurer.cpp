#include "kestrane/link/text/TextMeasurer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrane {

void FontMetrics::setFont(const platform::LogicalFont& font) {
  font_ = font;
  forget();
}

void FontMetrics::forget() {
  advances_.fill(kUnknown);
  height_ = -1;
  shared_ = -1;
  generation_ = textMeasurerGeneration();
}

int FontMetrics::measure(unsigned char c) {
  const int w = textMeasurer().charAdvance(font_, c);
  if (w < 0) return -1;
  advances_[c] = std::min(w, 32767);
  return advances_[c];
}

int FontMetrics::textHeight() {
  refresh();
  if (height_ < 0) height_ = std::max(textMeasurer().textHeight(font_), 1);
  return height_;
}

int FontMetrics::width(std::string_view text) {
  refresh();
  int total = 0;
  for (char c : text) {
    const int w = cachedAdvance(static_cast<unsigned char>(c));
    if (w < 0) return -1;
    total += w;
  }
  return total;
}

int FontMetrics::sharedAdvance() {
  if (shared_ >= 0) return shared_;
  shared_ = cachedAdvance(' ');
  for (int c = ' ' + 1; c < 0x7F && shared_ > 0; ++c) {
    if (cachedAdvance(static_cast<unsigned char>(c)) != shared_) shared_ = 0;
  }
  shared_ = std::max(shared_, 0);
  return shared_;
}

namespace {

// Whether all eight bytes of a word are printable ASCII (0x20 to 0x7E).
bool allPrintable(std::uint64_t bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = kOnes * 0x80;
  // A byte below 0x20 borrows into its high bit; one above 0x7E carries into it (or had it set).
  const std::uint64_t below = (bytes - kOnes * 0x20) & ~bytes;
  const std::uint64_t above = (bytes + kOnes * (0x7F - 0x7E)) | bytes;
  return ((below | above) & kHigh) == 0;
}

#if defined(__SSE2__)
// Whether all sixteen bytes at p are printable ASCII: as signed bytes, those above 0x1F and below
// 0x7F (the bytes from 0x80 on are negative).
bool allPrintable16(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i printable =
      _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
  return _mm_movemask_epi8(printable) == 0xFFFF;
}
#endif

// How many of the first most bytes of text are counted as printable ASCII, a block at a time:
// every byte counted is, and the count stops at the first block that is not all printable.
std::size_t printablePrefix(const char* text, std::size_t most) {
  std::size_t count = 0;
#if defined(__SSE2__)
  while (count + 16 <= most && allPrintable16(text + count)) count += 16;
  // The sixteen bytes that end at most overlap those counted: printable, all of them are.
  if (count + 16 > most && most >= 16 && allPrintable16(text + most - 16)) return most;
#endif
  std::uint64_t word = 0;
  while (count + sizeof word <= most) {
    std::memcpy(&word, text + count, sizeof word);
    if (!allPrintable(word)) break;
    count += sizeof word;
  }
  return count;
}

}  // namespace

int FontMetrics::fit(std::string_view text, int maxWidth) {
  refresh();
  const std::size_t n = text.size();
  std::size_t count = 0;
  int total = 0;
  // Where printable ASCII shares one advance (a fixed-pitch font), runs of it are counted a block
  // of characters at a time, up to as many as the width holds.
  if (const int shared = maxWidth > 0 ? sharedAdvance() : 0; shared > 0) {
    count = printablePrefix(text.data(), std::min(n, static_cast<std::size_t>(maxWidth / shared)));
    total = static_cast<int>(count) * shared;
  }
  // Sixteen characters at a time while they fit: a character not measured yet counts as wider
  // than any line, so that its block is taken character by character below.
  constexpr std::size_t kBlock = 16;
  if (maxWidth < kUnknown) {
    while (count + kBlock <= n) {
      int sum = 0;
      for (std::size_t i = 0; i < kBlock; ++i) sum += advances_[static_cast<unsigned char>(text[count + i])];
      if (total + sum > maxWidth) break;
      total += sum;
      count += kBlock;
    }
  }
  for (; count < n; ++count) {
    const int w = cachedAdvance(static_cast<unsigned char>(text[count]));
    if (w < 0) return -1;
    if (total + w > maxWidth) break;
    total += w;
  }
  return static_cast<int>(count);
}

}  // namespace kestrane
