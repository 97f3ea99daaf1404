#pragma once
// The rows of the advanced options: what each built-in option is (title, kind, description,
// range), the rows read from a copy of the settings' "options" section and from the server's
// "flag" tags, and the "_flag " commands that tell the server which of its rows changed.
#include <string>
#include <vector>

namespace kestrane {

class TeskDomNode;

enum class MiscRowKind { Check = 0, Unknown = 2, Number = 3 };

struct SettingDescription {
  std::string title;
  MiscRowKind kind = MiscRowKind::Unknown;
  std::string description;
  int min = 0;
  int max = 0;
};

// The built-in description of an option id; "unknown setting" for any other id.
const SettingDescription& describeSetting(const std::string& id);

struct MiscOptionRow {
  std::string id;
  std::string title;
  std::string description;
  // The "value" of a settings row, the "status" of a server row.
  std::string value;
  int min = 0;
  int max = 0;
  bool checked = false;
  bool server = false;
  MiscRowKind kind = MiscRowKind::Unknown;
  // The entry of the dialog's copy of the section that the row edits (settings rows).
  TeskDomNode* node = nullptr;
  // The last row read from the settings (a divider follows it).
  bool last = false;
};

// One row per child element of the section copy, in document order, the last one marked.
std::vector<MiscOptionRow> readOptionRows(TeskDomNode& options);
// A server row from a "flag" element ("id", "desc", "status").
MiscOptionRow flagRow(const TeskDomNode& flag);
// The number a row's text stands for (its leading digits, after an optional sign; 0 for none),
// kept within the row's range.
int clampedNumber(const MiscOptionRow& row, const std::string& text);
// "_flag <id> 1" or "_flag <id> 0" for a server row whose state differs from its status; empty
// for any other row.
std::string flagCommand(const MiscOptionRow& row);

}  // namespace kestrane
