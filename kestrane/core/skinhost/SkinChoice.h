#pragma once
// Which skin file the client loads: "skin.dat" in the per-user settings folder holds the chosen
// path as raw bytes, with no terminator or line end.
#include <string>
#include <vector>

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
// The folders that hold the skins shipped with the program, each skin in a folder of its own
// name, in the order they are searched: beside the program in a build tree
// ("<program's folder>/skins/"), then an installation's ("<prefix>/share/kestrane/skins/" for
// "<prefix>/bin/kestrane"). None when the program's file is unknown.
std::vector<std::string> shippedSkinFolders();
// The file a skin path names: an absolute path as given; a relative one names a shipped skin,
// "<stem>/<path>" in the first shipped-skin folder that holds it, else in the last (so that a
// failed load names where an installation keeps it). Never the working directory.
std::string locateSkinFile(const std::string& path);

}  // namespace kestrane
