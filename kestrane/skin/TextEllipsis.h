#pragma once
// A line of text wider than its box, cut to end in "…" (a frame's title in a narrow frame). The
// search is the same whatever measures the text, so any one-line text the client draws can use it.
#include <cstddef>
#include <functional>
#include <string_view>

namespace kestrane::skin {

// "…" in UTF-8, the skin's texts' encoding.
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The most characters from the start of a line that fit with "…" after them: the largest n in
// 0..count for which fits(n) holds, 0 when none does. fits(n) tells whether the first n characters
// followed by "…" fit; where it holds for some n it holds for every smaller one (a text only grows
// as characters are added). Asks about log2(count) times, not once a character.
std::size_t charactersBeforeEllipsis(std::size_t count, const std::function<bool(std::size_t)>& fits);

}  // namespace kestrane::skin
