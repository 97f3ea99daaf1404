/*
 * Implements the script verbs that hand control back until something happens: a timer, a room, a
 * prompt, a text or a match. Each verb stores on the interpreter what it waits for and returns at
 * once, so nothing blocks here. Every execute returns false, whether a wait was set, the script
 * ends or the argument was bad. The verbs keep no state of their own; one static object of each
 * serves all scripts.
 */
#include "kestrane/automation/scripts/WaitCommands.h"

#include <algorithm>

#include "kestrane/automation/regex/Regex.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/scripts/ScriptLink.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// A number of seconds as a timer's milliseconds: a negative count waits no time, and a count
// past what a timer can hold waits as long as one can.
std::int64_t secondsToMillis(std::int32_t seconds) {
  // Widened before multiplying, so the product is computed in 64 bits: 5 gives 5000, -3 gives 0.
  return std::int64_t{std::clamp(seconds, 0, ScriptInterpreter::kMaxWaitSeconds)} * 1000;
}

class PutCmd : public ScriptCommand {
 public:
  PutCmd() : ScriptCommand("Put") {}
  // The line is sent when the timer fires, through the user's road (the script prefix works).
  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    ScriptInterpreter::announceScripting(true);
    // The view is copied into a string because the command is needed after this call has returned.
    script.setPendingCommand(std::string(rest));
    script.waitForTimer(100);
    return false;
  }
};

class MoveCmd : public ScriptCommand {
 public:
  MoveCmd() : ScriptCommand("Move") {}
  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    ScriptInterpreter::announceScripting(true);
    // The state is set before the command goes out, so the script is already waiting for the room
    // when it is sent.
    script.setState(ScriptInterpreter::kWaitRoom);
    scriptLink().sendUserCommand(std::string(rest), true, true);
    return false;
  }
};

class NextRoomCmd : public ScriptCommand {
 public:
  NextRoomCmd() : ScriptCommand("NextRoom") {}
  // Waits for a room as Move does but sends nothing, for a move that something else causes.
  bool execute(ScriptInterpreter& script, std::string_view) override {
    ScriptInterpreter::announceScripting(true);
    script.setState(ScriptInterpreter::kWaitRoom);
    return false;
  }
};

class WaitCmd : public ScriptCommand {
 public:
  WaitCmd() : ScriptCommand("Wait") {}
  // A number of seconds, or (none, 0) the next prompt.
  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    ScriptInterpreter::announceScripting(true);
    // "Wait 3" sets a timer of 3000 ms; "Wait", "Wait 0" and "Wait -2" all give 0 and so wait for
    // the prompt.
    const std::int64_t millis = rest.empty() ? 0 : secondsToMillis(number(rest));
    if (millis > 0)
      script.waitForTimer(millis);
    else
      script.setState(ScriptInterpreter::kWaitPrompt);
    return false;
  }
};

class PauseCmd : public ScriptCommand {
 public:
  PauseCmd() : ScriptCommand("Pause") {}
  // A number of seconds, 1 when none; no time at all still yields for 10 ms.
  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    ScriptInterpreter::announceScripting(true);
    const std::int64_t millis = secondsToMillis(rest.empty() ? 1 : number(rest));
    // "Pause" gives 1000 ms and "Pause 2" gives 2000; zero and negative counts end up at 10, so
    // this verb always waits on a timer.
    script.waitForTimer(millis > 0 ? millis : 10);
    return false;
  }
};

class WaitForCmd : public ScriptCommand {
 public:
  WaitForCmd() : ScriptCommand("WaitFor") {}
  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    ScriptInterpreter::announceScripting(true);
    // The text is handed over in upper case, so the case typed in the script is lost and must not
    // matter to the comparison.
    script.waitForText(toUpperCase(rest));
    return false;
  }
};

class MatchWaitCmd : public ScriptCommand {
 public:
  MatchWaitCmd() : ScriptCommand("MatchWait") {}
  // Takes no argument: it sets the state alone, so what can match has to be set up by earlier
  // lines of the script.
  bool execute(ScriptInterpreter& script, std::string_view) override {
    ScriptInterpreter::announceScripting(true);
    script.setState(ScriptInterpreter::kWaitMatch);
    return false;
  }
};

class ExitCmd : public ScriptCommand {
 public:
  ExitCmd() : ScriptCommand("Exit") {}
  // Sets no wait and announces nothing; returning false is all it does.
  bool execute(ScriptInterpreter&, std::string_view) override { return false; }
};

PutCmd putCmd;
MoveCmd moveCmd;
NextRoomCmd nextRoomCmd;
WaitCmd waitCmd;
PauseCmd pauseCmd;
WaitForCmd waitForCmd;
WaitForRECmd waitForReCmd;
MatchWaitCmd matchWaitCmd;
ExitCmd exitCmd;

}  // namespace

bool WaitForRECmd::execute(ScriptInterpreter& script, std::string_view rest) {
  std::unique_ptr<Regex> expression = parseRegex(script, rest);
  // parseRegex has already reported the error; returning here leaves the script's wait state
  // untouched and announces nothing.
  if (!expression) return false;
  ScriptInterpreter::announceScripting(true);
  script.waitForExpression(std::move(expression));
  return false;
}

// Strips the slashes and the optional flag, then lets the Regex constructor judge the pattern.
// Slashes further in belong to the pattern: "/a/b/" gives "a/b".
std::unique_ptr<Regex> WaitForRECmd::parseRegex(ScriptInterpreter& script, std::string_view text) {
  if (text.empty() || text[0] != '/') {
    script.error("Regular expressions must start with a slash.");
    return nullptr;
  }
  std::string_view pattern;
  std::string_view flags;
  // Three characters at least, so the opening slash is not also taken as the closing one: "//i" is
  // an empty pattern with the flag, while "/i" is refused below.
  if (text.size() >= 3 && text.substr(text.size() - 2) == "/i") {
    pattern = text.substr(1, text.size() - 3);
    flags = "i";
  } else if (text.size() >= 2 && text.back() == '/') {
    // The length of 2 refuses a lone "/", for which size() - 2 would wrap around.
    pattern = text.substr(1, text.size() - 2);
  } else {
    script.error("Regular expressions must end with either \"/\" or \"/i\".");
    return nullptr;
  }
  // An invalid pattern makes the constructor throw; caught here, it becomes a script error and
  // callers need only test for null.
  try {
    return std::make_unique<Regex>(pattern, flags);
  } catch (const RegexError& e) {
    script.error("bad regular expression /" + TeskDomNode::escape(pattern) + "/: " + TeskDomNode::escape(e.what()));
    return nullptr;
  }
}

}  // namespace kestrane
