#include "kestrane/link/server/TagLineSplit.h"

#include <array>
#include <cstdint>
#include <string>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/link/server/MarkupTagScanner.h"

namespace kestrane {
namespace {

// Deeper nesting is rare enough to take the tree.
constexpr std::size_t kTagLineDepth = 8;

// The handlers of the tags lines use most, found once for as long as no handler comes or goes.
class TagHandlerCache {
 public:
  ServerCommandHandler* find(std::string_view name) {
    if (generation_ != ServerCommandRegistry::generation()) {
      count_ = 0;
      next_ = 0;
      generation_ = ServerCommandRegistry::generation();
    }
    // The first byte and the length tell most names apart without a call to compare them.
    for (std::size_t i = 0; i < count_; ++i) {
      const std::string& kept = entries_[i].name;
      if (kept.size() == name.size() && (name.empty() || kept[0] == name[0]) && kept == name)
        return entries_[i].handler;
    }
    ServerCommandHandler* handler = ServerCommandRegistry::find(std::string(name));
    // Only the names of registered tags are kept, short ones; once full, the oldest goes.
    if (handler != nullptr && name.size() <= kNameSize) {
      entries_[next_] = {std::string(name), handler};
      next_ = (next_ + 1) % entries_.size();
      if (count_ < entries_.size()) ++count_;
    }
    return handler;
  }

 private:
  static constexpr std::size_t kNameSize = 15;
  struct Entry {
    std::string name;
    ServerCommandHandler* handler = nullptr;
  };
  std::array<Entry, 12> entries_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  std::uint64_t generation_ = 0;
};

TagHandlerCache& tagHandlerCache() {
  static TagHandlerCache cache;
  return cache;
}

class PieceList {
 public:
  PieceList(std::string_view line, TagLinePieces& out) : line_(line), out_(out) { out_.count = 0; }
  // Adds the markup line[from, to) unless it is empty; false when there is no room left.
  bool add(std::size_t from, std::size_t to) {
    if (to == from) return true;
    return out_.add({line_.substr(from, to - from), nullptr, {}, {}});
  }
  // Adds the element line[from, to) for its handler, its start tag ending at startTagEnd and its
  // content at contentEnd.
  bool add(std::size_t from, std::size_t to, ServerCommandHandler* handler, std::size_t startTagEnd,
           std::size_t contentEnd) {
    return out_.add({line_.substr(from, to - from), handler, line_.substr(from, startTagEnd - from),
                     line_.substr(startTagEnd, contentEnd - startTagEnd)});
  }

 private:
  std::string_view line_;
  TagLinePieces& out_;
};

}  // namespace

bool splitTagLine(std::string_view line, TagLinePieces& out) {
  PieceList pieces(line, out);
  std::array<std::string_view, kTagLineDepth> open{};
  std::size_t depth = 0;
  std::size_t markupFrom = 0;
  // The element handled on its own that is open now (depth counts it), and where it started.
  ServerCommandHandler* element = nullptr;
  std::size_t elementFrom = 0;
  std::size_t startTagEnd = 0;
  MarkupTagScanner tags(line);
  while (tags.next()) {
    const std::string_view name = tags.name();
    if (tags.isEndTag()) {
      // An end tag closes the innermost open element, by its exact name.
      if (depth == 0 || name != open[depth - 1]) return false;
      if (--depth == 0 && element != nullptr) {
        if (!pieces.add(elementFrom, tags.end(), element, startTagEnd, tags.from())) return false;
        element = nullptr;
        markupFrom = tags.end();
      }
      continue;
    }
    // Only the elements at the top level go to their handlers, as in the walk of the tree.
    if (depth == 0) {
      // A test or a later handler may replace a tag's handler: the cache forgets it then.
      ServerCommandHandler* handler = tagHandlerCache().find(name);
      if (handler == nullptr) return false;
      if (!handler->passesThrough()) {
        if (!handler->standsAlone()) return false;
        if (!pieces.add(markupFrom, tags.from())) return false;
        if (tags.closesItself()) {
          if (!pieces.add(tags.from(), tags.end(), handler, tags.end(), tags.end())) return false;
          markupFrom = tags.end();
          continue;
        }
        element = handler;
        elementFrom = tags.from();
        startTagEnd = tags.end();
      }
    }
    if (tags.closesItself()) continue;
    if (depth == kTagLineDepth) return false;
    open[depth++] = name;
  }
  return !tags.unclosed() && depth == 0 && pieces.add(markupFrom, line.size());
}

}  // namespace kestrane
