#pragma once
// Base of the built-in commands that macro actions run by name in braces ("{Copy}",
// "{MacroSet}2"). Each command is one object that lives for the whole run and enters itself in
// the registry when it is made, under its name upper-cased by the Windows-1252 table, so names
// are found in any letter case. The registry is made by the first registration and freed when
// its last entry goes; it does not own the commands.
#include <string>
#include <string_view>

namespace kestrane {

class MacroCommand {
 public:
  // A name already registered keeps the command registered first; this one stays out, silently.
  explicit MacroCommand(std::string name);
  // Takes the entry of its name out only while the entry is this command.
  virtual ~MacroCommand();
  MacroCommand(const MacroCommand&) = delete;
  MacroCommand& operator=(const MacroCommand&) = delete;

  // Runs the command with the text after the closing brace (maybe empty).
  virtual void execute(std::string argument) = 0;

  // The name exactly as given.
  const std::string& name() const { return name_; }

  // The command of that name in any letter case, or null.
  static MacroCommand* find(std::string_view name);
  // Whether the registry exists now (some command is registered).
  static bool registryExists();

 private:
  std::string name_;
};

}  // namespace kestrane
