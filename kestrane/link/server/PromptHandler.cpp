// "prompt": the server waits for a command. Shows the prompt once per input line, sets the
// server's clock and lets waiting menus and scripts go on.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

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

// The leading decimal number as atoi reads it (blanks skipped, a sign, the digits up to the
// first other character), held to the 32-bit range instead of overflowing. Read here: strtoll
// costs a prompt several hundred instructions through the locale.
std::int32_t leadingNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // Past the range the value stays just beyond it: the clamp below is all it comes to.
  constexpr std::int64_t kBeyond = std::int64_t{INT32_MAX} + 2;
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = std::min(value * 10 + (text[at] - '0'), kBeyond);
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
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
      std::string scratch;
      if (auto time = element.attribute("time", scratch)) ServerClock::instance().set(leadingNumber(*time));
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
