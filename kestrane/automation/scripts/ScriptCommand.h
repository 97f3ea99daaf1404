#pragma once
// Base of the verbs of the script language. Each verb is a global object that registers itself
// under its lower-cased name, so verbs ignore case; the interpreter finds a line's first word
// here and hands the command the rest of the line (variables expanded, the blanks after the
// verb dropped).
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

class ScriptInterpreter;

class ScriptCommand {
 public:
  // A name already registered keeps its first command; the pop-up "duplicate script command
  // handler for " + name says so.
  explicit ScriptCommand(std::string name);
  // Unregisters the name while it is this command's.
  virtual ~ScriptCommand();
  ScriptCommand(const ScriptCommand&) = delete;
  ScriptCommand& operator=(const ScriptCommand&) = delete;

  // true: go on with the next line; false: stop the line loop (a wait was set, the script
  // ended, or an error was reported).
  virtual bool execute(ScriptInterpreter& script, std::string_view rest) = 0;

  const std::string& name() const { return name_; }

  // The command registered under that lower-cased name, or null.
  static ScriptCommand* find(std::string_view lowerCasedName);

 protected:
  // Each says name + ": " + message (markup): report only while the script's debug flag is
  // on; warn always, and the script goes on; fail as the script's error, which ends it.
  void report(ScriptInterpreter& script, std::string_view message) const;
  void warn(std::string_view message) const;
  void fail(ScriptInterpreter& script, std::string_view message) const;

  // The decimal value at the start of a text: blanks, a sign, digits; 0 without digits; a value
  // beyond 32 bits stops at the nearest end of the range.
  static std::int32_t number(std::string_view text);

 private:
  std::string name_;
};

}  // namespace kestrane
