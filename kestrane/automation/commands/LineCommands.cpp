/*
 * Runs the macro commands for the command line, its history and the clipboard. Each command looks
 * up the existing input when it runs and does nothing without one, except that copying can still
 * take a stream window's selection. The history cursor runs from -1, before the newest entry, to
 * the size of the history, past the oldest, and the line is blank at both ends.
 */
#include "kestrane/automation/commands/LineCommands.h"

#include "kestrane/automation/input/CommandLineClipboard.h"
#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

SelectAllMacro selectAllMacro;
CopyMacro copyMacro;
CutMacro cutMacro;
PasteMacro pasteMacro;
RepeatLastMacro repeatLastMacro("repeatLast", 0);
RepeatLastMacro repeatSecondToLastMacro("repeatSecondToLast", 1);
ReturnOrRepeatLastMacro returnOrRepeatLastMacro;
HistoryPrevMacro historyPrevMacro;
HistoryNextMacro historyNextMacro;

// The line shows the history entry at the cursor, or nothing at either end.
void showHistoryEntry(MainInput& input) {
  const auto& history = input.history();
  const int cursor = input.historyCursor();
  const bool inside = cursor >= 0 && cursor < static_cast<int>(history.size());
  input.setLineText(inside ? history[static_cast<std::size_t>(cursor)] : std::string(), -1);
}

}  // namespace

void SelectAllMacro::execute(std::string) {
  if (MainInput* input = MainInput::existing()) selectWholeLine(*input);
}

void CopyMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  // The line's own selection wins; the stream windows are asked only when there is no input or it
  // had nothing to copy.
  if (input != nullptr && copyLineSelection(*input)) return;
  if (std::optional<std::string> text = commandLineLinks().streamSelectionText()) {
    if (!platform::Services::instance().clipboard().setText(*text)) reportWindowsError("OpenClipboard");
  }
}

void CutMacro::execute(std::string) {
  if (MainInput* input = MainInput::existing()) cutLineSelection(*input);
}

void PasteMacro::execute(std::string) {
  if (MainInput* input = MainInput::existing()) pasteClipboard(*input);
}

void RepeatLastMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  // With a single entry in the history, index 1 has nothing to repeat and the command does
  // nothing.
  if (input == nullptr || static_cast<int>(input->history().size()) <= index_) return;
  input->submitLine(input->history()[static_cast<std::size_t>(index_)]);
}

void ReturnOrRepeatLastMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  if (input == nullptr) return;
  // The text is taken as a copy, because it is both submitted and filed in the history before the
  // edit is cleared.
  const std::string line = input->edit().text();
  if (!line.empty()) {
    input->submitLine(line);
    input->addToHistory(line);
    input->edit().clear();
  } else if (!input->history().empty()) {
    input->submitLine(input->history().front());
  }
}

void HistoryPrevMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  // With three entries the cursor goes 0, 1, 2 and then 3, which blanks the line; further calls
  // return here and leave the line alone.
  if (input == nullptr || input->historyCursor() >= static_cast<int>(input->history().size())) return;
  input->setHistoryCursor(input->historyCursor() + 1);
  showHistoryEntry(*input);
}

void HistoryNextMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  if (input == nullptr) return;
  // From 0 the cursor goes to -1 and the line becomes blank. At -1 it stays put, and the line is
  // set to blank again.
  if (input->historyCursor() > -1) input->setHistoryCursor(input->historyCursor() - 1);
  showHistoryEntry(*input);
}

}  // namespace kestrane
