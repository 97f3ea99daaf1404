#pragma once

#include <sys/types.h>

#include <string>

namespace wirelace {

// Starts a program detached from this one (its own session, no inherited descriptors
// beyond the standard three) and does not wait for it. commandLine holds the arguments,
// the program's own name first; blanks separate them and double quotes group them. An
// empty applicationPath runs the first argument, looked up in PATH. True when the
// program was started.
bool startProcess(const std::u16string& applicationPath, const std::u16string& commandLine);

// The same, forking through fork (called once here and once in the child), so that a test
// can make either fork fail.
using ForkCall = pid_t (*)();
bool startProcess(const std::u16string& applicationPath, const std::u16string& commandLine, ForkCall fork);

} // namespace wirelace
