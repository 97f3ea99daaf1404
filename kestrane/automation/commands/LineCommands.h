#pragma once
// The built-in commands that act on the command line, its history and the clipboard, run from
// macros by name in braces: "selectAll", "copy", "cut", "paste", "repeatLast",
// "repeatSecondToLast", "ReturnOrRepeatLast", "historyPrev", "historyNext". Each is one object
// for the whole run, registered when the program starts.
#include <string>

#include "kestrane/automation/macros/MacroCommand.h"

namespace kestrane {

class SelectAllMacro : public MacroCommand {
 public:
  SelectAllMacro() : MacroCommand("selectAll") {}
  void execute(std::string argument) override;
};

// The line's selection, else the text selection of a stream window, to the clipboard.
class CopyMacro : public MacroCommand {
 public:
  CopyMacro() : MacroCommand("copy") {}
  void execute(std::string argument) override;
};

class CutMacro : public MacroCommand {
 public:
  CutMacro() : MacroCommand("cut") {}
  void execute(std::string argument) override;
};

// The clipboard's text in place of the selection; text after a line end (CR LF, CR or LF) goes
// line by line straight to the server (no variables, no quote, no history, no script), the last
// piece stays in the line.
class PasteMacro : public MacroCommand {
 public:
  PasteMacro() : MacroCommand("paste") {}
  void execute(std::string argument) override;
};

// Submits the history entry at index (0 the newest) again; the line being typed stays.
class RepeatLastMacro : public MacroCommand {
 public:
  RepeatLastMacro(std::string name, int index) : MacroCommand(std::move(name)), index_(index) {}
  void execute(std::string argument) override;

 private:
  int index_;
};

// Submits the line as Enter does, or the newest history entry when the line is empty.
class ReturnOrRepeatLastMacro : public MacroCommand {
 public:
  ReturnOrRepeatLastMacro() : MacroCommand("ReturnOrRepeatLast") {}
  void execute(std::string argument) override;
};

class HistoryPrevMacro : public MacroCommand {
 public:
  HistoryPrevMacro() : MacroCommand("historyPrev") {}
  void execute(std::string argument) override;
};

class HistoryNextMacro : public MacroCommand {
 public:
  HistoryNextMacro() : MacroCommand("historyNext") {}
  void execute(std::string argument) override;
};

}  // namespace kestrane
