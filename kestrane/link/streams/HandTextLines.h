#pragma once
// How a hand lays out what it holds: the whole text on one line when it fits, else at most two
// lines, each broken at a blank so that it fits the width.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

struct HandTextLayout {
  std::vector<std::string> lines;
  // False when words were left out because two lines could not hold them.
  bool whole = true;
};

// measure gives the width of a text in the hand's font. A word wider than the width stands on a
// line of its own (the window cuts it).
HandTextLayout layOutHandText(std::string_view text, int width, const std::function<int(std::string_view)>& measure);

}  // namespace kestrane
