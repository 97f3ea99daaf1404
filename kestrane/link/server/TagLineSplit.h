#pragma once
// A markup line cut into what dispatch can take without a tree of it: runs of markup for the
// current window (text with inline tags that their handlers hand on unchanged: links, commands,
// bold, presets, and at the top level the bold pushes and pops and style tags, which the window
// resolves in the markup) and, between them, elements whose handlers read nothing but the element
// (a prompt, a stream pushed or popped). Anything else (another tag, a tag the parse would fault,
// deep nesting, too many pieces) says no, and the line takes its tree.
#include <array>
#include <cstddef>
#include <string_view>

namespace kestrane {

class ServerCommandHandler;

struct TagLinePiece {
  // Markup, or the element's whole markup (start tag, content, end tag).
  std::string_view markup;
  // The element's handler; null for markup.
  ServerCommandHandler* handler = nullptr;
};

struct TagLinePieces {
  // More pieces than this are rare enough to take the tree.
  static constexpr std::size_t kMaxPieces = 16;
  std::array<TagLinePiece, kMaxPieces> pieces{};
  std::size_t count = 0;
  // Whether every piece is markup (one piece, the whole line).
  bool markupOnly() const { return count == 1 && pieces[0].handler == nullptr; }
};

// Cuts the line into pieces, in order; false when the line needs its tree.
bool splitTagLine(std::string_view line, TagLinePieces& out);

}  // namespace kestrane
