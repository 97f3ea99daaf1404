/*
 * Sends debug text to the platform's debug output and then to the "sdebug" stream window, or drops
 * it while the debugOutput flag is off.
 */
#include "kestrane/core/messages/DebugLog.h"

#include <string>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void debugMessage(std::string_view text, bool newline) {
  if (!clientFlags().debugOutput) return;
  auto& out = platform::Services::instance().debugOutput();
  out.write(text);
  // The platform output needs the line end written out; the window takes it as a flag.
  if (newline) out.write("\n");
  streamWindowText().appendTextToWindow(text, "sdebug", newline);
}

void logNumber(std::int64_t value, bool newline) { debugMessage(std::to_string(value), newline); }

}  // namespace kestrane
