#pragma once

#include <cstdint>
#include <string>

namespace wirelace {

// The operating system's version, read once and kept for the life of the library.
// 0 when it cannot be read.
int32_t getOSVersionMajor();
int32_t getOSVersionMinor();
// The system's description; a failed assertion when it cannot be read.
std::u16string getOSVersionString();

// The name of a machine-wide lock for name: "GLOBAL\" when the major version is greater
// than 4, name's pieces between backslashes joined with "/", then "/LRMapFileLock".
std::u16string globalFileLockName(const std::u16string& name);

} // namespace wirelace
