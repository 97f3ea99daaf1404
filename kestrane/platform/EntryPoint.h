#pragma once
// Where the event loop enters our code (an event handler, a timer, a service's callback) nothing
// may leave into the toolkit: what escapes ends there with a report naming the place, and the loop
// goes on. Every such entry point runs its body through atEntryPoint.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace kestrane::platform {

// What escaped, as one line: "where: what".
std::string escapedLine(std::string_view where, const std::exception_ptr& error);
// The report when the place gives none: the line on the platform's debug output.
void reportToDebugOutput(const std::string& line);

// report takes the line; it runs inside the handler, and what it throws ends there too.
template <typename Body, typename Report>
void atEntryPoint(std::string_view where, Body&& body, Report&& report) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    try {
      std::forward<Report>(report)(escapedLine(where, std::current_exception()));
    } catch (...) {
    }
  }
}

template <typename Body>
void atEntryPoint(std::string_view where, Body&& body) noexcept {
  atEntryPoint(where, std::forward<Body>(body), reportToDebugOutput);
}

}  // namespace kestrane::platform
