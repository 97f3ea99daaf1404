/*
 * Shows the client's message boxes and writes notices to the main window. The box functions build
 * a request and, except for fatalError, pass it to showPaused, which stops the server pump while
 * the box is up. The shared client flags decide whether showPopupMessage and showMessage open a
 * box at all; the questions do not consult them, because their callers need an answer.
 * setMessagesQuiet later makes up for information boxes held back in between.
 */
#include "kestrane/core/messages/MessageBoxes.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;
using platform::BoxRequest;

// A box of these four; the labels and the default button stay the box's own.
BoxRequest requestOf(std::string title, std::string text, BoxIcon icon, BoxButtons buttons) {
  BoxRequest request;
  request.title = std::move(title);
  request.text = std::move(text);
  request.icon = icon;
  request.buttons = buttons;
  return request;
}

// Shows one box with the server pump paused. A box opened from inside another (a timer of the
// modal loop) must not resume pumping under the outer box.
BoxAnswer showPaused(BoxRequest request) {
  auto& boxes = platform::Services::instance().messageBoxes();
  linkHooks().setPumpEnabled(false);
  BoxAnswer answer = boxes.show(request);
  // If box B opens inside box A, B's return finds A still up and leaves the pump off; A's return
  // finds none and turns it on.
  if (!boxes.boxUp()) linkHooks().setPumpEnabled(true);
  return answer;
}

}  // namespace

// Frames the text with star lines: "Saved" appears as an empty line, "*", "* Saved" and "*".
void showMainWindowNotice(std::string_view text) {
  auto& link = streamWindowText();
  link.appendTextToWindow("", "smain", true);
  link.appendTextToWindow("*", "smain", true);
  link.appendTextToWindow("* " + std::string(text), "smain", true);
  link.appendTextToWindow("*", "smain", true);
}

void showPopupMessage(std::string_view text, std::string_view title) {
  auto& flags = clientFlags();
  // The notice stays in the main window even once the player has switched pop-up boxes off.
  if (streamWindowText().hasStreamWindow("smain")) showMainWindowNotice(text);
  if (!flags.popupsEnabled || flags.quiet || flags.popupShowing) return;
  // Set before the box opens, because its modal loop can run code that calls this function again;
  // such a call gets no further than the notice.
  flags.popupShowing = true;
  std::string full(text);
  full += "\r\n\r\nDo you want to see more popup messages this run?";
  BoxAnswer answer = showPaused(requestOf(std::string(title), full, BoxIcon::Question, BoxButtons::YesNo));
  // Any answer other than No leaves pop-ups on.
  if (answer == BoxAnswer::No) flags.popupsEnabled = false;
  flags.popupShowing = false;
}

void showMessage(std::string_view title, std::string_view text) {
  debugMessage("Message: " + std::string(text), true);
  auto& flags = clientFlags();
  if (flags.quiet) {
    // The text survives in the debug line above, if debug output is on; here it is only remembered
    // that a box was held back.
    flags.messageHeldBack = true;
    return;
  }
  showPaused(requestOf(std::string(title), std::string(text), BoxIcon::Information, BoxButtons::Ok));
}

// True for Yes alone; any other answer counts as no. The box opens even while messages are quiet.
bool askYesNo(std::string_view title, std::string_view text) {
  debugMessage("Message: " + std::string(text), true);
  return showPaused(requestOf(std::string(title), std::string(text), BoxIcon::Question, BoxButtons::YesNo)) ==
         BoxAnswer::Yes;
}

// True for Retry alone, so any other answer means giving up.
bool askRetryCancel(std::string_view title, std::string_view text) {
  debugMessage("Message: " + std::string(text), true);
  return showPaused(requestOf(std::string(title), std::string(text), BoxIcon::Warning, BoxButtons::RetryCancel)) ==
         BoxAnswer::Retry;
}

void fatalError(std::string_view text) {
  auto& services = platform::Services::instance();
  // Written straight to the platform output, since debugMessage would drop the text while the
  // debugOutput flag is off.
  auto& out = services.debugOutput();
  out.write("Fatal:");
  out.write(text);
  out.write("\n");
  // Pumping stays paused: nothing of the server may run while the client goes down.
  linkHooks().setPumpEnabled(false);
  services.messageBoxes().show(requestOf("Critical Error", std::string(text), BoxIcon::Warning, BoxButtons::Ok));
  auto& flags = clientFlags();
  // A further fatal error during shut-down still shows its box, but does not quit or exit a second
  // time. The flag is set before quit so that this also holds for an error raised in there.
  if (flags.shuttingDown) return;
  flags.shuttingDown = true;
  linkHooks().quit(false);
  services.process().exit(1);
}

void reportWindowsError(std::string_view callName) {
  // Read before anything else, since the calls below may change errno.
  int error = errno;
  // With errno at 0 there is no reason to log, but the pop-up below still names the call.
  if (error != 0) debugMessage(std::string(callName) + ": " + std::strerror(error), true);
  showPopupMessage("Windows error:\r\n" + std::string(callName), "Error");
  // Cleared so that the next report does not show this error again.
  errno = 0;
}

void setMessagesQuiet(bool quiet) {
  auto& flags = clientFlags();
  // Must come before the pop-up below, which opens no box while quiet is set.
  flags.quiet = quiet;
  // The notice points to the debug window, so it waits until debug output is on; until then the
  // held-back mark stays set for a later call.
  if (!quiet && flags.messageHeldBack && flags.debugOutput) {
    flags.messageHeldBack = false;
    showPopupMessage("Check debug window for errors", "Error");
  }
}

// Like askYesNo, but with No as the default button.
bool askYesNoDefaultNo(std::string_view title, std::string_view text) {
  debugMessage("Message: " + std::string(text), true);
  BoxRequest request = requestOf(std::string(title), std::string(text), BoxIcon::Question, BoxButtons::YesNo);
  request.defaultNo = true;
  return showPaused(request) == BoxAnswer::Yes;
}

// The answer comes back as Yes for the first label and No for the second, whatever the buttons
// say.
platform::BoxAnswer askTwoWaysOrCancel(std::string_view title, std::string_view text, std::string_view first,
                                       std::string_view second) {
  debugMessage("Message: " + std::string(text), true);
  BoxRequest request = requestOf(std::string(title), std::string(text), BoxIcon::Question, BoxButtons::YesNoCancel);
  request.yesLabel = first;
  request.noLabel = second;
  return showPaused(request);
}

}  // namespace kestrane
