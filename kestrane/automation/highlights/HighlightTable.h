#pragma once
// The highlight strings, names and ignores of the current character, and the marking-up of
// the lines the text windows show. Entries are filed in a prefix index; for each line the
// candidates at every position are confirmed in full (case, whole words, never inside an
// entity such as "&amp;"), and each confirmed entry with colours adds a span around its text
// (or the whole line). The flags of every confirmed entry come back ORed, with the sound of the
// last one that has a sound.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestrane/automation/highlights/HighlightPrefixIndex.h"
#include "kestrane/automation/highlights/TagMgr.h"
#include "kestrane/link/server/AutomationHooks.h"

namespace kestrane {

struct HighlightEntry {
  enum Flags : std::uint32_t {
    kEntireLine = 1,    // a match colours the whole line
    kIgnoreCase = 2,    // compared without regard to case (the text is kept lower-cased)
    kMatchPartial = 4,  // may match inside a word
    kNameEntry = 8,     // from the group "names"
    kIgnoreEntry = 16,  // from the group "ignores"
  };

  std::uint32_t flags = 0;
  std::string text;  // as it stands in a line's markup (entities escaped)
  std::optional<std::string> color;
  std::optional<std::string> background;
  std::optional<std::string> sound;
  // "<span ...>" with the colours; empty when the entry has neither colour.
  std::string openTag;
};

class HighlightTable {
 public:
  HighlightTable() = default;
  HighlightTable(const HighlightTable&) = delete;
  HighlightTable& operator=(const HighlightTable&) = delete;

  // text as it stands in markup (the settings' text escaped). An empty text is not filed.
  void add(std::string_view text, const std::optional<std::string>& color, const std::optional<std::string>& background,
           const std::optional<std::string>& sound, std::uint32_t flags);
  void clear();
  std::size_t size() const { return entries_.size(); }

  // The candidates of a plain text, unconfirmed: by position, then shorter keys, then insertion.
  std::vector<std::pair<std::size_t, const HighlightEntry*>> findCandidates(std::string_view plainText) const;

  // Marks up one line. result.flags and result.plainText are set; result.sound only when a
  // confirmed entry has a sound. A line without confirmed spans comes back as it was.
  void apply(std::string_view line, HighlightResult& result) const;

 private:
  std::vector<std::unique_ptr<HighlightEntry>> entries_;
  HighlightPrefixIndex<const HighlightEntry> index_;
  // One line's work; the table serves the UI thread only.
  mutable TagMgr tags_;
};

}  // namespace kestrane
