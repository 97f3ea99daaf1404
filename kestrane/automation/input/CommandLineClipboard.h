#pragma once
// The command line and the desktop's clipboard: select all, cut, copy and paste, as the built-in
// commands, the line's menu and its middle click use them.
#include <string>

namespace kestrane {

class MainInput;

void selectWholeLine(MainInput& input);
// The line's selection to the clipboard; false when the line has none.
bool copyLineSelection(MainInput& input);
void cutLineSelection(MainInput& input);
// The clipboard's text in place of the selection; text after a line end (CR LF, CR or LF) goes
// line by line straight to the server (no variables, no quote, no history, no script), the last
// piece stays in the line.
void pasteClipboard(MainInput& input);
// The desktop's primary selection put in where the pointer is (x in the edit's pixels), as a
// desktop's middle click does. Its line ends become blanks: a click sends nothing.
void pastePrimarySelection(MainInput& input, int x);

}  // namespace kestrane
