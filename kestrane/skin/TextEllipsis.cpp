#include "kestrane/skin/TextEllipsis.h"

namespace kestrane::skin {

std::size_t charactersBeforeEllipsis(std::size_t count, const std::function<bool(std::size_t)>& fits) {
  // The answer lies in [low, high]: fits(low) holds (or low is 0), fits(high + 1) does not.
  std::size_t low = 0;
  std::size_t high = count;
  while (low < high) {
    const std::size_t middle = low + (high - low + 1) / 2;
    if (fits(middle))
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

}  // namespace kestrane::skin
