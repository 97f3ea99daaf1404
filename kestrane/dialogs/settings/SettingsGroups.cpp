/*
 * Defines the one table that ties each group of settings to its skin objects, its sections and the
 * import choices it offers, along with the texts shown for choices and sizes. The location, export
 * and import dialogs all walk this table.
 */
#include "kestrane/dialogs/settings/SettingsGroups.h"

namespace kestrane {

const std::array<SettingsGroup, kSettingsGroupCount>& settingsGroups() {
  static const std::vector<ImportChoice> kEvery = {kDontImport, kImportNew, kImportAll, kClearAndImportAll};
  static const std::vector<ImportChoice> kNoClearing = {kDontImport, kImportNew, kImportAll};
  static const std::vector<ImportChoice> kAllOrNothing = {kDontImport, kImportAll};
  // A row's position is its group number: the export and import arrays are indexed by it, so rows
  // and kSettingsGroupCount must change together. A row too few would leave an entry with null
  // names.
  static const std::array<SettingsGroup, kSettingsGroupCount> groups = {{
      {"CustomOptions", "CustomChk", "CustomDdb", {"strings"}, {"strings"}, kEvery},
      {"NamesOptions", "NamesChk", "NamesDdb", {"names"}, {"names"}, kEvery},
      {"IgnoresOptions", "IgnoresChk", "IgnoreDdb", {"ignores"}, {"ignores"}, kEvery},
      {"MacrosOptions", "MacrosChk", "MacrosDdb", {"macros"}, {"macros"}, kNoClearing},
      {"VariablesOptions", "VariablesChk", "VariablesDdb", {"vars"}, {"vars"}, kEvery},
      {"ScriptsOptions", "ScriptsChk", "ScriptsDdb", {"scripts"}, {"scripts"}, kEvery},
      {"WindowOptions",
       "WindowChk",
       "WindowDdb",
       {"builtin", "dialog", "stream", "panels", "app"},
       {"builtin", "dialog", "panels", "stream", "app"},
       kAllOrNothing},
      {"PaletteOptions", "PaletteChk", "PaletteDdb", {"palette", "presets"}, {"palette", "presets"}, kAllOrNothing},
  }};
  return groups;
}

const char* importChoiceText(ImportChoice choice) {
  switch (choice) {
    case kDontImport:
      return "don't import";
    case kImportNew:
      return "only import new";
    case kClearAndImportAll:
      return "clear and import all";
    case kImportAll:
      return "import all";
  }
  return "";
}

// Kilobytes are counted in thousands and rounded down: 1000 gives "1000 B", while 1001 and 1999
// both give "1 KB".
std::string groupSizeText(std::size_t bytes) {
  if (bytes <= 1000) return std::to_string(bytes) + " B";
  return std::to_string(bytes / 1000) + " KB";
}

}  // namespace kestrane
