#pragma once
// How commands and error reports are written to the game server.
#include <cstddef>
#include <string>

namespace kestrane {

// Commands are cut to this many bytes.
constexpr std::size_t kServerCommandLimit = 1000;

// An ordinary command as written: "<c>" + its first kServerCommandLimit bytes.
std::string serverCommandLine(const std::string& text);

// A fault's message as reported: line feeds written as "&#xd;".
std::string escapeErrorReport(const std::string& message);
// The command that reports a fault to the server: "_error " + the escaped message.
std::string errorReportCommand(const std::string& message);

}  // namespace kestrane
