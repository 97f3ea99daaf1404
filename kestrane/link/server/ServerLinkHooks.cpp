/*
 * Looks up the one ServerInterface through instance() on every call and forwards to it, so the
 * hooks keep no state or pointer of their own.
 */
#include "kestrane/link/server/ServerLinkHooks.h"

#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {

void ServerLinkHooks::setPumpEnabled(bool enabled) { ServerInterface::instance().setPumpEnabled(enabled); }

void ServerLinkHooks::quit(bool echo) { ServerInterface::instance().quit(echo); }

void ServerLinkHooks::write(const std::string& text) { ServerInterface::instance().write(text); }

void ServerLinkHooks::sendCommand(const std::string& text, bool echo, bool activity) {
  ServerInterface::instance().sendCommand(text, echo, activity);
}

void ServerLinkHooks::sendQueuedCommands() { ServerInterface::instance().sendQueuedCommands(); }

// Shares its report count with the parse errors of processMarkup.
void ServerLinkHooks::reportError(const std::string& message) { ServerInterface::instance().reportError(message); }

bool ServerLinkHooks::isConnected() const { return ServerInterface::instance().isConnected(); }

// Returned as a copy, so a later setPerServerPrefix or reset leaves the caller's string unchanged.
std::string ServerLinkHooks::perServerPrefix() const { return ServerInterface::instance().perServerPrefix(); }

}  // namespace kestrane
