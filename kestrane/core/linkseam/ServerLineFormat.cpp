/*
 * Prepares text for the server so that no line end inside it splits the line. Commands get blanks,
 * while raw records and error reports get character references; the closing line feed is not added
 * here.
 */
#include "kestrane/core/linkseam/ServerLineFormat.h"

namespace kestrane {

std::string serverCommandLine(const std::string& text) {
  std::string line = "<c>";
  // The limit counts the text alone, so with the three bytes of "<c>" a line has at most 1003.
  line.append(text, 0, kServerCommandLimit);
  for (std::size_t i = 3; i < line.size(); ++i) {
    if (line[i] == '\r' || line[i] == '\n') line[i] = ' ';
  }
  return line;
}

std::string serverRawLine(const std::string& text) {
  if (text.find_first_of("\r\n") == std::string::npos) return text;
  std::string line;
  line.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\r')
      line += "&#xd;";
    else if (c == '\n')
      line += "&#xa;";
    else
      line += c;
  }
  return line;
}

std::string escapeErrorReport(const std::string& message) {
  std::string escaped;
  for (char c : message) {
    // CR and LF each give one "&#xd;", so a CR LF pair becomes two of them.
    if (c == '\n' || c == '\r')
      escaped += "&#xd;";
    else
      escaped += c;
  }
  return escaped;
}

std::string errorReportCommand(const std::string& message) { return "_error " + escapeErrorReport(message); }

}  // namespace kestrane
