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
