#include "kestrane/link/text/TextMeasurer.h"

#include <algorithm>

namespace kestrane {

void FontMetrics::setFont(const platform::LogicalFont& font) {
  font_ = font;
  forget();
}

void FontMetrics::forget() {
  advances_.fill(kUnknown);
  height_ = -1;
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

int FontMetrics::fit(std::string_view text, int maxWidth) {
  refresh();
  const std::size_t n = text.size();
  std::size_t count = 0;
  int total = 0;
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
