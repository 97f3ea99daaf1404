/*
 * Finds the highlight entries that occur in a line and has them wrapped in span tags. Adding an
 * entry prepares its lowered text and opening tag once and files it in the prefix index. For each
 * line, apply gets the plain text from tags_, confirms the index's candidates against it, hands
 * the matched ranges back to tags_ and lets it render the result. The index holds bare pointers to
 * objects that entries_ owns, so the two must be filled and cleared together.
 */
#include "kestrane/automation/highlights/HighlightTable.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// ASCII only: a byte above 127 counts as a word boundary.
bool isWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads as many characters as lowered has, without a bound of its own, so the caller must check
// the length first.
bool equalsLowered(const char* text, std::string_view lowered) {
  for (std::size_t i = 0; i < lowered.size(); ++i) {
    if (asciiLower(text[i]) != lowered[i]) return false;
  }
  return true;
}

std::string openTagFor(const std::optional<std::string>& color, const std::optional<std::string>& background) {
  if (!color && !background) return {};
  // Settings values are the user's and the server's: escaped, so they cannot end the attribute.
  std::string tag = "<span";
  // A "transparent" colour adds no attribute. If both are transparent the tag is a bare span,
  // which is not empty and still gets added around a match.
  if (color && *color != "transparent") tag += " color='" + TeskDomNode::escape(*color) + "'";
  if (background && *background != "transparent") tag += " bgcolor='" + TeskDomNode::escape(*background) + "'";
  return tag + ">";
}

// Where the entities of a plain text lie ("&" name-or-number ";"), to keep matches out of them.
class EntitySpans {
 public:
  explicit EntitySpans(std::string_view text) : text_(text) {}

  // True when position lies strictly inside an entity (after its '&', up to its ';').
  bool inside(std::size_t position) {
    // The scan waits for the first question, so a line without text matches never pays for it.
    if (!scanned_) scan();
    // The last entity that starts before position.
    auto after = std::upper_bound(spans_.begin(), spans_.end(), position,
                                  [](std::size_t p, const auto& span) { return p <= span.first; });
    // In "a &amp; b" the entity spans 2 to 7: positions 3 to 6 are inside, while 2 and 7 are not,
    // so a match may start at the '&' or end right after the ';'.
    return after != spans_.begin() && position < std::prev(after)->second;
  }

 private:
  void scan() {
    scanned_ = true;
    // Spans are found in ascending order, which the binary search in inside needs.
    for (std::size_t i = text_.find('&'); i != std::string_view::npos; i = text_.find('&', i + 1)) {
      std::size_t j = i + 1;
      if (j < text_.size() && text_[j] == '#') ++j;
      const std::size_t nameStart = j;
      while (j < text_.size() && isWordChar(text_[j])) ++j;
      if (j > nameStart && j < text_.size() && text_[j] == ';') spans_.emplace_back(i, j + 1);
    }
  }

  std::string_view text_;
  bool scanned_ = false;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
};

}  // namespace

void HighlightTable::add(std::string_view text, const std::optional<std::string>& color,
                         const std::optional<std::string>& background, const std::optional<std::string>& sound,
                         std::uint32_t flags) {
  if (text.empty()) return;
  auto entry = std::make_unique<HighlightEntry>();
  entry->flags = flags;
  entry->text = std::string(text);
  if (flags & HighlightEntry::kIgnoreCase) {
    for (char& c : entry->text) c = asciiLower(c);
  }
  entry->color = color;
  entry->background = background;
  entry->sound = sound;
  entry->openTag = openTagFor(color, background);
  // The pointer stays valid when entries_ grows, because only the owning pointers move, not the
  // entries.
  index_.insert(entry->text, entry.get());
  entries_.push_back(std::move(entry));
}

void HighlightTable::clear() {
  // The index goes first, so it never points at freed entries; its release callback does nothing
  // because entries_ does the freeing.
  index_.clear([](const HighlightEntry*) {});
  entries_.clear();
}

std::vector<std::pair<std::size_t, const HighlightEntry*>> HighlightTable::findCandidates(
    std::string_view plainText) const {
  return index_.lookup(plainText);
}

void HighlightTable::apply(std::string_view line, HighlightResult& result) const {
  result.flags = 0;
  // tags_ keeps views into the line, so the line must stay unchanged until renderTo is done.
  tags_.reset(line);
  const std::string& plain = tags_.plainText();
  const std::size_t length = plain.size();
  EntitySpans entities(plain);
  const bool mayHoldEntities = std::memchr(plain.data(), '&', length) != nullptr;
  const std::string* sound = nullptr;

  index_.forEachCandidate(plain, [&](std::size_t p, const HighlightEntry* e) {
    const std::size_t n = e->text.size();
    const std::size_t end = p + n;
    // The index looks at no more than five characters, so a longer text can be a candidate too
    // near the end of the line. The comparisons below rely on this check.
    if (end > length) return;
    if (!(e->flags & HighlightEntry::kMatchPartial)) {
      // Only a join of two word characters blocks a match: "cat" is refused in "cats" but accepted
      // in "cat-".
      if (p > 0 && isWordChar(plain[p - 1]) && isWordChar(plain[p])) return;
      if (end < length && isWordChar(plain[end]) && isWordChar(plain[end - 1])) return;
    }
    if (e->flags & HighlightEntry::kIgnoreCase) {
      if (!equalsLowered(plain.data() + p, e->text)) return;
    } else if (std::memcmp(plain.data() + p, e->text.data(), n) != 0) {
      return;
    }
    // Besides false matches, this keeps a span tag from being written into the middle of an
    // entity.
    if (mayHoldEntities && (entities.inside(p) || entities.inside(end))) return;

    // Set before the tag is considered, so an entry without colours still reports its flags.
    result.flags |= e->flags;
    if (!e->openTag.empty()) {
      if (e->flags & HighlightEntry::kEntireLine)
        tags_.addTag(0, e->openTag, static_cast<int>(length), "</span>");
      else
        tags_.addTag(static_cast<int>(p), e->openTag, static_cast<int>(end), "</span>");
    }
    if (e->sound) sound = &*e->sound;
  });

  if (sound != nullptr) result.sound = *sound;
  result.plainText = plain;
  tags_.renderTo(result.markedUp);
}

}  // namespace kestrane
