#include "kestrane/link/server/TagLineSplit.h"

#include <cstdint>
#include <string>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"

namespace kestrane {
namespace {

enum class TagNameKind : std::uint8_t { Other, Inline, TopLevelMarkup };

// The inline tags a window renders from the markup itself, at any depth: "a", "d", "b" and
// "preset". And the tags the window resolves in the markup where they stand at the top level,
// closed at once: the bold pushes and pops and the style tags. Anywhere else (inside a link, with
// content) those are walked as elements and take the tree.
TagNameKind tagNameKind(std::string_view name) {
  switch (name.size()) {
    case 1:
      return name[0] == 'a' || name[0] == 'd' || name[0] == 'b' ? TagNameKind::Inline : TagNameKind::Other;
    case 5:
      return name == "style" ? TagNameKind::TopLevelMarkup : TagNameKind::Other;
    case 6:
      return name == "preset" ? TagNameKind::Inline : TagNameKind::Other;
    case 7:
      return name == "popBold" ? TagNameKind::TopLevelMarkup : TagNameKind::Other;
    case 8:
      return name == "pushBold" ? TagNameKind::TopLevelMarkup : TagNameKind::Other;
    default:
      return TagNameKind::Other;
  }
}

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
    for (std::size_t i = 0; i < count_; ++i) {
      if (entries_[i].name == name) return entries_[i].handler;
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
  // Adds line[from, to) unless it is empty; false when there is no room left.
  bool add(std::size_t from, std::size_t to, ServerCommandHandler* handler) {
    if (to == from) return true;
    if (out_.count == TagLinePieces::kMaxPieces) return false;
    out_.pieces[out_.count++] = {line_.substr(from, to - from), handler};
    return true;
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
  for (std::size_t lt = line.find('<'); lt != std::string_view::npos; lt = line.find('<', lt)) {
    const std::size_t gt = line.find('>', lt);
    if (gt == std::string_view::npos) return false;
    const std::string_view tag = line.substr(lt, gt - lt + 1);
    const std::size_t tagFrom = lt;
    lt = gt + 1;
    if (tag.size() > 1 && tag[1] == '/') {
      // An end tag closes the innermost open element, by its exact name.
      if (depth == 0 || tag.substr(2, tag.size() - 3) != open[depth - 1]) return false;
      if (--depth == 0 && element != nullptr) {
        if (!pieces.add(elementFrom, gt + 1, element)) return false;
        element = nullptr;
        markupFrom = gt + 1;
      }
      continue;
    }
    // The name runs up to a blank, "/" or ">", as the parse reads it.
    std::size_t end = 1;
    while (end < tag.size() && tag[end] != ' ' && tag[end] != '/' && tag[end] != '>') ++end;
    const std::string_view name = tag.substr(1, end - 1);
    const bool closed = tag[tag.size() - 2] == '/';
    const TagNameKind kind = tagNameKind(name);
    if (depth > 0) {
      if (kind != TagNameKind::Inline) return false;
    } else {
      // A test or a later handler may replace a tag's handler: the cache forgets it then.
      ServerCommandHandler* handler = tagHandlerCache().find(name);
      if (handler == nullptr) return false;
      if (kind == TagNameKind::TopLevelMarkup) {
        if (!closed || !handler->passesThrough()) return false;
        continue;
      }
      if (kind != TagNameKind::Inline || !handler->passesThrough()) {
        if (!handler->standsAlone()) return false;
        if (!pieces.add(markupFrom, tagFrom, nullptr)) return false;
        if (closed) {
          if (!pieces.add(tagFrom, gt + 1, handler)) return false;
          markupFrom = gt + 1;
          continue;
        }
        element = handler;
        elementFrom = tagFrom;
      }
    }
    if (closed) continue;
    if (depth == kTagLineDepth) return false;
    open[depth++] = name;
  }
  return depth == 0 && pieces.add(markupFrom, line.size(), nullptr);
}

}  // namespace kestrane
