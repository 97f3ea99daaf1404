/*
 * Handler registration and lookup go straight to ServerCommandRegistry, the same registry
 * processNode asks for each element's handler. The small accessors expose the pump, quit and
 * markup state, and reset returns the link to its starting values.
 */
#include "kestrane/link/server/ServerInterface.h"

#include "kestrane/core/servertags/ServerCommandRegistry.h"

namespace kestrane {

void ServerInterface::registerHandler(const std::string& tag, ServerCommandHandler* handler) {
  ServerCommandRegistry::add(tag, handler);
}

void ServerInterface::unregisterHandler(const std::string& tag, ServerCommandHandler* handler) {
  ServerCommandRegistry::remove(tag, handler);
}

ServerCommandHandler* ServerInterface::findHandler(const std::string& tag) const {
  return ServerCommandRegistry::find(tag);
}

void ServerInterface::setPumpEnabled(bool enabled) { pumpEnabled_ = enabled; }

bool ServerInterface::isPumpEnabled() const { return pumpEnabled_; }

bool ServerInterface::quitSent() const { return quitSent_; }

bool ServerInterface::isMarkupMode() const { return reader_.markupMode(); }

// The escape 'B' sends its empty command only while this mode is off, so turning it on here first
// keeps that command from going out.
void ServerInterface::setMarkupMode(bool on) { reader_.setMarkupMode(on); }

void ServerInterface::reset() {
  stopPumpTimer();
  api_ = WirelaceApi{};
  connection_ = nullptr;
  lineWriter_ = nullptr;
  pumpEnabled_ = false;
  pumpBusy_ = false;
  receivedThisPump_ = 0;
  lastPumpReceived_ = false;
  readOnAsked_ = false;
  readOnAfterTick_ = false;
  lastBytesMillis_ = 0;
  reader_.reset();
  rawWindow_.clear();
  gameMode_ = true;
  setPromptShown(false);
  // While this is null, flushParagraph and notePromptInLine do nothing.
  line_ = nullptr;
  errorReportCount_ = 0;
  queue_.clear();
  sentThisTick_ = false;
  quitSent_ = false;
  perServerPrefix_.clear();
  characterName_.clear();
}

}  // namespace kestrane
