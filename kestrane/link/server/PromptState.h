#pragma once
// Whether a prompt marker stands on the main window's current input line: set when a prompt is
// shown there (the 'q' escape, the "prompt" tag), cleared by the first paragraph rendered in
// "smain" after it. While it is set, a new paragraph for "smain" starts a line of its own rather
// than continuing the prompt's. The flag is the server interface's.
namespace kestrane {

bool promptShown();
void setPromptShown(bool shown);

}  // namespace kestrane
