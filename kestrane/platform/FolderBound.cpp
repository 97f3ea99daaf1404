#include "kestrane/platform/FolderBound.h"

namespace kestrane::platform {

bool staysInsideFolder(std::string_view name, bool noHiddenParts) {
  if (name.empty() || name.front() == '/') return false;
  // A NUL would end the name early for the system: what the caller checked is not what is opened.
  if (name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part == "..") return false;
    if (noHiddenParts && !part.empty() && part.front() == '.') return false;
    start = end + 1;
  }
  return true;
}

}  // namespace kestrane::platform
