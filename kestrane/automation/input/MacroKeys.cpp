// Macros on keys: the key map loaded from the settings' "macros" section (the default set, the
// active set over it), and the playback of an action text into the command line.
#include "kestrane/automation/input/CommandLineWindow.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

// The Script Prompt's reply holds at most this many bytes.
constexpr std::size_t kPromptReplyLimit = 999;

}  // namespace

// findKeySet assigns by key name, so the second call overwrites the defaults it shares and leaves
// the others. If set 0 binds F1 and F2 and set 3 binds F1, the map ends with F1 from 3 and F2 from
// 0.
void MainInput::loadMacros(const TeskDomNode* macros) {
  keyMap_.clear();
  if (macros == nullptr) return;
  findKeySet(*macros, "0");
  const std::string set = macros->getAttribute("set");
  if (!set.empty() && set != "0") findKeySet(*macros, set);
}

void MainInput::findKeySet(const TeskDomNode& macros, const std::string& id) {
  const TeskDomNode* keys = nullptr;
  for (const TeskDomNode* c = macros.firstChild(); c != nullptr && keys == nullptr; c = c->nextSibling()) {
    if (c->isElement() && c->queryAttribute("id") == id) keys = c;
  }
  if (keys == nullptr) {
    showPopupMessage("key set not found", "Error");
    return;
  }
  // The actions are copied: the settings tree may replace its sections before the next load.
  for (const TeskDomNode* k = keys->firstChild(); k != nullptr; k = k->nextSibling()) {
    if (k->isElement()) keyMap_[k->getAttribute("key")] = k->getAttribute("action");
  }
}

const std::string* MainInput::findKeyBinding(const std::string& keyName) const {
  auto found = keyMap_.find(keyName);
  // The pointer goes into keyMap_, which the next loadMacros clears, so it must not be kept across
  // a settings change.
  return found != keyMap_.end() ? &found->second : nullptr;
}

void MainInput::runMacro(const std::string& action) {
  std::string played = action;
  if (played.find("\\?") != std::string::npos) {
    std::optional<std::string> reply = window_->askScriptPrompt(action);
    // No reply drops the whole action; an empty reply goes on and takes the "\?" out.
    if (!reply) return;
    if (reply->size() > kPromptReplyLimit) reply->resize(kPromptReplyLimit);
    played = replaceAll(played, "\\?", *reply);
  }
  runMacroAction(std::move(played));
}

// Works on the line cut at the selection; gathered is the text that will take the selection's
// place. With "go north" in the line and "north" selected, the action "south" gives "go south" and
// the caret at 3 + 5 = 8.
void MainInput::runMacroAction(std::string action) {
  int start = 0;
  int end = 0;
  edit_.getSelection(start, end);
  const std::string& line = edit_.text();
  std::string before = line.substr(0, static_cast<std::size_t>(start));
  std::string selected = line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  std::string after = line.substr(static_cast<std::size_t>(end));
  std::string gathered;

  while (!action.empty()) {
    const std::size_t p = action.find('\\');
    if (p == std::string::npos) break;
    gathered += action.substr(0, p);
    if (p + 1 >= action.size()) {
      action.clear();
      break;
    }
    const char c = action[p + 1];
    // Takes off the text just gathered and the two-byte escape, so the loop ends. A letter not
    // handled below vanishes with its backslash.
    action.erase(0, p + 2);
    if (c == 'x') {
      before.clear();
      after.clear();
      gathered.clear();
    } else if (c == 'r') {
      if (!gathered.empty()) selected = gathered;
      // This goes to sendLine, not submitLine, so chat mode puts no quote before it. The action
      // "look\rinv" on an empty line sends "look" and leaves "inv" typed.
      const std::string sent = before + selected + after;
      setLineText("", -1);
      sendLine(sent);
      addToHistory(sent);
      before.clear();
      selected.clear();
      after.clear();
      gathered.clear();
    } else if (c == 'p') {
      // The rest waits in the queue while the text gathered so far still goes into the line. The
      // resumed part reads line and selection anew.
      macroQueue_.push_back(action);
      action.clear();
      std::weak_ptr<bool> alive = alive_;
      auto timer = std::make_shared<platform::TimerService::TimerId>(0);
      *timer = platform::Services::instance().timers().startTimer(kMacroPause, [this, alive, timer] {
        if (!alive.expired() && *alive.lock()) resumePausedAction(*timer);
      });
      macroTimers_.insert(*timer);
    }
  }
  gathered += action;

  if (runBracedCommand(gathered)) return;

  // The first '@' marks the caret and is removed; a second stays as text. On an empty line "say @
  // now" puts the caret at 4.
  std::size_t pos = gathered.find('@');
  if (pos != std::string::npos)
    gathered.erase(pos, 1);
  else
    pos = gathered.size();
  if (!gathered.empty()) selected = gathered;
  setLineText(before + selected + after, static_cast<int>(before.size() + pos));
}

// One paused action resumes per timer, oldest first; the timer fires once.
void MainInput::resumePausedAction(platform::TimerService::TimerId timer) {
  platform::Services::instance().timers().stopTimer(timer);
  macroTimers_.erase(timer);
  if (macroQueue_.empty()) {
    debugMessage("Empty macro list!", true);
    return;
  }
  const std::string oldest = macroQueue_.front();
  macroQueue_.pop_front();
  runMacroAction(oldest);
}

bool MainInput::runBracedCommand(const std::string& text) {
  // "{macroSet}1" gives the name "macroSet" and the argument "1". Without a closing brace the text
  // is typed as it stands.
  if (text.size() < 2 || text[0] != '{') return false;
  const std::size_t close = text.find('}');
  if (close == std::string::npos) return false;
  const std::string name = text.substr(1, close - 1);
  if (!name.empty() && name[0] == '=') {
    Script::runNamed(name.substr(1));
    return true;
  }
  MacroCommand* command = MacroCommand::find(name);
  if (command == nullptr) {
    // Typed into the line, the action's own text would go to the game with the next Enter.
    debugMessage("no macro command {" + name + "}", true);
    return true;
  }
  command->execute(text.substr(close + 1));
  return true;
}

}  // namespace kestrane
