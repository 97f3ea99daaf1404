// Sending: the wire form of lines, the pacing of commands, the user's road, the local echo.
#include <string>

#include "kestrane/core/linkseam/ServerLineFormat.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/ClientNotice.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/platform/TextCase.h"
#include "kestrane/platform/TextCodec.h"

namespace kestrane {
namespace {

constexpr const char* kNotSentNotice = "*** Not sent: not connected to the game ***";

// The whole command, any case: the server ends the session on it.
bool isQuitCommand(const std::string& text) {
  if (text.size() < 3 || text.size() > 4) return false;
  const std::string upper = platform::toUpperBytes(text);
  return upper == "QUIT" || upper == "QUI" || upper == "EXIT" || upper == "EXI";
}

}  // namespace

void ServerInterface::write(const std::string& text) {
  const std::string line = serverRawLine(text) + "\n";
  if (lineWriter_ != nullptr) {
    lineWriter_->writeLine(line);
    return;
  }
  WirelaceConnection* const connection = connection_;
  if (connection == nullptr) return;
  if (api_.writeToConnection(connection, reinterpret_cast<const std::uint8_t*>(line.data()),
                             static_cast<std::int32_t>(line.size())) != WIRELACE_SUCCESS)
    showPopupMessage("write failed: " + platform::fromUtf16(api_.getLastError()), "Error");
}

void ServerInterface::sendCommand(const std::string& text, bool echo, bool activity) {
  errorReportCount_ = 0;
  if (isQuitCommand(text)) quitSent_ = true;
  if (activity) automationHooks().leaveRestMode();
  // While anything waits, a new command waits behind it.
  if (sentThisTick_) {
    queue_.push_back({text, echo});
    return;
  }
  sentThisTick_ = true;
  writeCommand(text, echo);
}

void ServerInterface::sendOwedReply(const std::string& text, bool activity) {
  if (queue_.size() >= kQueuedBeforeRepliesDrop) {
    debugMessage("Not replying [" + text + "]: " + std::to_string(queue_.size()) + " commands wait", true);
    return;
  }
  sendCommand(text, false, activity);
}

void ServerInterface::writeCommand(const std::string& text, bool echo) {
  if (isConnected()) {
    pumpEnabled_ = true;
    write(serverCommandLine(text));
    if (echo)
      echoCommand(text);
    else
      debugMessage("command sent> " + text, true);
    return;
  }
  if (echo) {
    // Offline, the command is read as if the server had sent it; the player is told it went
    // nowhere, as an echo alone reads like a command sent.
    processLine(text, true);
    echoCommand(text);
    streamOutput().appendTextToWindow(kNotSentNotice, "smain", true);
    return;
  }
  showPopupMessage("Unable to process request because connection is down.", "Error");
  debugMessage("command sent> " + text, true);
}

std::string ServerInterface::scriptPrefix() const {
  if (!Settings::exists()) return {};
  const TeskDomNode* scripts = Settings::instance()->findSection("scripts");
  return scripts != nullptr ? scripts->getAttribute("prefix") : std::string();
}

void ServerInterface::sendUserCommand(const std::string& text, bool echo, bool allowScript) {
  automationHooks().recordCommand(text);
  if (allowScript) {
    // An empty prefix starts no script: every line would begin with it.
    const std::string prefix = scriptPrefix();
    if (!prefix.empty() && text.compare(0, prefix.size(), prefix) == 0) {
      if (echo) echoCommand(text);
      automationHooks().runNamedScript(text.substr(prefix.size()));
      return;
    }
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string::npos && text[first] == '_') {
    // The player cannot send a front-end command as such: the server gets it marked.
    if (echo) echoCommand(text);
    sendCommand("_cheater " + text, false, true);
    return;
  }
  sendCommand(text, echo, true);
}

void ServerInterface::echoCommand(const std::string& text) {
  if (!clientFlags().localEcho) return;
  auto temp = TeskDomNode::createElement("temp");
  temp->appendChild(TeskDomNode::createText(text));
  renderCommandEcho(*temp);
}

void ServerInterface::renderCommandEcho(const TeskDomNode& node) {
  if (!clientFlags().localEcho) return;
  StreamOutput& output = streamOutput();
  // The echo continues the prompt's line and ends it.
  std::unique_ptr<TeskDomNode> paragraph = output.takeOpenParagraph("smain");
  if (paragraph == nullptr) paragraph = TeskDomNode::createElement("p");
  if (!promptShown()) paragraph->appendChild(TeskDomNode::createText(">"));
  auto preset = TeskDomNode::createElement("preset");
  preset->setAttribute("id", "command");
  for (const TeskDomNode* child = node.firstChild(); child != nullptr; child = child->nextSibling())
    preset->appendChild(child->clone(true));
  paragraph->appendChild(std::move(preset));
  output.appendNodeToWindow(std::move(paragraph), true, "smain", true);
}

void ServerInterface::sendQueuedCommands() {
  while (!queue_.empty()) {
    QueuedCommand next = std::move(queue_.front());
    queue_.pop_front();
    writeCommand(next.text, next.echo);
  }
}

void ServerInterface::abortSend() {
  if (!queue_.empty()) showClientNotice("*** Send aborted ***");
  queue_.clear();
  sentThisTick_ = false;
}

void ServerInterface::quit(bool echo) {
  if (!isConnected() || quitSent_) return;
  abortSend();
  sendCommand("quit", echo, false);
  quitSent_ = true;
}

}  // namespace kestrane
