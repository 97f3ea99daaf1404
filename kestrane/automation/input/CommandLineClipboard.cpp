#include "kestrane/automation/input/CommandLineClipboard.h"

#include <string_view>

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

void putOnClipboard(const std::string& text) {
  if (!platform::Services::instance().clipboard().setText(text)) reportWindowsError("OpenClipboard");
}

// The next line end at or after from: CR LF, a lone CR or a lone LF; its length in end.
std::size_t findPastedLineEnd(const std::string& text, std::size_t from, std::size_t& end) {
  const std::size_t p = text.find_first_of("\r\n", from);
  if (p == std::string::npos) return p;
  end = (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ? 2 : 1;
  return p;
}

}  // namespace

void selectWholeLine(MainInput& input) {
  TeskEdit& edit = input.edit();
  edit.moveCaret(0, true);
  edit.moveCaret(static_cast<int>(edit.text().size()), false);
  input.requestRedraw();
}

bool copyLineSelection(MainInput& input) {
  if (!input.edit().hasSelection()) return false;
  putOnClipboard(input.edit().selectedText());
  return true;
}

void cutLineSelection(MainInput& input) {
  if (!copyLineSelection(input)) return;
  input.edit().replaceSelection({});
  input.requestRedraw();
}

void pasteClipboard(MainInput& input) {
  // An empty text: the clipboard holds none, or could not be opened.
  const std::string text = platform::Services::instance().clipboard().text();
  if (text.empty()) return;
  input.requestRedraw();
  TeskEdit& edit = input.edit();
  std::size_t endLength = 0;
  std::size_t lineEnd = findPastedLineEnd(text, 0, endLength);
  edit.replaceSelection(std::string_view(text).substr(0, lineEnd));
  if (lineEnd == std::string::npos) return;
  // The first line goes with what was around the selection; the piece after the last line end
  // stays in the line.
  std::string line = edit.text();
  edit.clear();
  for (;;) {
    ServerInterface::instance().sendUserCommand(line, true, false);
    const std::size_t next = lineEnd + endLength;
    lineEnd = findPastedLineEnd(text, next, endLength);
    line = text.substr(next, lineEnd == std::string::npos ? std::string::npos : lineEnd - next);
    if (lineEnd == std::string::npos) break;
  }
  edit.setText(line);
}

void pastePrimarySelection(MainInput& input, int x) {
  std::string text = platform::Services::instance().clipboard().primarySelection();
  if (text.empty()) return;
  std::string flat;
  flat.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    flat += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
  }
  TeskEdit& edit = input.edit();
  edit.moveCaret(edit.indexAtX(x), true);
  edit.replaceSelection(flat);
  input.requestRedraw();
}

}  // namespace kestrane
