/*
 * Ties the skinned record panel to the shared recording. Clicks reach updateButtons, which makes
 * the panel if needed and sets the recording's state; the recording then notifies the panel, which
 * redraws its text and buttons. The panel holds no state of its own, so a change made elsewhere
 * shows up the same way. Stopping or closing deletes the panel from inside its own click handler.
 */
#include "kestrane/automation/recording/RecordScript.h"

#include "kestrane/automation/recording/RecordPanelWindows.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/core/skinhost/FormPlacement.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {
namespace {

// A stand-in of no further use goes back to the skin form.
void letGo(SkinElement* element) {
  if (SkinForm* form = skinForm()) form->destroyElement(element);
}

const char* stateText(ScriptRecording::State state) {
  switch (state) {
    case ScriptRecording::kActive:
      return "Active";
    case ScriptRecording::kPaused:
      return "Paused";
    default:
      return "Stopped";
  }
}

}  // namespace

RecordScript* RecordScript::create() {
  if (RecordScript* open = existing()) return open;
  SkinForm* form = skinForm();
  if (form == nullptr) return nullptr;
  RecordPanelWindows& windows = recordPanelWindows();
  const ScreenPoint at = centredFormPosition(
      *form, "RecordScriptDialog",
      [&](ScreenRect& mainWindow, ScreenRect& workArea) { return windows.mainWindowPlacement(mainWindow, workArea); });
  skin::WindowId made = 0;
  // The element comes back even when no window was made, so the callback keeps the window id in
  // made for the check below.
  SkinElement* dialog =
      form->createElementWindow("RecordScriptDialog", at.x, at.y, [&](int left, int top, int w, int h) {
        made = windows.makePanelWindow(left, top, w, h);
        return made;
      });
  if (made == 0) {
    // Nothing to show it in (headless): no panel.
    form->destroyElement(dialog);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot be used here; exchange hands ownership to
  // the singleton.
  exchange(std::unique_ptr<RecordScript>(new RecordScript(dialog)));
  return existing();
}

RecordScript* RecordScript::open() { return existing(); }

void RecordScript::closePanel() { destroyInstance(); }

RecordScript::RecordScript(SkinElement* dialog) : dialog_(dialog) {
  addElement(dialog_);
  for (const char* name : {"recordBtn", "stopBtn", "pauseBtn", "close"}) watch(name);
  if (SkinElement* line = dialog_->findChild("line3", true); !line->hasObject()) letGo(line);
  ScriptRecording::instance().addObserver(this);
  // Registering sends no notification, so the current state is drawn once by hand.
  show(ScriptRecording::instance().state());
}

RecordScript::~RecordScript() {
  // Leaves the observer list first, so no state change can reach a panel whose elements are being
  // released.
  ScriptRecording::instance().removeObserver(this);
  removeAllElements();
  if (SkinForm* form = skinForm()) form->releaseElement(dialog_);
}

// A missing object is reported once, here; its stand-in is of no further use.
void RecordScript::watch(const char* name) {
  SkinElement* element = dialog_->findChild(name, true);
  if (element->hasObject())
    addElement(element);
  else
    letGo(element);
}

void RecordScript::updateButtons(ScriptRecording::State state) {
  // The panel is made before the state changes, so it is already observing when setState notifies.
  // A null result is ignored: the recording goes on without a panel.
  if (state != ScriptRecording::kStopped) create();
  ScriptRecording::instance().setState(state);
  if (state == ScriptRecording::kStopped) {
    // Closed only after setState, which has by then stored the script and notified the panel while
    // it still existed.
    closePanel();
    return;
  }
  // The player goes on typing the commands that are recorded.
  commandInputHooks().focusCommandInput();
}

void RecordScript::start(std::shared_ptr<Script> script) {
  ScriptRecording::instance().start(std::move(script));
  // The state is read back because a null script leaves the recording stopped; the panel is then
  // closed instead of opened.
  updateButtons(ScriptRecording::instance().state());
}

// Paused gives 2, so a nonzero answer does not mean that commands are being appended.
int RecordScript::isRecording() { return ScriptRecording::instance().state(); }

void RecordScript::recordCommand(const std::string& command) { ScriptRecording::instance().recordCommand(command); }

int RecordScript::onClick(SkinElement* element) {
  // A copy of the name, so the comparisons do not depend on the element.
  const std::string name = element->getName();
  if (name == "recordBtn") {
    updateButtons(ScriptRecording::kActive);
  } else if (name == "pauseBtn") {
    updateButtons(ScriptRecording::kPaused);
  } else if (name == "stopBtn") {
    updateButtons(ScriptRecording::kStopped);  // deletes this panel
  } else if (name == "close") {
    closePanel();  // deletes this panel
  } else {
    return 0;
  }
  // The panel may be gone by now, so no member may be touched from here on.
  return 1;
}

void RecordScript::recordingStateChanged(ScriptRecording::State state) { show(state); }

void RecordScript::show(ScriptRecording::State state) {
  // With false a missing object gives null, and that part of the display is skipped.
  if (SkinElement* line = dialog_->findChild("line3", false)) line->setText(stateText(state));
  if (SkinElement* record = dialog_->findChild("recordBtn", false))
    record->setVisible(state != ScriptRecording::kActive);
  if (SkinElement* pause = dialog_->findChild("pauseBtn", false)) pause->setVisible(state == ScriptRecording::kActive);
}

}  // namespace kestrane
