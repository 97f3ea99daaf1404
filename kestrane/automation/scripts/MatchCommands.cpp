// Match, MatchRE and Goto: the verbs that name labels.
#include "kestrane/automation/regex/Regex.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/scripts/WaitCommands.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// "label[:] text"
const Regex& labelAndText() {
  // "done: You open" gives the label "done" and the text "You open"; the colon may be missing, but
  // a blank and some text after it are required.
  static const Regex pattern("([^\\s:]*):?\\s+(\\S.*)");
  return pattern;
}

// Adds a pending match: a plain text (compared upper-cased) or an expression, with its label.
class MatchCommand : public ScriptCommand {
 public:
  MatchCommand(std::string name, bool expression) : ScriptCommand(std::move(name)), expression_(expression) {}

  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    const RegexMatch hit = labelAndText().search(rest);
    if (!hit.matched()) {
      script.error("match requires label and search string");
      return false;
    }
    MatchEntry entry;
    if (expression_) {
      // The expression is parsed before the label is looked up, and a failure here returns without
      // adding a message of its own.
      entry.regex = WaitForRECmd::parseRegex(script, hit.group(2));
      if (!entry.regex) return false;
    } else {
      entry.text = toUpperCase(hit.group(2));
    }
    // The label is resolved when the match is set, and the entry keeps the position, not the name.
    // An unknown label therefore stops the script here, before any text has been matched.
    const std::optional<std::size_t> label = script.gotoLabel(hit.group(1));
    if (!label) {
      // A script that is already aborted gets no further message about the label.
      if (!script.aborted()) script.error("match label " + TeskDomNode::escape(hit.group(1)) + " not found");
      return false;
    }
    entry.labelPosition = *label;
    script.addMatch(std::move(entry));
    return true;
  }

 private:
  bool expression_;
};

class GotoCmd : public ScriptCommand {
 public:
  GotoCmd() : ScriptCommand("Goto") {}

  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    // Takes the first run of characters other than blanks and colons, so "start", "start:" and
    // ":start" all name "start".
    static const Regex labelName("\\s*([^\\s:]+)");
    const RegexMatch hit = labelName.search(rest);
    if (!hit.matched()) {
      script.error("missing goto label");
      return false;
    }
    const std::optional<std::size_t> label = script.gotoLabel(hit.group(1));
    if (!label) {
      if (!script.aborted()) script.error("goto label (" + TeskDomNode::escape(hit.group(1)) + ") not found.");
      return false;
    }
    // Returning true keeps the line loop running, so it goes on from the position set here.
    script.setPosition(*label);
    return true;
  }
};

class MatchCmd : public MatchCommand {
 public:
  MatchCmd() : MatchCommand("Match", false) {}
};

class MatchRECmd : public MatchCommand {
 public:
  MatchRECmd() : MatchCommand("MatchRE", true) {}
};

MatchCmd matchCmd;
MatchRECmd matchReCmd;
GotoCmd gotoCmd;

}  // namespace
}  // namespace kestrane
