/*
 * Executes a script's text one line at a time and picks it up again after each wait. start()
 * builds an interpreter through begin() and calls run(), which expands a line, passes it to
 * executeLine() and keeps the next offset in position_. A wait is a value in state_ plus a return
 * from run(), so it holds no stack; the timer, prompt, round time, match and resume handlers
 * compare state_ and call run() again. Scripts end through abort(), which leaves the object alive
 * until a timer removes it from the shared ScriptRuntime.
 */
#include "kestrane/automation/scripts/ScriptInterpreter.h"

#include <algorithm>

#include "kestrane/automation/scripts/ScriptCommand.h"
#include "kestrane/automation/scripts/ScriptLink.h"
#include "kestrane/automation/scripts/ScriptMessages.h"
#include "kestrane/automation/variables/ScriptValues.h"
#include "kestrane/automation/variables/VariableExpansion.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// Both characters are needed to end a line: a lone line feed stays inside the line.
constexpr std::string_view kInterpreterLineEnd = "\r\n";

const Regex& commentPattern() {
  static const Regex pattern("^\\s*[;#]");
  return pattern;
}

// A label is a single word: "start:" matches, while "put start:" does not because of the space and
// runs as a command.
const Regex& labelPattern() {
  static const Regex pattern("^\\s*([^\\s:]+):\\s*$");
  return pattern;
}

// The trailing blanks belong to the match, so the text after its end begins at the first argument.
const Regex& verbPattern() {
  static const Regex pattern("^\\s*(\\S+)\\s*");
  return pattern;
}

const Regex& argumentSeparators() {
  static const Regex pattern("[_\\.]");
  return pattern;
}

// "if_" and one digit: the rest of the line runs only when the script has at least that many
// arguments, and at least one.
bool isArgumentTest(std::string_view verb) {
  return verb.size() == 4 && verb.substr(0, 3) == "if_" && verb[3] >= '0' && verb[3] <= '9';
}

// Ends one pass of a runtime: settings that lines of the pass changed are applied once.
class Pass {
 public:
  explicit Pass(ScriptRuntime& runtime) : runtime_(runtime) { runtime_.beginPass(); }
  ~Pass() { runtime_.endPass(); }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;

 private:
  ScriptRuntime& runtime_;
};

}  // namespace

ScriptInterpreter* ScriptInterpreter::start(std::string name, std::string text, std::string argumentText) {
  return begin({std::move(name), std::move(text), std::move(argumentText), std::nullopt});
}

ScriptInterpreter* ScriptInterpreter::begin(StartRequest request) {
  ScriptRuntime& runtime = ScriptRuntime::instance();
  // A pause left from the previous script would otherwise stop the new one before its first line.
  runtime.paused = false;
  if (ScriptInterpreter* previous = runtime.current) {
    // The flag travels in the request because the previous script may already be deleted when a
    // deferred request begins. A flag that is already set is kept.
    if (!request.debug) request.debug = previous->debug_;
    previous->abort();
  }
  if (runtime.callsRunning > 0) {
    // Begun inside the call, a script whose line starts itself would recurse without end.
    runtime.deferStart([request = std::move(request)] { begin(request); });
    return nullptr;
  }
  // A script that begins directly supersedes a start still waiting for its timer.
  runtime.cancelDeferredStart();
  std::unique_ptr<ScriptInterpreter> made(new ScriptInterpreter(
      runtime, std::move(request.name), std::move(request.text), std::move(request.argumentText)));
  if (request.debug) made->debug_ = *request.debug;
  ScriptInterpreter* script = runtime.adopt(std::move(made));
  runtime.current = script;
  // From here to the return the new script counts as a running call, so it is not deleted even if
  // it ends in its first pass, and a start that its lines ask for is deferred.
  Hold hold(*script);
  script->echo("[Script <b>" + TeskDomNode::escape(script->name_) +
               "</b> is running, Esc to cancel, Shift-Esc to pause]");
  scriptValues().counter = 0;
  // The text is split before separators are replaced, so "red_gem" stays one argument and becomes
  // "red gem". argumentText_ keeps the original spelling.
  for (const std::string& argument : splitArguments(script->argumentText_))
    script->arguments_.push_back(Regex::replace(argument, argumentSeparators(), " "));
  script->run();
  return script;
}

ScriptInterpreter::ScriptInterpreter(ScriptRuntime& runtime, std::string name, std::string text,
                                     std::string argumentText)
    : runtime_(runtime),
      name_(name.empty() ? std::string("anonymous") : std::move(name)),
      text_(std::move(text)),
      argumentText_(std::move(argumentText)) {}

// The timer callbacks capture this, so both timers must be stopped before the object goes.
ScriptInterpreter::~ScriptInterpreter() {
  ScriptRuntime::stopTimer(timerId_);
  ScriptRuntime::stopTimer(deletionTimer_);
  if (runtime_.current == this) runtime_.current = nullptr;
}

ScriptInterpreter* ScriptInterpreter::current() { return ScriptRuntime::instance().current; }

// Continues from position_ until the text ends, a command returns false, or the script is paused,
// aborted or made to yield. A call on an aborted script does nothing, so handlers may call it
// after a command has ended the script.
void ScriptInterpreter::run() {
  if (aborted_) return;
  Hold hold(*this);
  // The destructor closes the pass on each way out, including the early return for round time.
  Pass pass(runtime_);
  if (runtime_.inRoundTime) {
    announceScripting(true);
    state_ = kWaitRoundTime;
    return;
  }
  state_ = kRunning;
  int burst = 0;
  while (position_ < text_.size() && !aborted_) {
    if (runtime_.paused) {
      announceScripting(true);
      state_ = kPaused;
      break;
    }
    // A last line without a line end gives npos, which is cut to the text size. position_ then
    // lands two past the end, which the loop condition and error() both allow for.
    const std::size_t end = std::min(text_.find(kInterpreterLineEnd, position_), text_.size());
    const std::string_view line = std::string_view(text_).substr(position_, end - position_);
    // Moved on before the line runs, so a command that sets the position for a jump is not
    // overwritten.
    position_ = end + kInterpreterLineEnd.size();
    if (!commentPattern().matches(line)) {
      // Comments are skipped unexpanded, but labels are tested after expansion, so a line that
      // expands to a label is skipped too.
      const std::string expanded = expandVariablesChecked(line, this);
      if (!labelPattern().matches(expanded) && !executeLine(expanded)) break;
    }
    // burst is 0 on the first line and grows after this test, so it first exceeds 100 at 101, on
    // the 102nd line. Comment and label lines count as well.
    if (burst > kBurstLines) {
      announceScripting(true);
      state_ = kWaitTimer;
      timerId_ = runtime_.startOneShot(1000, [this] { onWaitTimer(); });
      break;
    }
    ++burst;
  }
  // Still being in kRunning means the text ran out or a command returned false without setting a
  // wait: the script is finished. Other states are waits, a pause or an abort that has already
  // cleaned up.
  if (state_ != kRunning) return;
  abort();
  if (runtime_.current == this) {
    runtime_.current = nullptr;
    echo("[script done]");
    announceScripting(false);
  }
}

// Returns true to go on with the next line, which includes blank lines and failed argument tests.
// Registered commands are looked up before the "if_N" test.
bool ScriptInterpreter::executeLine(std::string_view line) {
  // "if_N" prefixes are taken off in turn, so a line of many of them costs no recursion.
  for (;;) {
    const RegexMatch hit = verbPattern().search(line);
    if (!hit.matched()) return true;
    const std::string verb = toLowerCase(hit.group(1));
    const std::string_view rest = line.substr(static_cast<std::size_t>(hit.end));
    if (ScriptCommand* command = ScriptCommand::find(verb)) return command->execute(*this, rest);
    if (!isArgumentTest(verb)) {
      error("unknown script command:" + TeskDomNode::escape(hit.group(1)));
      return false;
    }
    const auto needed = static_cast<std::size_t>(verb[3] - '0');
    // With one argument, "if_2 put x" is dropped here; with two, the loop goes round again with
    // "put x".
    if (arguments_.empty() || arguments_.size() < needed) return true;
    line = rest;
  }
}

// Only computes the offset; the caller has to store it as the position. The search covers the
// whole unexpanded text, so labels before and after the current line are found.
std::optional<std::size_t> ScriptInterpreter::gotoLabel(std::string_view label) {
  try {
    // The label's characters keep their meaning as a pattern.
    const Regex pattern("^\\s*" + std::string(label) + ":\\s*$", "i");
    std::size_t start = 0, end = 0;
    if (pattern.find(text_, start, end)) return end + kInterpreterLineEnd.size();
  } catch (const RegexError& e) {
    error("label " + TeskDomNode::escape(label) + " is not a valid expression: " + TeskDomNode::escape(e.what()));
    return std::nullopt;
  }
  // The comparison ends the fallback: the second call searches for "labelerror" itself and returns
  // none if that is missing.
  if (label != "labelerror") return gotoLabel("labelerror");
  return std::nullopt;
}

void ScriptInterpreter::error(std::string_view message) {
  // The line count up to where reading stopped, which is already past the failing line.
  const std::size_t last = std::min(position_, text_.size());
  const std::size_t lineFeeds = last > 1
                                    ? static_cast<std::size_t>(std::count(
                                          text_.begin() + 1, text_.begin() + static_cast<std::ptrdiff_t>(last), '\n'))
                                    : 0;
  scriptWarn("Script error[" + std::string(message) + "] near line " + std::to_string(1 + lineFeeds));
  if (aborted_) return;
  // Set before abort() so that it also reports "[script aborted]", which it leaves out in
  // kRunning.
  state_ = kEnded;
  abort();
}

void ScriptInterpreter::echo(std::string_view message) {
  if (debug_ || message == "[script done]") scriptWarn(message);
}

void ScriptInterpreter::scriptWarn(std::string_view message) { showScriptMessage(message); }

// Works once per script; aborted_ turns later calls into no-ops, so a single chain of deletion
// timers exists. The state is tested before it is overwritten, because a script ending in kRunning
// gets no abort message. The runtime's current pointer is left alone here.
void ScriptInterpreter::abort() {
  if (aborted_) return;
  scheduleDeletion();
  if (state_ != kRunning) scriptWarn("[script aborted]");
  ScriptRuntime::stopTimer(timerId_);
  timerId_ = 0;
  aborted_ = true;
  state_ = kEnded;
  announceScripting(false);
}

// While holds_ is above zero the callback sets a new 10 ms timer and tries again. Otherwise
// remove() destroys this object, so nothing may touch it afterwards.
void ScriptInterpreter::scheduleDeletion() {
  deletionTimer_ = runtime_.startOneShot(10, [this] {
    deletionTimer_ = 0;
    if (holds_ > 0)
      scheduleDeletion();  // one of its calls is still running (a box's own event loop)
    else
      runtime_.remove(this);
  });
}

void ScriptInterpreter::abortCurrent() {
  // A script about to begin in place of the current one is ended with it.
  ScriptRuntime::instance().cancelDeferredStart();
  if (ScriptInterpreter* script = current()) script->abort();
}

// Pausing only raises a flag that run() tests before each line; a script in another wait keeps
// that wait. Resuming therefore runs the script only if it actually stopped in kPaused.
void ScriptInterpreter::setPaused(bool paused) {
  ScriptRuntime& runtime = ScriptRuntime::instance();
  ScriptInterpreter* script = runtime.current;
  if (script == nullptr) return;
  runtime.paused = paused;
  if (paused) {
    scriptWarn("[script paused, Esc to continue]");
    return;
  }
  scriptWarn("[script resumed, Esc to cancel, Shift-Esc to pause]");
  if (script->state_ == kPaused) script->run();
}

// Counts from 1, with 0 for the whole text; a number past the last argument gives an empty string.
std::string ScriptInterpreter::argument(unsigned n) const {
  if (n == 0) return argumentText_;
  if (n <= arguments_.size()) return arguments_[n - 1];
  return {};
}

void ScriptInterpreter::shiftArguments() {
  if (arguments_.empty()) return;
  arguments_.erase(arguments_.begin());
  argumentText_.clear();
  // The rebuilt text has no quotes and ends in a blank: after shifting "a", "b c", "d" it is "b c
  // d ".
  for (const std::string& argument : arguments_) argumentText_ += argument + " ";
}

// Splits at blanks, keeping a part that starts with a quote together: go "red gem" gives "go" and
// "red gem". An unclosed quote runs to the end of the text, and "" gives an empty argument.
std::vector<std::string> ScriptInterpreter::splitArguments(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return out;
    const char stop = text[i] == '"' ? '"' : ' ';
    if (stop == '"') ++i;
    const std::size_t end = std::min(text.find(stop, i), text.size());
    out.emplace_back(text.substr(i, end - i));
    i = end + 1;
  }
}

// Only records the wait. The line loop does not look at state_ between lines, so the calling
// command must also return false to stop it.
void ScriptInterpreter::waitForTimer(std::int64_t millis) {
  state_ = kWaitTimer;
  ScriptRuntime::stopTimer(timerId_);
  timerId_ = runtime_.startOneShot(millis, [this] { onWaitTimer(); });
}

// The text must be upper-case because checkWait() searches the upper-cased line. Clearing the
// expression matters, since a set waitRegex_ takes precedence there.
void ScriptInterpreter::waitForText(std::string upperText) {
  waitText_ = std::move(upperText);
  waitRegex_.reset();
  state_ = kWaitText;
}

void ScriptInterpreter::waitForExpression(std::unique_ptr<Regex> expression) {
  waitText_.clear();
  waitRegex_ = std::move(expression);
  state_ = kWaitText;
}

void ScriptInterpreter::onWaitTimer() {
  timerId_ = 0;
  if (aborted_) return;
  Hold hold(*this);
  if (state_ != kWaitTimer) {
    debugMessage("script timer event while wait=" + std::to_string(state_), true);
    return;
  }
  if (!pendingCommand_.empty()) {
    // Taken out before sending, because the command may start another script and abort this one;
    // run() then returns at once.
    const std::string command = std::move(pendingCommand_);
    pendingCommand_.clear();
    scriptLink().sendUserCommand(command, true, true);
  }
  run();
}

void ScriptInterpreter::onIncomingText(std::string_view text) {
  ScriptRuntime& runtime = ScriptRuntime::instance();
  // With no script running nothing reads the line: it is not copied.
  if (runtime.empty()) return;
  const std::string line(text);
  // Offsets found in this copy are also used to cut the original line, so both must have the same
  // length.
  const std::string upper = toUpperCase(line);
  // A matched label can start or end scripts: each one is looked up again before its turn.
  for (ScriptInterpreter* script : runtime.snapshot()) {
    if (!runtime.contains(script)) continue;
    Hold hold(*script);
    if (script->state_ == kWaitMatch) {
      std::string_view rest = line;
      std::string_view restUpper = upper;
      // One line can satisfy several MatchWaits in a row, each on the text after the last hit;
      // a hit that took nothing, or left nothing, ends it.
      std::optional<std::size_t> past = script->checkMatches(rest, restUpper);
      while (past && script->state_ == kWaitMatch && *past > 0 && *past < rest.size()) {
        rest.remove_prefix(*past);
        restUpper.remove_prefix(*past);
        past = script->checkMatches(rest, restUpper);
      }
    }
    // Tested after the matches, not instead of them: a script that a match has just moved on to a
    // text wait is checked against this same line, in full.
    if (script->state_ == kWaitText) script->checkWait(line, upper);
  }
}

// Entries are tried in the order they were added and the first that hits wins, even if a later one
// would hit earlier in the line. The result is an offset into the line passed in.
std::optional<std::size_t> ScriptInterpreter::checkMatches(std::string_view line, std::string_view upper) {
  std::optional<std::size_t> past;
  std::size_t label = 0;
  try {
    for (const MatchEntry& entry : matches_) {
      std::size_t start = 0, end = 0;
      if (entry.regex) {
        if (entry.regex->find(line, start, end)) past = end;
      } else if (const std::size_t at = upper.find(entry.text); at != std::string_view::npos) {
        past = at + entry.text.size();
      }
      if (past) {
        label = entry.labelPosition;
        break;
      }
    }
  } catch (const RegexError&) {
    error("Unexpected exception checking match strings");
    return std::nullopt;
  }
  if (!past) return std::nullopt;
  position_ = label;
  // Cleared before run(), so that matches added by the lines after the label belong to the next
  // wait. The label position was copied out for this reason.
  matches_.clear();
  run();
  return past;
}

// A hit does not run the script; it moves it to kWaitPrompt, and onPrompt() continues it.
void ScriptInterpreter::checkWait(const std::string& line, const std::string& upper) {
  bool hit = false;
  if (!waitRegex_) {
    hit = upper.find(waitText_) != std::string::npos;
    if (hit) waitText_.clear();
  } else {
    try {
      hit = waitRegex_->matches(line);
    } catch (const RegexError&) {
      error("Unexpected exception checking wait string");
      return;
    }
    if (hit) waitRegex_.reset();
  }
  if (!hit) return;
  announceScripting(true);
  state_ = kWaitPrompt;
}

void ScriptInterpreter::onPrompt() {
  ScriptRuntime& runtime = ScriptRuntime::instance();
  for (ScriptInterpreter* script : runtime.snapshot()) {
    if (runtime.contains(script) && script->state_ == kWaitPrompt) script->run();
  }
}

void ScriptInterpreter::onNav() {
  ScriptRuntime& runtime = ScriptRuntime::instance();
  for (ScriptInterpreter* script : runtime.snapshot()) {
    if (script->state_ != kWaitRoom) continue;
    announceScripting(true);
    script->state_ = kWaitPrompt;
  }
}

void ScriptInterpreter::onRoundTime(int seconds) {
  ScriptRuntime& runtime = ScriptRuntime::instance();
  // Stored before the scripts are resumed, since run() tests it and would put them straight back
  // into the wait.
  runtime.inRoundTime = seconds > 0;
  if (seconds > 0) return;
  for (ScriptInterpreter* script : runtime.snapshot()) {
    if (runtime.contains(script) && script->state_ == kWaitRoundTime) script->run();
  }
}

// Sends only changes: the flag starts as false, so switching off before anything was switched on
// sends nothing.
void ScriptInterpreter::announceScripting(bool on) {
  ScriptRuntime& runtime = ScriptRuntime::instance();
  if (on == runtime.scriptingAnnounced) return;
  runtime.scriptingAnnounced = on;
  scriptLink().sendCommand(on ? "_state scripting on" : "_state scripting off", false, false);
}

}  // namespace kestrane
