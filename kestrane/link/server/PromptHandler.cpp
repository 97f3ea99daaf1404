// "prompt": the server waits for a command. Shows the prompt once per input line, sets the
// server's clock and lets waiting menus and scripts go on.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/settings/CommandListHooks.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/ServerClock.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"

namespace kestrane {
namespace {

// The leading decimal number as atoi reads it, held to the 32-bit range instead of overflowing.
std::int32_t leadingNumber(const std::string& text) {
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  errno = 0;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

class PromptHandler : public ServerCommandHandler {
 public:
  PromptHandler() : ServerCommandHandler("prompt") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    ServerInterface& server = ServerInterface::instance();
    StreamOutput& output = streamOutput();
    // What the line gathered before the prompt goes first.
    server.flushParagraph();
    server.notePromptInLine();
    output.checkPromptState();
    // A prompt with no new text since the last one is not shown again.
    if (!server.promptShown()) {
      if (auto time = element->queryAttribute("time")) ServerClock::instance().set(leadingNumber(*time));
      const std::string style = Settings::exists() ? Settings::instance()->getMisc("promptStyle") : std::string();
      if (style == "Simple") {
        output.appendTextToWindow(">", "smain", false);
        server.setPromptShown(true);
      } else if (style != "No") {
        std::string prompt;
        element->serializeContent(prompt);
        output.appendMarkupToWindow(prompt, false, "smain", false);
        server.setPromptShown(true);
      }
    }
    commandListHooks().showPendingMenu();
    automationHooks().onPrompt();
    return nullptr;
  }
  bool standsAlone() const override { return true; }
};

PromptHandler promptHandler;

}  // namespace
}  // namespace kestrane
