#pragma once
// Moving groups of settings sections between the settings store and an export file, without
// windows: the text an export writes, and the import of a file's tree into the store.
#include <array>
#include <string>
#include <vector>

#include "kestrane/dialogs/settings/SettingsGroups.h"

namespace kestrane {

class TeskDomNode;

// The export file's text for the chosen groups (by the order of settingsGroups()): the root's
// start tag with the running client's version, each chosen section laid out on lines of its own,
// then "\r\n</settings>". A section the store lacks is left out.
std::string exportText(const std::array<bool, kSettingsGroupCount>& chosen);

struct ImportResult {
  // Each section chosen but absent from the file, followed by a line feed.
  std::string missing;
  // Sections whose merge stopped at a check: "section: the check's message".
  std::vector<std::string> failures;
};

// Imports one section of the file's tree as the choice says; the section leaves the file's tree.
// Returns the missing-section note (the name and a line feed), empty otherwise.
std::string importSection(TeskDomNode& file, const std::string& section, ImportChoice choice,
                          std::vector<std::string>& failures);

// Imports every group of the file's tree by its choice, then applies all settings.
ImportResult importSettings(TeskDomNode& file, const std::array<ImportChoice, kSettingsGroupCount>& choices);

}  // namespace kestrane
