#pragma once
// The client's message boxes and their rules. Every box pauses pumping of the server connection
// while it is up; pop-ups can be switched off for the rest of the run; boxes are held back
// while a text window paints; a fatal error ends the process with exit code 1.
#include <string_view>

#include "kestrane/platform/MessageBoxService.h"

namespace kestrane {

// A Yes/No box that asks whether to see more; No switches pop-ups off for the run. The text also
// goes to the main stream window as a notice, even once pop-ups are off.
void showPopupMessage(std::string_view text, std::string_view title);
// An information box; held back (and remembered) while quiet.
void showMessage(std::string_view title, std::string_view text);
// True on Yes.
bool askYesNo(std::string_view title, std::string_view text);
// A warning with Retry and Cancel; true on Retry.
bool askRetryCancel(std::string_view title, std::string_view text);
// "Critical Error"; then, unless shut-down has begun, sends "quit" and ends the process with 1.
void fatalError(std::string_view text);
// A failed system call: "Windows error:\r\n" + its name, through the pop-up rules; the system's
// error text goes to the debug line, and errno is reset.
void reportWindowsError(std::string_view callName);
// Holds message boxes back while a text window paints; on release, a held-back box is signalled
// (when debug output is on) by one pop-up pointing at the debug window.
void setMessagesQuiet(bool quiet);
// Four lines in the main stream window: "", "*", "* " + text, "*".
void showMainWindowNotice(std::string_view text);
// A question whose default answer is No (Enter answers No); true on Yes.
bool askYesNoDefaultNo(std::string_view title, std::string_view text);
// A question of two answers and Cancel, its buttons in the answers' own words ("&Add to It"); the
// first is the default. Yes for the first, No for the second, Cancel for Cancel and the close
// button.
platform::BoxAnswer askTwoWaysOrCancel(std::string_view title, std::string_view text, std::string_view first,
                                       std::string_view second);

}  // namespace kestrane
