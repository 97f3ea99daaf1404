#pragma once
// Which skin file the client loads: "skin.dat" in the per-user settings folder holds the chosen
// path as raw bytes, with no terminator or line end.
#include <string>

namespace kestrane {

// "tide.skn".
std::string defaultSkinFile();
// The chosen path (at most 511 bytes, untrimmed); "tide.skn" when there is no choice file.
std::string readSkinChoice();
// Writes the choice and, with restart, restarts the client.
void writeSkinChoice(const std::string& path, bool restart);
void resetSkinChoice(bool restart);
// The "Choose Skin" file dialog; a chosen skin is written and the client restarts.
void chooseSkinDialog();
// Where a skin path names a file: as given when it exists, else (for a relative path) beside the
// program or in the skins folder of an installation or a build tree; as given when none exists.
std::string locateSkinFile(const std::string& path);

}  // namespace kestrane
