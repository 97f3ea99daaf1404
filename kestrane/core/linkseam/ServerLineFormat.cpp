#include "kestrane/core/linkseam/ServerLineFormat.h"

namespace kestrane {

std::string serverCommandLine(const std::string& text) { return "<c>" + text.substr(0, kServerCommandLimit); }

std::string escapeErrorReport(const std::string& message) {
  std::string escaped;
  for (char c : message) {
    if (c == '\n')
      escaped += "&#xd;";
    else
      escaped += c;
  }
  return escaped;
}

std::string errorReportCommand(const std::string& message) { return "_error " + escapeErrorReport(message); }

}  // namespace kestrane
