#pragma once
// A markup line cut into what dispatch can take without a tree of it, asking each tag at the top
// level what its handler does: runs of markup for the current window (text, and elements whose
// handlers hand them on unchanged, with whatever they hold) and, between them, elements whose
// handlers read nothing but the element (a prompt, a stream pushed or popped). The cut knows no tag
// by name: what the window makes of the markup is the window's to decide. A tag with no handler or
// a handler that does more, a line the parse would fault, deep nesting or too many pieces say no,
// and the line takes its tree.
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
  // An element's start tag and content, within its markup.
  std::string_view startTag;
  std::string_view content;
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
