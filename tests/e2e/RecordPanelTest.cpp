// The record panel in the real program under the window manager: the script editor's record
// button starts recording into the named script and brings the panel up; the panel's pause,
// record, stop and close each change what is recorded and what the panel shows, and the scripts,
// run, send exactly what was sent while their recording was active.
#include <string>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

constexpr const char* kPanel = "RecordScriptDialog";
constexpr const char* kEditor = "AddEditScript";
constexpr const char* kRefused = "Unable to set script";

class RecordPanel : public EndToEnd {
 protected:
  // What the panel shows: its state line and which of record and pause is offered.
  struct PanelState {
    std::string line;
    bool record = false;
    bool pause = false;
  };
  static std::optional<PanelState> panelState(const ReportedWindows& r) {
    const ReportedWindow* panel = r.window(kPanel);
    if (panel == nullptr || !panel->shown) return std::nullopt;
    const ReportedWindow* line = r.object("line3", panel);
    const ReportedWindow* record = r.object("recordBtn", panel);
    const ReportedWindow* pause = r.object("pauseBtn", panel);
    if (line == nullptr || record == nullptr || pause == nullptr) return std::nullopt;
    return PanelState{line->text, record->shown, pause->shown};
  }

  // Clicks a button of the panel until it shows the state line; the report then, or none. The
  // state is asked before each click: record and pause share a place, a second click would undo.
  std::optional<ReportedWindows> clickPanelUntil(const std::string& button, const std::string& line) {
    const auto says = [&](const ReportedWindows& r) {
      const auto state = panelState(r);
      return state && state->line == line;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto r = report();
      if (!r) return std::nullopt;
      if (says(*r)) return r;
      const ReportedWindow* o = r->object(button, r->window(kPanel));
      if (o == nullptr || !o->shown) return std::nullopt;
      click(centreX(o->rect), centreY(o->rect));
      if (auto after = reportWhen(says, 2000ms); after && says(*after)) return after;
    }
    return std::nullopt;
  }

  // Opens the script editor from the scripts dialog (opened the player's way when it is not up).
  std::optional<ReportedWindows> openEditor() {
    const auto r = report();
    const ReportedWindow* scripts = r ? r->window("Scripts") : nullptr;
    if (scripts == nullptr || !scripts->shown) {
      if (!openDialog({DialogWay::Panel, "ScriptsButton", "Scripts", "ScriptAdd", "Scripts"}, mainTitle))
        return std::nullopt;
    }
    return clickUntilShown("Scripts", "ScriptAdd", kEditor, "ScriptOkay");
  }

  // Types the name into the editor's name box once the box has the keyboard: keys typed before
  // would go elsewhere and the record button would refuse a script without a name.
  bool typeName(const std::string& name) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto r = report();
      const ReportedWindow* box = r ? r->object("InnerNameEditBox", r->window(kEditor)) : nullptr;
      if (box == nullptr) return false;
      click(centreX(box->rect), centreY(box->rect));
      const auto inBox = [&](const ReportedWindows& now) {
        const ReportedWindow* focus = now.focus();
        return focus != nullptr && box->rect.contains(ScreenBox{centreX(focus->rect), centreY(focus->rect), 1, 1});
      };
      if (const auto keyed = reportWhen(inBox, kKeyboardPatience); keyed && inBox(*keyed)) {
        type(name);
        return true;
      }
    }
    return false;
  }

  // The editor's record button: the script is stored and recording into it starts, with the
  // panel up and active.
  bool startRecording(const std::string& name) {
    if (!openEditor() || !typeName(name)) return false;
    const auto panel = clickUntilShown(kEditor, "recordBtn", kPanel, "stopBtn");
    if (!panel) {
      // A name lost on the way is refused with a box: say so.
      ADD_FAILURE() << (x.findWindow(kRefused) ? "the name did not reach the editor" : "no record panel");
      return false;
    }
    return gone(kEditor);
  }

  // The main window's title now: the game changes it as the test goes.
  std::string mainTitle = "Panel Ready";

  // Sends a line from the command line.
  void send(const std::string& command) {
    ASSERT_TRUE(clickCommandLine()) << clientErrors();
    ASSERT_TRUE(keyboardSoonIn("frame").has_value()) << windowsNow();
    type(command + "\n");
  }
};

TEST_F(RecordPanel, PauseRecordStopAndCloseEachDoWhatThePanelSays) {
  const int port = startServer("recordpanel.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Panel Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();

  ASSERT_TRUE(startRecording("trip")) << clientErrors() << windowsNow();
  auto now = report();
  ASSERT_TRUE(now.has_value());
  auto state = panelState(*now);
  ASSERT_TRUE(state.has_value()) << now->text();
  EXPECT_EQ(state->line, "Active");
  EXPECT_TRUE(state->pause && !state->record) << "an active recording offers pause, not record";
  screenshot("record-panel-active");
  // The player types on at once: the command line has the keyboard, the scripts dialog behind
  // the panel does not.
  const auto typing = reportWhen([](const ReportedWindows& r) {
    const ReportedWindow* focus = r.focus();
    return focus != nullptr && focus->name == "MainInput";
  });
  ASSERT_TRUE(typing && typing->focus() != nullptr && typing->focus()->name == "MainInput")
      << "the keyboard is not in the command line as recording starts\n"
      << windowsNow();
  type("wave\n");
  // Closed, the scripts dialog leaves the stop to store the script into the settings.
  ASSERT_TRUE(clickUntilGone("Scripts", "ScriptOkay")) << clientErrors();

  now = clickPanelUntil("pauseBtn", "Paused");
  ASSERT_TRUE(now.has_value()) << "pause left the panel as it was\n" << windowsNow();
  state = panelState(*now);
  EXPECT_TRUE(state->record && !state->pause) << "a paused recording offers record, not pause";
  screenshot("record-panel-paused");
  ASSERT_NO_FATAL_FAILURE(send("smile"));
  now = clickPanelUntil("recordBtn", "Active");
  ASSERT_TRUE(now.has_value()) << "record left the panel paused\n" << windowsNow();
  state = panelState(*now);
  EXPECT_TRUE(state->pause && !state->record);
  ASSERT_NO_FATAL_FAILURE(send("bow"));
  ASSERT_TRUE(clickUntilGone(kPanel, "stopBtn")) << "stop left the panel up";

  // The script has what was sent while active, in order: the server expects wave and bow only.
  ASSERT_NO_FATAL_FAILURE(send(".trip"));
  ASSERT_TRUE(x.waitForWindow("Trip Done", kPatience).has_value()) << serverErrors() << clientErrors();
  mainTitle = "Trip Done";

  // Close takes the panel away and leaves the recording running; the editor's stop ends it.
  ASSERT_TRUE(startRecording("rest")) << clientErrors() << windowsNow();
  ASSERT_TRUE(clickUntilGone("Scripts", "ScriptOkay")) << clientErrors();
  ASSERT_TRUE(clickUntilGone(kPanel, "close")) << "close left the panel up";
  ASSERT_NO_FATAL_FAILURE(send("nod"));
  const auto editor = openEditor();
  ASSERT_TRUE(editor.has_value()) << clientErrors();
  const ReportedWindow* stop = editor->object("stopBtn", editor->window(kEditor));
  ASSERT_TRUE(stop != nullptr && stop->shown) << "the editor offers no stop while recording\n" << editor->text();
  const ReportedWindow* record = editor->object("recordBtn", editor->window(kEditor));
  EXPECT_TRUE(record == nullptr || !record->shown) << editor->text();
  clickObject(*editor, kEditor, "stopBtn");
  const auto stopped = reportWhen([](const ReportedWindows& r) {
    const ReportedWindow* button = r.object("recordBtn", r.window(kEditor));
    return button != nullptr && button->shown;
  });
  ASSERT_TRUE(stopped.has_value());
  const ReportedWindow* recordAgain = stopped->object("recordBtn", stopped->window(kEditor));
  EXPECT_TRUE(recordAgain != nullptr && recordAgain->shown) << "the editor's stop did not end the recording";
  ASSERT_TRUE(clickUntilGone(kEditor, "ScriptCancel")) << clientErrors();
  // Okay keeps the script the stop stored into the dialog's copy.
  ASSERT_TRUE(clickUntilGone("Scripts", "ScriptOkay")) << clientErrors();
  ASSERT_NO_FATAL_FAILURE(send(".rest"));
  const auto done = x.waitForWindow("Rest Done", kPatience);
  ASSERT_TRUE(done.has_value()) << serverErrors() << clientErrors();

  x.requestClose(*done);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
