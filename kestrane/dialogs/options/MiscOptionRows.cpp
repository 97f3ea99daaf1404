/*
 * Turns option entries and server flags into rows of one shape, and turns edited rows back into a
 * number or a command. readOptionRows() and flagRow() both start from the built-in description of
 * the id; a flag then replaces most of it with what the server sent. A settings row points at the
 * entry it came from, so that tree must outlive the rows. A server row keeps the received status
 * in value, which flagCommand() compares with the tick.
 */
#include "kestrane/dialogs/options/MiscOptionRows.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <map>

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// Scroll-back lines are counted into a buffer a hundred times their number.
constexpr int kMaxScrollBack = INT_MAX / 100;

// Built on the first call and kept for the whole run, so references into it stay valid. The range
// matters to Number rows; the others carry 0 and 0.
const std::map<std::string, SettingDescription>& descriptions() {
  static const std::map<std::string, SettingDescription> table = {
      {"tod", {"Tip of the Day", MiscRowKind::Check, "Show a Tip Of The Day each time Kestrane is started.", 0, 0}},
      {"localEcho", {"Local Echo", MiscRowKind::Check, "Echo commands sent to the game in the story window.", 0, 0}},
      {"showLinks", {"Show Links", MiscRowKind::Check, "Display clickable links in the game.", 0, 0}},
      {"scrollBackSize",
       {"Scroll Back Buffer", MiscRowKind::Number,
        "The number of lines a text window can scroll back.  High values can slow the program down.", 1,
        kMaxScrollBack}},
      {"music", {"Music", MiscRowKind::Check, "Play game music.", 0, 0}},
      {"sound", {"Sound", MiscRowKind::Check, "Play sounds used in highlights.", 0, 0}},
      {"images", {"Images", MiscRowKind::Check, "Show game world images for rooms, players, creatures, etc.", 0, 0}},
      {"scanForUrls",
       {"Make URL Links", MiscRowKind::Check, "Scan all text for web addresses and provide them as hyperlinks.", 0, 0}},
      {"autoHideStory",
       {"Story Window Auto-hide", MiscRowKind::Check, "Allow auto-hide to be turned on for the story window.", 0, 0}},
      {"colonThinkTo",
       {"Think to Shortcut", MiscRowKind::Check, "Convert '<name>:<think to message>' shortcut in typed input.", 0, 0}},
  };
  return table;
}

MiscOptionRow rowFor(const std::string& id) {
  const SettingDescription& d = describeSetting(id);
  MiscOptionRow row;
  row.id = id;
  row.title = d.title;
  row.kind = d.kind;
  row.description = d.description;
  row.min = d.min;
  row.max = d.max;
  return row;
}

}  // namespace

const SettingDescription& describeSetting(const std::string& id) {
  static const SettingDescription unknown{"unknown setting", MiscRowKind::Unknown, "No description availible.", 0, 0};
  const auto& table = descriptions();
  auto found = table.find(id);
  return found != table.end() ? found->second : unknown;
}

std::vector<MiscOptionRow> readOptionRows(TeskDomNode& options) {
  std::vector<MiscOptionRow> rows;
  for (TeskDomNode* child = options.firstChild(); child != nullptr; child = child->nextSibling()) {
    if (!child->isElement()) continue;
    MiscOptionRow row = rowFor(child->getAttribute("id"));
    // Only the exact text "1" ticks the row; a missing attribute or "true" leaves it clear.
    row.checked = child->getAttribute("checked") == "1";
    row.value = child->getAttribute("value");
    row.node = child;
    rows.push_back(std::move(row));
  }
  if (!rows.empty()) rows.back().last = true;
  return rows;
}

MiscOptionRow flagRow(const TeskDomNode& flag) {
  const std::string id = flag.getAttribute("id");
  MiscOptionRow row = rowFor(id);
  row.value = flag.getAttribute("status");
  row.checked = row.value == "on";
  row.kind = MiscRowKind::Check;
  row.server = true;
  // The server's id and text win even when the flag shares its id with a built-in option.
  row.title = id;
  row.description = flag.getAttribute("desc");
  row.min = 0;
  row.max = 0;
  return row;
}

// For a range of 1 to 21474836, "-5" and "abc" both give 1, and " 250 lines" gives 250. Twelve
// nines stop growing at 9999999999, which 64 bits hold, and come out as 21474836. The upper bound
// is never taken below min, as std::clamp needs its bounds in order.
int clampedNumber(const MiscOptionRow& row, const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::int64_t number = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
    // Past any int the value is pinned anyway: stop growing before it could overflow.
    if (number <= INT_MAX) number = number * 10 + (text[at] - '0');
  }
  if (negative) number = -number;
  return static_cast<int>(std::clamp<std::int64_t>(number, row.min, std::max(row.min, row.max)));
}

// A row with status "off" that is now ticked gives "_flag <id> 1", and one ticked and cleared
// again gives nothing. A status that is neither "on" nor "off" matches no state, so a command is
// sent either way.
std::string flagCommand(const MiscOptionRow& row) {
  if (!row.server) return {};
  if (row.checked && row.value != "on") return "_flag " + row.id + " 1";
  if (!row.checked && row.value != "off") return "_flag " + row.id + " 0";
  return {};
}

}  // namespace kestrane
