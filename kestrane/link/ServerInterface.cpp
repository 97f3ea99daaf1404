/*
 * Keeps the table of handlers by server tag and writes commands to the server as lines. The single
 * instance is made on first use and deleted when the last handler unregisters, so a reference from
 * instance() must not be kept beyond that.
 */
#include "kestrane/link/ServerInterface.h"

#include "kestrane/core/DebugLog.h"
#include "kestrane/core/MessageBoxes.h"

namespace kestrane {
namespace {

ServerInterface* theInstance = nullptr;
constexpr std::size_t kCommandLimit = 1000;
constexpr int kErrorReportLimit = 3;

}  // namespace

ServerInterface& ServerInterface::instance() {
  if (theInstance == nullptr) theInstance = new ServerInterface();
  return *theInstance;
}

void ServerInterface::registerHandler(const std::string& tag, ServerCommandHandler* handler) {
  auto [it, inserted] = handlers_.try_emplace(tag, handler);
  if (!inserted) {
    // A duplicate is reported, but the newer handler still takes over the tag.
    showPopupMessage("duplicate server command handler for " + tag, "Error");
    it->second = handler;
  }
}

void ServerInterface::unregisterHandler(const std::string& tag, ServerCommandHandler* handler) {
  if (theInstance == nullptr) return;
  auto& handlers = theInstance->handlers_;
  // A handler replaced by a newer one must not take the newer one's registration with it.
  auto it = handlers.find(tag);
  if (it != handlers.end() && it->second == handler) handlers.erase(it);
  if (handlers.empty()) {
    delete theInstance;
    theInstance = nullptr;
  }
}

ServerCommandHandler* ServerInterface::findHandler(const std::string& tag) const {
  auto it = handlers_.find(tag);
  return it == handlers_.end() ? nullptr : it->second;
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
  // The limit cuts the text alone, not the "<c>" before it; the debug line below shows the text
  // uncut.
  write("<c>" + text.substr(0, kCommandLimit));
  if (!echo) debugMessage("command sent> " + text, true);
}

void ServerInterface::reportError(const std::string& message) {
  std::string escaped;
  for (char c : message) {
    // write() ends a line with a newline, so one inside the message would split the command.
    if (c == '\n')
      escaped += "&#xd;";
    else
      escaped += c;
  }
  // sendCommand() sets the counter to 0, so the count is saved here and stored again, one higher,
  // after the call. Counts 0 to 3 are sent, which makes four reports in a row; the fifth goes to
  // the debug log until another command resets the counter.
  const int count = errorReportCount_;
  if (count <= kErrorReportLimit)
    sendCommand("_error " + escaped, false, true);
  else
    debugMessage("ERROR LIMIT - " + escaped, true);
  errorReportCount_ = count + 1;
}

}  // namespace kestrane
