#pragma once
// After the tear-down nothing of the client may run again: a fault from then on (a crash, an
// exception nobody caught) is reported once, as "global unhandled exception" on the error
// output, and ends the process with status 1, rather than returning into the faulting code.
namespace kestrane {

inline constexpr const char* kShutdownFaultText = "global unhandled exception";

void installShutdownFaultHandler();

}  // namespace kestrane
