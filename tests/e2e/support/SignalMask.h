#pragma once
// Reading a process's signal masks from its status in /proc, to tell whether it has taken a
// signal for itself or still has one pending.
#include <sys/types.h>

#include <exception>
#include <fstream>
#include <string>

namespace kestrane::e2e {

// Whether the signal is in a mask line of the process's status ("SigCgt", "ShdPnd", ...); false
// when the process or the line is gone.
inline bool inSignalMask(pid_t pid, const std::string& mask, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(mask + ":", 0) != 0) continue;
    try {
      const unsigned long long bits = std::stoull(line.substr(mask.size() + 1), nullptr, 16);
      return ((bits >> (signal - 1)) & 1) != 0;
    } catch (const std::exception&) {
      return false;
    }
  }
  return false;
}

}  // namespace kestrane::e2e
