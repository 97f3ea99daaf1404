/*
 * Routes uncaught exceptions and fatal signals into one function that writes a line and ends the
 * process at once, without running exit handlers or destructors.
 */
#include "kestrane/app/ShutdownFaults.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>
#include <initializer_list>

namespace kestrane {
namespace {

volatile std::sig_atomic_t reported = 0;

// Safe inside a signal handler: write and _exit only.
[[noreturn]] void reportAndEnd() {
  // A second fault during the write skips the message and goes straight to the exit.
  if (!reported) {
    reported = 1;
    static constexpr char kLine[] = "Error: global unhandled exception\n";
    // The length leaves out the terminating null.
    const ssize_t ignored = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    (void)ignored;
  }
  ::_exit(1);
}

void onSignal(int) { reportAndEnd(); }

}  // namespace

void installShutdownFaultHandler() {
  std::set_terminate([] { reportAndEnd(); });
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::sigaction(signal, &action, nullptr);
}

}  // namespace kestrane
