/*
 * Converts script text to its compact token form and back. Encoding normalizes the line ends, then
 * at each position takes a matching table entry or wraps the rest of the line between backslash
 * markers; decoding reads the tokens from left to right into one result. Both directions index the
 * same table, so a letter stands for the same text in each. A last line that was wrapped decodes
 * with a line end even if the text had none.
 */
#include "kestrane/automation/scripts/ScriptTokens.h"

#include <array>

namespace kestrane {
namespace {

// An entry's position gives its letter ('A' + index), so reordering or inserting entries would
// change what stored scripts mean. The line ends inside the entries keep "move n" from matching
// the start of "move ne".
constexpr std::array<std::string_view, 12> kTokens = {
    "move n\r\n", "move ne\r\n", "move e\r\n",   "move se\r\n", "move s\r\n",    "move sw\r\n",
    "move w\r\n", "move nw\r\n", "move out\r\n", "move up\r\n", "move down\r\n", "put ",
};

constexpr std::string_view kTokenLineEnd = "\r\n";

void fail(ScriptTokenResult& result, std::string_view message, std::size_t position) {
  // Keeps the first fault, since decoding goes on after a bad backslash and may meet another.
  if (!result.ok()) return;
  result.error = std::string(message) + std::to_string(position);
  result.position = position;
}

}  // namespace

std::string normalizeLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  char unpaired = 0;  // the CR or LF just written, while the other one may still pair with it
  for (char c : text) {
    if (c != '\r' && c != '\n') {
      out += c;
      unpaired = 0;
    } else if (unpaired != 0 && unpaired != c) {
      // The second half of a pair adds nothing and closes the pair, so LF CR LF gives two line
      // ends.
      unpaired = 0;
    } else {
      out += kTokenLineEnd;
      unpaired = c;
    }
  }
  return out;
}

std::string encodeScriptTokens(std::string_view text) {
  const std::string t = normalizeLineEnds(text);
  const std::string_view all = t;
  std::string out;
  out.reserve(t.size());
  std::size_t i = 0;
  while (i < all.size()) {
    bool found = false;
    for (std::size_t k = kTokens.size(); k-- > 0;) {
      if (all.substr(i, kTokens[k].size()) == kTokens[k]) {
        out += static_cast<char>('A' + k);
        // After "put " the rest of the line is encoded by the next round: "put gem" becomes
        // "L\gem\.".
        i += kTokens[k].size();
        found = true;
        break;
      }
    }
    if (found) continue;
    std::size_t end = all.find(kTokenLineEnd, i);
    if (end == std::string_view::npos) end = all.size();
    out += '\\';
    for (std::size_t j = i; j < end; ++j) {
      if (all[j] == '\\') out += '\\';
      out += all[j];
    }
    out += "\\.";
    // For a last line without a line end this lands past the text, which ends the loop.
    i = end + kTokenLineEnd.size();
  }
  return out;
}

ScriptTokenResult decodeScriptTokens(std::string_view s) {
  ScriptTokenResult result;
  std::string& out = result.text;
  out.reserve(s.size() * 2);
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i++];
    if (c >= 'A' && c < static_cast<char>('A' + kTokens.size())) {
      out += kTokens[static_cast<std::size_t>(c - 'A')];
      continue;
    }
    if (c != '\\') {
      // i is already past the character, so a bad first character is reported at 1.
      fail(result, "token not found at ", i);
      return result;
    }
    for (;;) {
      const std::size_t j = s.find('\\', i);
      if (j == std::string_view::npos || j + 1 == s.size()) {
        fail(result, "token format error (missing end marker) at ", i);
        return result;
      }
      out += s.substr(i, j - i);
      const char next = s[j + 1];
      if (next == '\\') {
        out += '\\';
        i = j + 2;
      } else if (next == '.') {
        out += kTokenLineEnd;
        i = j + 2;
        break;
      } else {
        fail(result, "token format error (bad character after backslash) at ", j + 1);
        // Skips just the backslash: "\a\b\." reports position 3 and decodes to "ab" plus a line
        // end.
        i = j + 1;
      }
    }
  }
  return result;
}

}  // namespace kestrane
