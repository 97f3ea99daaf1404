#pragma once
// A markup line cut into what dispatch can take without a tree of it, asking each tag at the top
// level what its handler does: runs of markup for the current window (text, and elements whose
// handlers hand them on unchanged, with whatever they hold) and, between them, elements whose
// handlers read nothing but the element (a prompt, a stream pushed or popped). The cut knows no tag
// by name: what the window makes of the markup is the window's to decide. A tag with no handler or
// a handler that does more, a line the parse would fault, deep nesting or too many pieces say no,
// and the line takes its tree.
#include <cstddef>
#include <new>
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

class TagLinePieces {
 public:
  // More pieces than this are rare enough to take the tree.
  static constexpr std::size_t kMaxPieces = 16;
  std::size_t count = 0;
  // The piece at index, below count.
  const TagLinePiece& operator[](std::size_t index) const {
    return *std::launder(reinterpret_cast<const TagLinePiece*>(slots_[index]));
  }
  // Adds a piece; false, with nothing added, when all places are taken.
  bool add(const TagLinePiece& piece) {
    if (count == kMaxPieces) return false;
    new (slots_[count++]) TagLinePiece(piece);
    return true;
  }
  // Whether every piece is markup (one piece, the whole line).
  bool markupOnly() const { return count == 1 && (*this)[0].handler == nullptr; }

 private:
  // Set only as pieces come: clearing every place for each line cost more than cutting most lines.
  alignas(TagLinePiece) std::byte slots_[kMaxPieces][sizeof(TagLinePiece)];
};

// Cuts the line into pieces, in order; false when the line needs its tree.
bool splitTagLine(std::string_view line, TagLinePieces& out);

}  // namespace kestrane
