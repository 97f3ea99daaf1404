#include "kestrane/link/commands/CommandLinks.h"

#include <chrono>
#include <thread>

#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"

namespace kestrane {
namespace {

std::shared_ptr<CommandLinks>& slot() {
  static std::shared_ptr<CommandLinks> links;
  return links;
}

}  // namespace

bool CommandLinks::promptShown() { return false; }

void CommandLinks::setPromptShown(bool /*shown*/) {}

void CommandLinks::appendTextToWindow(std::string_view text, std::string_view windowKey, bool newline) {
  streamOutput().appendTextToWindow(text, windowKey, newline);
}

void CommandLinks::renderCommandEcho(const TeskDomNode& node) {
  ServerInterface::instance().echoCommand(node.getInnerText());
}

void CommandLinks::clearHoverLine() {}

void CommandLinks::showPopupMenu(const skin::Menu& menu, skin::Point screen, MenuCallbackInterface* target) {
  if (SkinForm* form = skinForm()) form->trackPopupMenu(menu, screen.x, screen.y, target);
}

std::unique_ptr<MoreOptionsWindow> CommandLinks::openMoreOptions(const std::string& /*objectId*/,
                                                                 const std::string& /*noun*/) {
  return nullptr;
}

void CommandLinks::pause(std::int64_t millis) { std::this_thread::sleep_for(std::chrono::milliseconds(millis)); }

CommandLinks& commandLinks() {
  auto& links = slot();
  if (!links) links = std::make_shared<CommandLinks>();
  return *links;
}

CommandLinksInstallation::CommandLinksInstallation(std::shared_ptr<CommandLinks> links) : replaced_(std::move(slot())) {
  slot() = std::move(links);
}

CommandLinksInstallation::~CommandLinksInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
