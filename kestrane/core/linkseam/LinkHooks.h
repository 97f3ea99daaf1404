#pragma once
// What the client core needs of the game link, which sits above it: the server connection (the
// program installs it at start-up) and the stream windows (installed with them). Until then, and
// in tests that install none, these do nothing (no stream windows, nothing to pump, no connection).
#include <memory>
#include <string>
#include <string_view>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class LinkHooks {
 public:
  virtual ~LinkHooks() = default;
  // Pauses (false) or resumes (true) pumping the server connection.
  virtual void setPumpEnabled(bool /*enabled*/) {}
  // Sends "quit" once, while connected.
  virtual void quit(bool /*echo*/) {}

  // The server connection. Writes text plus a line feed as it stands.
  virtual void write(const std::string& /*text*/) {}
  // An ordinary command (see ServerLineFormat.h).
  virtual void sendCommand(const std::string& /*text*/, bool /*echo*/, bool /*activity*/) {}
  // Writes every command still waiting for its turn now, for a client about to end at once.
  virtual void sendQueuedCommands() {}
  // A fault reported to the server as a command (see ServerLineFormat.h).
  virtual void reportError(const std::string& /*message*/) {}
  virtual bool isConnected() const { return false; }
  // The per-server settings folder, set when connecting; empty before.
  virtual std::string perServerPrefix() const { return {}; }
};

inline const Seam<LinkHooks>::Name kLinkHooksSeam{"LinkHooks", "kestrane/app/Client.cpp"};

// The hooks installed now (the built-in ones while none are).
inline LinkHooks& linkHooks() { return Seam<LinkHooks>::get(); }

// Installs hooks for its lifetime; the ones it replaced are back when it ends.
using LinkHooksInstallation = Seam<LinkHooks>::Installation;

// The core's notices and debug lines, shown in the stream windows.
class StreamWindowText {
 public:
  virtual ~StreamWindowText() = default;
  virtual bool hasStreamWindow(std::string_view /*key*/) { return false; }
  virtual void appendTextToWindow(std::string_view /*text*/, std::string_view /*key*/, bool /*lineEnd*/) {}
};

inline const Seam<StreamWindowText>::Name kStreamWindowTextSeam{"StreamWindowText",
                                                                "kestrane/link/streams/StreamWindows.cpp"};
inline StreamWindowText& streamWindowText() { return Seam<StreamWindowText>::get(); }
using StreamWindowTextInstallation = Seam<StreamWindowText>::Installation;

}  // namespace kestrane
