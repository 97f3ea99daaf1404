#include "kestrane/dialogs/dynamic/DialogLinks.h"

#include <cstdlib>

#include "kestrane/automation/quickbar/QuickButton.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/link/commands/ServerMenu.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/platform/DownloadService.h"

namespace kestrane {
namespace {

std::shared_ptr<DialogLinks>& slot() {
  static std::shared_ptr<DialogLinks> links;
  return links;
}

}  // namespace

void DialogLinks::echoCommand(const std::string& text) {
  if (clientFlags().localEcho) streamOutput().appendTextToWindow(text, "smain", true);
}

std::int64_t DialogLinks::serverTime() { return -1; }

void DialogLinks::requestServerMenu(const std::string& exist, const std::string& noun, skin::Point screen) {
  ServerMenu::instance().request(exist, noun, screen, nullptr);
}

std::string DialogLinks::portalUrl(const std::string& path) {
  const char* base = std::getenv("KESTRANE_PORTAL_URL");
  std::string url = base != nullptr && platform::isWebAddress(base) ? base : "";
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + path;
}

void DialogLinks::openWebPage(const std::string& url) { debugMessage("Cannot open " + url, true); }

// Through the quick-button strip once the program made it, which hides the bar shown before.
void DialogLinks::showQuickBar(DynamicDialog& dialog) {
  if (QuickButton* strip = QuickButton::existing())
    strip->setActiveBar(&dialog);
  else
    dialog.showWindows(true);
}

void DialogLinks::quickBarClosed(DynamicDialog& /*dialog*/) {}

void DialogLinks::focusCommandInput() { windowsHooks().focusCommandInput(); }

void DialogLinks::setInputFocusBlocked(bool blocked) { windowsHooks().setInputFocusBlocked(blocked); }

DialogLinks& dialogLinks() {
  auto& links = slot();
  if (!links) links = std::make_shared<DialogLinks>();
  return *links;
}

DialogLinksInstallation::DialogLinksInstallation(std::shared_ptr<DialogLinks> links) : replaced_(std::move(slot())) {
  slot() = std::move(links);
}

DialogLinksInstallation::~DialogLinksInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
