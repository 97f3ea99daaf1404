#pragma once
// The folders of the settings files, and the names from the server that may become part of them.
#include <cstddef>
#include <string>

namespace kestrane {

// The settings folder under the working directory ("settings/"), computed once.
const std::string& settingsDirectory();

// The per-user settings folder (the client's XDG configuration folder), created on first use; a
// folder made now receives what the working-directory settings folder held.
const std::string& userSettingsDirectory();

// Moves an older settings folder into a new one. A missing old folder moves nothing, quietly.
void migrateSettingsDirectory(const std::string& to, const std::string& from);

// The game instance named by the last "settingsInfo", and the folder of the character files
// (ending in "/"; empty while unknown, and then no settings file is read or written).
const std::string& instanceName();
const std::string& settingsFolder();
void setSettingsFolder(const std::string& instance, const std::string& folder);

// Whether a name from the server may become a folder or file name inside the settings folders:
// 1 to kMaxSettingsNameLength bytes, no "/", "\", ":" or control characters, not "." and no "..".
constexpr std::size_t kMaxSettingsNameLength = 100;
bool isSafeSettingsName(const std::string& name);
// A name as a report may show it: control characters as "?", cut to the length limit.
std::string printableName(const std::string& name);

// Forgets the folders computed so far, so that tests can point them elsewhere.
void resetSettingsFolders();

}  // namespace kestrane
