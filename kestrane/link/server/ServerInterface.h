#pragma once
#include <cstddef>
#include <string>

#include "kestrane/core/linkseam/ServerLineWriter.h"

namespace kestrane {

class ServerCommandHandler;
class TeskDomNode;

// The one link to the game server: the connection and its pump, the received data, the tag
// handlers (kept by ServerCommandRegistry) and the line walk, and the sending of lines. Made on
// first use; it lives to the end of the process, as lines may still be written while the
// program's globals go away.
class ServerInterface {
 public:
  static ServerInterface& instance();

  // Registry, keyed by the tag exactly as registered. A second handler for a tag replaces the first
  // after a pop-up; unregistering removes the tag only while handler is the registered one.
  void registerHandler(const std::string& tag, ServerCommandHandler* handler);
  static void unregisterHandler(const std::string& tag, ServerCommandHandler* handler);
  ServerCommandHandler* findHandler(const std::string& tag) const;

  // --- The connection ---
  // Opens the connection named by spec ("tcp:" + host + ":" + port) and enables pumping; sets the
  // per-server settings folder from it.
  void connect(const std::string& spec);
  // One pump step: the library's pump while connected and enabled, then the send queue.
  void pump();
  // The 20 ms timer's tick: one pump step and the deferred window text, never re-entered.
  void pumpTick();
  void setPumpEnabled(bool enabled);
  bool isPumpEnabled() const;
  // Sends "quit" once, while connected (the queue is aborted first).
  void quit(bool echo);
  bool quitSent() const;

  // --- Received data ---
  // Bytes as the connection delivered them (also what tests and fuzzers feed).
  void dataReceived(const char* bytes, std::size_t length);
  // Whether every complete line is markup now (after the game mode switch).
  bool isMarkupMode() const;
  void setMarkupMode(bool on);

  // --- Tag dispatch ---
  void processLine(const std::string& line, bool lineComplete);
  void processNode(TeskDomNode* root, bool lineComplete);
  // Delivers what the current line gathered so far to the current output window.
  void flushParagraph();
  // "_error " + message as a command, line ends written as "&#xd;"; after four reports without an
  // ordinary command in between, the message only goes to the debug line.
  void reportError(const std::string& message);

  // --- Sending ---
  // Writes text plus a line feed as it stands (no escaping). While not connected nothing is
  // written.
  void write(const std::string& text);
  // An ordinary command, written as "<c>" + its first 1000 bytes; paced (one per tick directly,
  // the rest queued).
  void sendCommand(const std::string& text, bool echo, bool activity);
  // A line the user typed or user automation produced: recorded, a stored script run by the
  // script prefix when allowScript, "_cheater " before a front-end command, else sendCommand.
  void sendUserCommand(const std::string& text, bool echo, bool allowScript);
  // The local echo of a command onto the main window's prompt line.
  void echoCommand(const std::string& text);
  // Empties the send queue.
  void abortSend();

  // Where lines go while connected; tests attach a capturing writer.
  void setLineWriter(ServerLineWriter* writer) { lineWriter_ = writer; }
  bool isConnected() const { return lineWriter_ != nullptr; }

  // The per-server settings folder, set when connecting: the settings folder followed by the
  // server address without its colons.
  const std::string& perServerPrefix() const { return perServerPrefix_; }
  void setPerServerPrefix(const std::string& prefix) { perServerPrefix_ = prefix; }

  // The character name the server gave in its "app" tag.
  const std::string& characterName() const { return characterName_; }
  void setCharacterName(const std::string& name) { characterName_ = name; }

 private:
  ServerInterface() = default;
  ~ServerInterface() = default;
  void writeCommand(const std::string& text, bool echo);

  ServerLineWriter* lineWriter_ = nullptr;
  int errorReportCount_ = 0;
  bool pumpEnabled_ = false;
  bool quitSent_ = false;
  bool markupMode_ = false;
  std::string perServerPrefix_;
  std::string characterName_;
};

}  // namespace kestrane
