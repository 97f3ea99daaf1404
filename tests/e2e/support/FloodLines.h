#pragma once
// What a hostile server floods the program with, as the tests and the flood bench send it: one
// block of about 64 kB of lines of a kind, written back to back for as long as the flood lasts.
#include <ostream>
#include <string>
#include <vector>

namespace kestrane::e2e {

struct FloodKind {
  const char* name;
  std::string line;  // one line of the block without its end; "N" in it becomes the line's number
};

// For test names and failure messages.
inline void PrintTo(const FloodKind& kind, std::ostream* out) { *out << kind.name; }

// Plain text; markup the story takes without its tree; stream switches and prompts; lines through
// the tree; and the keep-alive escape, which shows nothing.
inline std::vector<FloodKind> floodKinds() {
  return {
      {"PlainText", "plain flood text of a busy harbour, with a few more words on line N"},
      {"SimpleTags",
       "<pushBold/>Bold <popBold/><style id=\"roomName\"/>[Room]<style id=\"\"/> a <a exist=\"1\" noun=\"x\">crate</a> "
       "<d>north</d> <preset id=\"speech\">says</preset> <b>bold</b> &amp; &lt;x&gt;N"},
      {"StreamsAndPrompts",
       "<pushStream id=\"aux\"/>aux text <b>x</b><popStream/>main text<prompt time=\"1\">&gt;</prompt>N"},
      {"TreeLines", "<zz/><output class=\"mono\"/>tree line N <b>b</b>"},
      {"KeepAlives", "\x1Cw"},
  };
}

// The kind's lines, numbered, up to about `bytes` (LF line ends).
inline std::string floodBlock(const FloodKind& kind, std::size_t bytes = 64 * 1024) {
  std::string block;
  block.reserve(bytes + kind.line.size() + 16);
  for (int n = 0; block.size() < bytes; ++n) {
    std::string line = kind.line;
    if (line.ends_with('N')) line.replace(line.size() - 1, 1, std::to_string(n));
    block += line;
    block += '\n';
  }
  return block;
}

}  // namespace kestrane::e2e
