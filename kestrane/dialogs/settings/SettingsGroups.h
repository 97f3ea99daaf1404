#pragma once
// The groups of settings sections that the settings location, export and import dialogs offer,
// each with the skin objects that stand for it in those dialogs, in the order they are processed.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kestrane {

// What an import does with one group (the ids of its drop-down menu's items).
enum ImportChoice : int {
  kDontImport = 1,
  kImportNew = 2,
  kClearAndImportAll = 4,
  kImportAll = 5,
};

struct SettingsGroup {
  const char* locationRow;  // row of the location dialog
  const char* exportCheck;  // check box of the export dialog
  const char* importDropDown;
  // The sections, in the location dialog's order (its row shows the storage of the last one)...
  std::vector<const char*> locationSections;
  // ...and in the order an export file holds them.
  std::vector<const char*> fileSections;
  // The import choices the group's menu offers, in menu order.
  std::vector<ImportChoice> choices;
};

inline constexpr std::size_t kSettingsGroupCount = 8;

const std::array<SettingsGroup, kSettingsGroupCount>& settingsGroups();

// The menu text of an import choice.
const char* importChoiceText(ImportChoice choice);

// A group's size as the location dialog shows it: bytes up to 1000, else whole kilobytes.
std::string groupSizeText(std::size_t bytes);

}  // namespace kestrane
