#pragma once
#include <string>

#include "kestrane/core/linkseam/ServerLineWriter.h"

namespace kestrane {

class ServerCommandHandler;

// The one link to the game server: the tag handlers (kept by ServerCommandRegistry) and the
// sending of lines. Made on first use; it lives to the end of the process, as lines may still be
// written while the program's globals go away.
class ServerInterface {
 public:
  static ServerInterface& instance();

  // Registry, keyed by the tag exactly as registered. A second handler for a tag replaces the first
  // after a pop-up; unregistering removes the tag only while handler is the registered one.
  void registerHandler(const std::string& tag, ServerCommandHandler* handler);
  static void unregisterHandler(const std::string& tag, ServerCommandHandler* handler);
  ServerCommandHandler* findHandler(const std::string& tag) const;

  // Writes text plus a line feed as it stands (no escaping). While no line writer is attached
  // there is no connection, and nothing is written.
  void write(const std::string& text);

  // An ordinary command, written as "<c>" + its first 1000 bytes. Clears the error-report count.
  void sendCommand(const std::string& text, bool echo, bool activity);

  // "_error " + message as a command, line feeds written as "&#xd;"; after four reports without an
  // ordinary command in between, the message only goes to the debug line.
  void reportError(const std::string& message);

  void setLineWriter(ServerLineWriter* writer) { lineWriter_ = writer; }
  bool isConnected() const { return lineWriter_ != nullptr; }

  // The per-server settings folder, set when connecting: the working-directory settings folder
  // followed by the server address without its colons.
  const std::string& perServerPrefix() const { return perServerPrefix_; }
  void setPerServerPrefix(const std::string& prefix) { perServerPrefix_ = prefix; }

 private:
  ServerInterface() = default;
  ~ServerInterface() = default;
  void writeCommand(const std::string& text, bool echo);

  ServerLineWriter* lineWriter_ = nullptr;
  int errorReportCount_ = 0;
  std::string perServerPrefix_;
};

}  // namespace kestrane
