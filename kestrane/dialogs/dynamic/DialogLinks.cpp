#include "kestrane/dialogs/dynamic/DialogLinks.h"

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/web/BrowserOpening.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/QuickButton.h"
#include "kestrane/link/commands/ServerMenu.h"
#include "kestrane/link/server/ServerClock.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {

void DialogLinks::echoCommand(const std::string& text) {
  if (clientFlags().localEcho) streamOutput().appendTextToWindow(text, "smain", true);
}

std::int64_t DialogLinks::serverTime() { return ServerClock::instance().now(); }

void DialogLinks::requestServerMenu(const std::string& exist, const std::string& noun, skin::Point screen) {
  ServerMenu::instance().request(exist, noun, screen, nullptr);
}

// Fetched, never opened in a browser: no launch line.
std::string DialogLinks::portalUrl(const std::string& path) { return portalAddress(path); }

// The browser opens only http and https addresses; anything else is refused there.
void DialogLinks::openPortalPage(const std::string& path) { openInBrowser(makePortalUrl(path)); }

// Through the quick-button strip once the program made it, which hides the bar shown before.
void DialogLinks::showQuickBar(DynamicDialog& dialog) {
  if (QuickButton* strip = QuickButton::existing())
    strip->setActiveBar(&dialog);
  else
    dialog.showWindows(true);
}

void DialogLinks::quickBarClosed(DynamicDialog& /*dialog*/) {}

void DialogLinks::focusCommandInput() { commandInputHooks().focusCommandInput(); }

void DialogLinks::setInputFocusBlocked(bool blocked) { commandInputHooks().setInputFocusBlocked(blocked); }

}  // namespace kestrane
