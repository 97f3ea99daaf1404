#pragma once
// The folders of the settings files, and the names from the server that may become part of them.
#include <cstddef>
#include <string>

namespace kestrane {

// The folder that holds the per-server settings folders: "settings/" in the client's data
// folder, computed once.
const std::string& settingsDirectory();

// The per-user settings folder (the client's configuration folder), computed once. When it does
// not exist yet but the folder of the client's former name does, it is made now and receives the
// client's own files from there; otherwise nothing is created here (writers make what they need).
const std::string& userSettingsDirectory();

// The per-user folder of the client's former name, beside the configuration folder.
std::string formerUserSettingsDirectory();

// Moves the client's own files of an older settings folder into a new one: "skin.dat" and the
// ".xml" files, at the top and one subfolder down. Anything else stays where it is. A missing old
// folder moves nothing, quietly.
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
