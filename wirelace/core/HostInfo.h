#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wirelace {

// Host and process facts. None of these throw: failures give empty or fallback results.

// The full host name; "unknown-windows-error-" + the error code when it cannot be read.
std::u16string getComputerName();
// Every IPv4 address of the host, dotted, in the resolver's order; empty on any failure.
std::vector<std::u16string> getLocalHostAddress();
// Host name + ":" + process id + ":" + the program's full path.
std::u16string getProcessIdentity();
// The allocation unit of the file system holding path; 16384 when it cannot be read.
int32_t clusterSizeOfDrive(const std::u16string& path);

} // namespace wirelace
