#pragma once
// A paragraph's markup kept beside its text without the text a second time: its tags as they are,
// and for each run of text between them its length. The paragraph's text fills the runs in again.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

// The most bytes markup of that many bytes packs into.
constexpr std::size_t packedMarkupBound(std::size_t markupSize) { return 2 * markupSize + 16; }
// Packs markup against its text into out (room for packedMarkupBound bytes); the bytes written, or
// none where the markup's runs of text (its tags left out) are not text byte for byte.
std::optional<std::size_t> packMarkup(std::string_view markup, std::string_view text, char* out);
// Adds the markup that packed was made of, with text its text, to out.
void unpackMarkup(std::string_view packed, std::string_view text, std::string& out);

}  // namespace kestrane
