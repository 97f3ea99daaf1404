#include "kestrane/skin/TextFit.h"

#include <vector>

namespace kestrane::skin {

std::string fitWithEllipsis(std::string_view text, double width,
                            const std::function<double(std::string_view)>& widthOf) {
  if (widthOf(text) <= width) return std::string(text);
  // Where each character starts: a cut never splits one.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  const auto cutAt = [&](std::size_t characters) {
    std::string_view kept = text.substr(0, characters < starts.size() ? starts[characters] : text.size());
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    return std::string(kept) + std::string(kEllipsis);
  };
  // The most characters that fit with the "…": the widths grow with the characters kept.
  std::size_t fits = 0;
  std::size_t tooMany = starts.size();
  while (tooMany - fits > 1) {
    const std::size_t middle = fits + (tooMany - fits) / 2;
    if (widthOf(cutAt(middle)) <= width)
      fits = middle;
    else
      tooMany = middle;
  }
  return cutAt(fits);
}

}  // namespace kestrane::skin
