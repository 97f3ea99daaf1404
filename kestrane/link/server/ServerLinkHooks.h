#pragma once
// The link's side of LinkHooks: what the client core asks of the server connection goes to
// ServerInterface. The program installs it at start-up (a LinkHooksInstallation).
#include <string>

#include "kestrane/core/linkseam/LinkHooks.h"

namespace kestrane {

class ServerLinkHooks : public LinkHooks {
 public:
  void setPumpEnabled(bool enabled) override;
  void quit(bool echo) override;

  void write(const std::string& text) override;
  void sendCommand(const std::string& text, bool echo, bool activity) override;
  void sendQueuedCommands() override;
  void reportError(const std::string& message) override;
  bool isConnected() const override;
  std::string perServerPrefix() const override;
};

}  // namespace kestrane
