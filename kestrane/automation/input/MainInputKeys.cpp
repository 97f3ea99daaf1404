// The command line's keys and mouse: every key press and click first asks for a repaint, leaves
// the help balloon and rest mode; Esc stops what runs; a key bound to a macro plays it (and no
// character follows); any other key goes to the edit control; a selection made with the mouse
// becomes the primary selection.
#include "kestrane/automation/input/CommandLineClipboard.h"
#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/input/CommandLineWindow.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void MainInput::requestRedraw() {
  const int mine = ++redrawCounter_;
  std::weak_ptr<bool> alive = alive_;
  // Only the last request of a burst still matches the counter when its turn comes.
  window_->post([this, alive, mine] {
    if (!alive.expired() && *alive.lock() && mine == redrawCounter_) window_->repaintNow();
  });
}

bool MainInput::keyDown(const platform::KeyStroke& stroke) {
  requestRedraw();
  releaseBalloon();
  leaveRestMode();
  namespace vk = platform::vk;
  if (stroke.key == vk::kEscape) {
    escapePressed();
    if (!stroke.shift) {
      if (ScriptRuntime::instance().paused && ScriptInterpreter::current() != nullptr)
        ScriptInterpreter::setPaused(false);
      else
        ScriptInterpreter::abortCurrent();
      return true;
    }
  } else if (platform::isModifierKey(stroke.key)) {
    return true;
  }
  const std::string name = platform::keyName(stroke);
  if (!name.empty()) {
    if (const std::string* action = findKeyBinding(name)) {
      // A copy: the action may load other key bindings.
      runMacro(std::string(*action));
      return true;
    }
  }
  return edit_.keyDown(stroke.key, stroke.shift, stroke.control);
}

void MainInput::escapePressed() {
  if (ContentWindow* active = ContentWindow::escapeTarget()) active->onEscape();
  commandLineLinks().scrollAllStreamWindowsToEnd();
  ServerInterface::instance().abortSend();
  commandLineLinks().abortScriptCapture();
  edit_.clear();
}

void MainInput::charTyped(unsigned char byte) {
  if (byte == '\r') {
    submitInput(true);
    return;
  }
  edit_.typeChar(byte);
}

void MainInput::leftButtonDown(int x, bool shift) {
  requestRedraw();
  edit_.leftButtonDown(x, shift);
}

void MainInput::leftDoubleClick(int x, bool shift) {
  requestRedraw();
  edit_.leftDoubleClick(x, shift);
}

void MainInput::mouseMove(int x, bool leftButtonHeld) {
  if (leftButtonHeld) requestRedraw();
  edit_.mouseMove(x);
}

void MainInput::leftButtonUp() {
  edit_.leftButtonUp();
  // What the mouse selected becomes the desktop's primary selection, for a middle click elsewhere.
  if (edit_.hasSelection()) platform::Services::instance().clipboard().setPrimarySelection(edit_.selectedText());
}

void MainInput::middleButtonUp(int x) {
  edit_.setFocus();
  pastePrimarySelection(*this, x);
}

void MainInput::rightButtonUp(skin::Point client) {
  const skin::Point screen = window_->toScreen(client);
  showContextMenu(screen.x, screen.y);
}

}  // namespace kestrane
