#pragma once
// The verbs that make a script wait (Put, Move, NextRoom, Wait, Pause, WaitFor, WaitForRE,
// MatchWait) or end it (Exit). Each announces scripting to the server first.
#include <memory>
#include <string_view>

#include "kestrane/automation/scripts/ScriptCommand.h"

namespace kestrane {

class Regex;

class WaitForRECmd : public ScriptCommand {
 public:
  WaitForRECmd() : ScriptCommand("WaitForRE") {}
  bool execute(ScriptInterpreter& script, std::string_view rest) override;

  // "/expr/" or "/expr/i" (ignoring case) as an expression; null after reporting the script
  // error when the text has neither form or the expression is not valid.
  static std::unique_ptr<Regex> parseRegex(ScriptInterpreter& script, std::string_view text);
};

}  // namespace kestrane
