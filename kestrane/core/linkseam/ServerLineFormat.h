#pragma once
// How lines are written to the game server. Every line is one line on the wire: a line end
// inside its text never reaches the server as such.
#include <cstddef>
#include <string>

namespace kestrane {

// Commands are cut to this many bytes.
constexpr std::size_t kServerCommandLimit = 1000;

// An ordinary command as written: "<c>" + its first kServerCommandLimit bytes, a CR or LF
// inside it written as a blank (a pasted or server-given command with a line break stays one
// command).
std::string serverCommandLine(const std::string& text);

// A raw record ("<db>", "<stgupd>", map requests) as written: a CR inside it as "&#xd;", a LF
// as "&#xa;", which read back as the same characters wherever the record is read as markup.
std::string serverRawLine(const std::string& text);

// A fault's message as reported: line ends (CR and LF) written as "&#xd;".
std::string escapeErrorReport(const std::string& message);
// The command that reports a fault to the server: "_error " + the escaped message.
std::string errorReportCommand(const std::string& message);

}  // namespace kestrane
