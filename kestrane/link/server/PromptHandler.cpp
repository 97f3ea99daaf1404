// "prompt": the server waits for a command. Shows the prompt once per input line, sets the
// server's clock and lets waiting menus and scripts go on.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kestrane/core/servertags/ElementMarkup.h"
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

// The player's prompt style, read again only once the settings changed (or came or went): every
// prompt asks for it.
const std::string& promptStyle() {
  static std::uint64_t readAt = 0;
  static std::string style;
  if (!Settings::exists()) {
    readAt = 0;
    style.clear();
  } else if (readAt != Settings::generation()) {
    style = Settings::instance()->getMisc("promptStyle");
    readAt = Settings::generation();
  }
  return style;
}

class PromptHandler : public ServerCommandHandler {
 public:
  PromptHandler() : ServerCommandHandler("prompt") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    handleAlone(ElementMarkup(*element));
    return nullptr;
  }
  void handleAlone(const ElementMarkup& element) override {
    ServerInterface& server = ServerInterface::instance();
    StreamOutput& output = streamOutput();
    // What the line gathered before the prompt goes first.
    server.flushParagraph();
    server.notePromptInLine();
    output.checkPromptState();
    // A prompt with no new text since the last one is not shown again.
    if (!server.promptShown()) {
      if (auto time = element.attribute("time")) ServerClock::instance().set(leadingNumber(*time));
      const std::string& style = promptStyle();
      if (style == "Simple") {
        output.appendTextToWindow(">", "smain", false);
        server.setPromptShown(true);
      } else if (style != "No") {
        output.appendMarkupToWindow(element.content(), false, "smain", false);
        server.setPromptShown(true);
      }
    }
    commandListHooks().showPendingMenu();
    automationHooks().onPrompt();
  }
  bool standsAlone() const override { return true; }
};

PromptHandler promptHandler;

}  // namespace
}  // namespace kestrane
