#pragma once
// The four switches the game's web portal starts the client with: /G game code, /H host, /P port,
// /K login key. The line is searched case-sensitively for each upper-case switch and then for its
// lower-case form (first occurrence); the values are cut in the order G, H, P, K, each up to the
// next switch (the key to the end of the line), and are not trimmed: a blank before a switch
// belongs to the value before it. A switch found before the one that should precede it makes that
// value run to the end of the line.
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

struct Switches {
  std::string gameCode;
  std::string host;
  std::string port;
  std::string key;
};

// The four values, or none when a switch is missing.
std::optional<Switches> parseSwitches(std::string_view line);

// The program's arguments as one command line: joined with single blanks, as the portal's line
// would read.
std::string commandLineOf(int argc, const char* const* argv);

}  // namespace kestrane
