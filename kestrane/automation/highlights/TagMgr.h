#pragma once
// Puts new tags around ranges of the plain text of one marked-up line without breaking the
// nesting of the tags the line already holds. The line is cut into text and tag runs (tags
// with nothing between them); "<b>"/"</b>" and "<preset ...>"/"</preset>" pairs around a text
// become ranges of their own. Rendering inserts the ranges longest first (equal lengths in the
// order added, the line's own pairs first): a range starting or ending where an earlier one
// does goes inside it, and a range closes before any tag it would straddle and opens again
// after it. Knows no XML beyond '<' and '>'.
//
// The markup and every tag text handed to addTag must outlive render(). One object can be
// reset to another line, keeping its buffers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

class TagMgr {
 public:
  TagMgr() = default;
  explicit TagMgr(std::string_view markup) { reset(markup); }

  void reset(std::string_view markup);

  // The text of the line without its tags (entities left as they stand).
  const std::string& plainText() const { return plainText_; }

  // A range of plain-text positions [start, end) and its tags. Positions outside the plain
  // text are clamped; an empty range puts both tags at its position.
  void addTag(int start, std::string_view open, int end, std::string_view close);
  // How many ranges were added since reset, the line's own pairs not counted.
  std::size_t addedRanges() const { return ranges_.size() - pairs_; }

  // The line with every range's tags in place. Without added ranges, the line as given.
  std::string render();
  void renderTo(std::string& out);

 private:
  struct Run {
    int position;  // plain-text position the run sits at
    std::string_view text;
  };
  struct Range {
    int start;
    int end;
    std::string_view open;
    std::string_view close;
  };
  // One tag run or inserted tag at a position, with the tags of the later ranges that crossed
  // it (each closes before it and opens again after it).
  struct Item {
    std::string_view text;
    std::vector<std::uint32_t> crossedBy;  // ranges, in the order they crossed
  };
  // The items at one position: inserted closing tags (newest first when written), the line's
  // own run, inserted opening tags (oldest first).
  struct Slot {
    std::vector<std::uint32_t> closes;
    std::int32_t run = -1;
    std::vector<std::uint32_t> opens;
  };

  void findPairs();
  std::uint32_t newItem(std::string_view text);
  void writeItem(const Item& item, std::string& out) const;
  Slot& slotAt(int position);

  std::string_view markup_;
  std::string plainText_;
  std::vector<Run> runs_;
  std::vector<Range> ranges_;
  std::size_t pairs_ = 0;
  // Working state of render.
  std::vector<Item> items_;
  // One per plain-text position, 0 to its length (more kept from longer lines): empty but where
  // holding_ says.
  std::vector<Slot> slots_;
  std::vector<std::uint64_t> holding_;  // a bit per position whose slot holds items
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> lengthStarts_;  // where each length's ranges begin in order_
};

}  // namespace kestrane
