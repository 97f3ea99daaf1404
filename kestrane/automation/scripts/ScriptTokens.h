#pragma once
// The compact token form in which stored scripts keep their text: "A" to "K" stand for the
// lines "move n" ... "move down", "L" for "put " followed by the rest of its line, and any
// other line is "\" + the line (backslashes doubled) + "\.". Lines end in "\r\n".
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrane {

// Every CR, LF, CR LF and LF CR as one "\r\n" (two CRs in a row are two line ends).
std::string normalizeLineEnds(std::string_view text);

// The token form of a text (its line ends normalized first).
std::string encodeScriptTokens(std::string_view text);

struct ScriptTokenResult {
  std::string text;   // what was decoded, up to the first fault that stops decoding
  std::string error;  // the first fault's message with its position; empty when none
  std::size_t position = 0;

  bool ok() const { return error.empty(); }
};

// Decodes the token form. A token that is not one stops with "token not found at " + the
// position after it; a backslash token without its end marker stops with "token format error
// (missing end marker) at " + position; a backslash followed by anything but "\" or "." is
// dropped, noted as "token format error (bad character after backslash) at " + position, and
// decoding goes on.
ScriptTokenResult decodeScriptTokens(std::string_view tokens);

}  // namespace kestrane
