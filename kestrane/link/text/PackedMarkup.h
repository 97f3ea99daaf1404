#pragma once
// A paragraph's markup kept beside its text without the text a second time: its tags as they are,
// and for each run of text between them its length (or, where it holds entities, the run as it
// was written). The paragraph's text fills the runs in again.
#include <string>
#include <string_view>

namespace kestrane {

// Adds markup, packed against its text, to out; false, with out as it was, where the markup's
// text (its tags left out, its entities read) is not text.
bool packMarkup(std::string_view markup, std::string_view text, std::string& out);
// Adds the markup that packed was made of, with text its text, to out.
void unpackMarkup(std::string_view packed, std::string_view text, std::string& out);

}  // namespace kestrane
