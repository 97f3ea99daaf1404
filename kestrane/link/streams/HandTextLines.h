#pragma once
// How a hand lays out what it holds: the whole text on one line when it fits, else at most two
// lines, each broken at a blank so that it fits the width; where the text is cut, its line ends
// in "…".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

struct HandTextLayout {
  std::vector<std::string> lines;
  // False when words were left out because two lines could not hold them, or a word was cut.
  bool whole = true;
};

// measure gives the width of a text (in the client's code page) in the hand's font. The last line
// of a text that two lines cannot hold ends in "…" after the words that fit with it; a word wider
// than the width stands on a line of its own, cut to fit with "…".
HandTextLayout layOutHandText(std::string_view text, int width, const std::function<int(std::string_view)>& measure);

}  // namespace kestrane
