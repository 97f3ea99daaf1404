/*
 * Turns an escaped exception into one line of text, and writes such a line to the debug output.
 */
#include "kestrane/platform/EntryPoint.h"

#include "kestrane/platform/Services.h"

namespace kestrane::platform {

std::string escapedLine(std::string_view where, const std::exception_ptr& error) {
  // Stays when what was thrown is no std::exception.
  std::string what = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  return std::string(where) + ": " + what;
}

void reportToDebugOutput(const std::string& line) { Services::instance().debugOutput().write(line + "\n"); }

}  // namespace kestrane::platform
