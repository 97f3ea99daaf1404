#include "kestrane/link/server/ServerInterface.h"

#include "kestrane/core/linkseam/ServerLineFormat.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"

namespace kestrane {
namespace {

constexpr int kErrorReportLimit = 3;

}  // namespace

ServerInterface& ServerInterface::instance() {
  static ServerInterface* const theInstance = new ServerInterface();
  return *theInstance;
}

void ServerInterface::registerHandler(const std::string& tag, ServerCommandHandler* handler) {
  ServerCommandRegistry::add(tag, handler);
}

void ServerInterface::unregisterHandler(const std::string& tag, ServerCommandHandler* handler) {
  ServerCommandRegistry::remove(tag, handler);
}

ServerCommandHandler* ServerInterface::findHandler(const std::string& tag) const {
  return ServerCommandRegistry::find(tag);
}

void ServerInterface::write(const std::string& text) {
  if (lineWriter_ != nullptr) lineWriter_->writeLine(text + "\n");
}

void ServerInterface::sendCommand(const std::string& text, bool echo, bool /*activity*/) {
  errorReportCount_ = 0;
  writeCommand(text, echo);
}

void ServerInterface::writeCommand(const std::string& text, bool echo) {
  if (!isConnected()) return;
  write(serverCommandLine(text));
  if (!echo) debugMessage("command sent> " + text, true);
}

void ServerInterface::reportError(const std::string& message) {
  const int count = errorReportCount_;
  if (count <= kErrorReportLimit)
    sendCommand(errorReportCommand(message), false, true);
  else
    debugMessage("ERROR LIMIT - " + escapeErrorReport(message), true);
  errorReportCount_ = count + 1;
}

}  // namespace kestrane

// Stand-ins until the connection, the received-data scan and the line walk are built.
namespace kestrane {

void ServerInterface::connect(const std::string& /*spec*/) { pumpEnabled_ = true; }
void ServerInterface::pump() {}
void ServerInterface::pumpTick() { pump(); }
void ServerInterface::setPumpEnabled(bool enabled) { pumpEnabled_ = enabled; }
bool ServerInterface::isPumpEnabled() const { return pumpEnabled_; }
void ServerInterface::quit(bool echo) {
  if (!isConnected() || quitSent_) return;
  abortSend();
  sendCommand("quit", echo, false);
  quitSent_ = true;
}
bool ServerInterface::quitSent() const { return quitSent_; }
void ServerInterface::dataReceived(const char* /*bytes*/, std::size_t /*length*/) {}
bool ServerInterface::isMarkupMode() const { return markupMode_; }
void ServerInterface::setMarkupMode(bool on) { markupMode_ = on; }
void ServerInterface::processLine(const std::string& /*line*/, bool /*lineComplete*/) {}
void ServerInterface::processNode(TeskDomNode* /*root*/, bool /*lineComplete*/) {}
void ServerInterface::flushParagraph() {}
void ServerInterface::sendUserCommand(const std::string& text, bool echo, bool /*allowScript*/) {
  sendCommand(text, echo, true);
}
void ServerInterface::echoCommand(const std::string& /*text*/) {}
void ServerInterface::abortSend() {}

}  // namespace kestrane
