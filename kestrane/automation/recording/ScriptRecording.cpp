/*
 * Holds the recording's state and the script it writes to. Sent commands become script lines while
 * the state is active; a stop hands the script to the open working copy or writes it into the
 * settings, then tells the observers. Discarding takes the same way out but skips the storing.
 */
#include "kestrane/automation/recording/ScriptRecording.h"

#include <algorithm>

#include "kestrane/automation/regex/Regex.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// A command that is exactly one direction word, in any case.
const Regex& directionPattern() {
  static const Regex pattern(
      "^(n|north|s|south|e|east|w|west|ne|northeast|nw|northwest|se|southeast|sw|southwest|u|up|d|down|o|out)$", "i");
  return pattern;
}

constexpr std::string_view kMovePrefix = "move ";

}  // namespace

ScriptRecording& ScriptRecording::instance() { return obtain(); }

void ScriptRecording::start(std::shared_ptr<Script> script) {
  script_ = std::move(script);
  setState(script_ ? kActive : kStopped);
}

void ScriptRecording::setState(State state) {
  state_ = state;
  if (state == kStopped && script_) {
    // Moving the script out first leaves script_ null during the store, so a second stop finds
    // nothing to store again.
    const std::shared_ptr<Script> recorded = std::move(script_);
    store(*recorded);
  }
  notifyState();
}

void ScriptRecording::discard() {
  script_.reset();
  state_ = kStopped;
  notifyState();
}

void ScriptRecording::recordCommand(std::string_view command) {
  // The state can be set to active without a script, so both are checked.
  if (state_ != kActive || !script_) return;
  script_->insertText(recordedLine(command));
  // Iterates over a copy, because an observer may add or remove observers during the call.
  const std::vector<Observer*> observers = observers_;
  for (Observer* o : observers) o->recordedTextChanged(*script_);
}

std::string ScriptRecording::recordedLine(std::string_view command) {
  std::string line;
  // "GO gate" becomes "move gate", "NE" becomes "move NE" and "look" becomes "put look". A bare
  // "go" is too short for the prefix and no direction, so it becomes "put go".
  if (command.size() >= 3 && toLowerCase(command.substr(0, 3)) == "go ")
    line = std::string(kMovePrefix) + std::string(command.substr(3));
  else if (directionPattern().matches(command))
    line = std::string(kMovePrefix) + std::string(command);
  else
    line = "put " + std::string(command);
  return line + "\r\n";
}

void ScriptRecording::store(const Script& script) {
  if (workingCopy_ != nullptr) {
    workingCopy_->storeRecordedScript(script);
    return;
  }
  Settings& settings = *Settings::instance();
  TeskDomNode* element = nullptr;
  if (const TeskDomNode* scripts = settings.findSection("scripts")) {
    for (TeskDomNode* c = scripts->firstChild(); c != nullptr && element == nullptr; c = c->nextSibling()) {
      // The first element with the script's exact name is overwritten; with no match a new "s"
      // element is added.
      if (c->isElement() && c->getAttribute("name") == script.name()) element = c;
    }
  }
  if (element != nullptr) {
    SettingsChange change(element);
    script.save(*element);
  } else {
    auto made = TeskDomNode::createElement("s");
    script.save(*made);
    settings.addToSection("scripts", std::move(made));
  }
  settings.apply(kSettingsScripts);
}

void ScriptRecording::addObserver(Observer* observer) { observers_.push_back(observer); }

void ScriptRecording::removeObserver(Observer* observer) {
  // Takes out every entry of this observer; one that was never added changes nothing.
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void ScriptRecording::notifyState() {
  // A copy again: closing the panel in a callback would change observers_ in the middle of the
  // loop.
  const std::vector<Observer*> observers = observers_;
  for (Observer* o : observers) o->recordingStateChanged(state_);
}

ScriptRecordingInstallation::ScriptRecordingInstallation()
    : replaced_(ScriptRecording::exchange(std::make_unique<ScriptRecording>())) {}

ScriptRecordingInstallation::~ScriptRecordingInstallation() { ScriptRecording::exchange(std::move(replaced_)); }

}  // namespace kestrane
