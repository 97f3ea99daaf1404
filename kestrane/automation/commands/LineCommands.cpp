#include "kestrane/automation/commands/LineCommands.h"

#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/link/server/ServerInterface.h"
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

void toClipboard(const std::string& text) {
  if (!platform::Services::instance().clipboard().setText(text)) reportWindowsError("OpenClipboard");
}

// The next line end at or after from: CR LF, a lone CR or a lone LF; its length in end.
std::size_t findLineEnd(const std::string& text, std::size_t from, std::size_t& end) {
  const std::size_t p = text.find_first_of("\r\n", from);
  if (p == std::string::npos) return p;
  end = (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ? 2 : 1;
  return p;
}

// The line shows the history entry at the cursor, or nothing at either end.
void showHistoryEntry(MainInput& input) {
  const auto& history = input.history();
  const int cursor = input.historyCursor();
  const bool inside = cursor >= 0 && cursor < static_cast<int>(history.size());
  input.setLineText(inside ? history[static_cast<std::size_t>(cursor)] : std::string(), -1);
}

}  // namespace

void SelectAllMacro::execute(std::string) {
  if (MainInput* input = MainInput::existing()) {
    TeskEdit& edit = input->edit();
    edit.moveCaret(0, true);
    edit.moveCaret(static_cast<int>(edit.text().size()), false);
  }
}

void CopyMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  if (input != nullptr && input->edit().hasSelection()) {
    toClipboard(input->edit().selectedText());
  } else if (std::optional<std::string> text = commandLineLinks().streamSelectionText()) {
    toClipboard(*text);
  }
}

void CutMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  if (input == nullptr || !input->edit().hasSelection()) return;
  toClipboard(input->edit().selectedText());
  input->edit().replaceSelection({});
}

void PasteMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  if (input == nullptr) return;
  // An empty text: the clipboard holds none, or could not be opened.
  const std::string text = platform::Services::instance().clipboard().text();
  if (text.empty()) return;
  TeskEdit& edit = input->edit();
  std::size_t endLength = 0;
  std::size_t lineEnd = findLineEnd(text, 0, endLength);
  edit.replaceSelection(std::string_view(text).substr(0, lineEnd));
  if (lineEnd == std::string::npos) return;
  // The first line goes with what was around the selection; the piece after the last line end
  // stays in the line.
  std::string line = edit.text();
  edit.clear();
  for (;;) {
    ServerInterface::instance().sendUserCommand(line, true, false);
    const std::size_t next = lineEnd + endLength;
    lineEnd = findLineEnd(text, next, endLength);
    line = text.substr(next, lineEnd == std::string::npos ? std::string::npos : lineEnd - next);
    if (lineEnd == std::string::npos) break;
  }
  edit.setText(line);
}

void RepeatLastMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  if (input == nullptr || static_cast<int>(input->history().size()) <= index_) return;
  input->submitLine(input->history()[static_cast<std::size_t>(index_)]);
}

void ReturnOrRepeatLastMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  if (input == nullptr) return;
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
  if (input == nullptr || input->historyCursor() >= static_cast<int>(input->history().size())) return;
  input->setHistoryCursor(input->historyCursor() + 1);
  showHistoryEntry(*input);
}

void HistoryNextMacro::execute(std::string) {
  MainInput* input = MainInput::existing();
  if (input == nullptr) return;
  if (input->historyCursor() > -1) input->setHistoryCursor(input->historyCursor() - 1);
  showHistoryEntry(*input);
}

}  // namespace kestrane
