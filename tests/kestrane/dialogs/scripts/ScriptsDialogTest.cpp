// The scripts dialog, its script editor and recording from it, on the default skin through the
// skin engine's clicks and the faked pop-up windows, down to the settings store, the command line
// and the commands a script sends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/automation/hooks/AutomationInstallation.h"
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/automation/recording/RecordScript.h"
#include "kestrane/automation/recording/ScriptRecording.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/dialogs/scripts/AddScript.h"
#include "kestrane/dialogs/scripts/ImportScript.h"
#include "kestrane/dialogs/scripts/ScriptsDialog.h"
#include "kestrane/dialogs/variables/VarDialog.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;
using platform::BoxAnswer;

// Plays whole sessions of the scripts dialog and compares three places a script can be: the
// editor's fields, the dialog's working copy shown in its list, and the settings. The editor's
// Okay moves a script from the first to the second, the dialog's Okay from the second to the
// third, and many tests check that nothing passes earlier. Recording adds typed lines to a script
// while the editor, or even the dialog, is closed. Box answers are queued before the click that
// asks, and boxes() and sent() are read to compare what came since.
class ScriptsDialogTest : public PopupFixture {
 protected:
  ScriptsDialogTest() : hooksInstallation_(std::make_shared<AutomationLinkHooks>()) {
    sent();
    boxes();
    Settings::instance()->changes().clear();
  }
  // A recording can outlive the dialog, so its panel is closed separately. Left running, it could
  // take the lines typed by the next test.
  ~ScriptsDialogTest() override {
    ScriptsDialog::closeDialog();
    ImportScript::closeDialog();
    VarDialog::closeDialog();
    RecordScript::closePanel();
  }

  // Precondition: the dialog is open. ASSERT needs a function returning void, so this one can
  // merely note the failure; tests check existing() with ASSERT where the dialog may be gone. Call
  // it afresh after each reopening instead of keeping the reference, which dies with the dialog.
  ScriptsDialog& dialog() {
    ScriptsDialog* open = ScriptsDialog::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  AddScript& editor() {
    AddScript* open = AddScript::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  // A failed ASSERT leaves this helper but not the test that called it.
  void openDialog() {
    MacroCommand* command = MacroCommand::find("ScriptsDialog");
    ASSERT_NE(command, nullptr);
    command->execute("");
    ASSERT_NE(ScriptsDialog::existing(), nullptr);
  }
  // Add, the boxes and the editor typed, then Okay.
  void create(const std::string& name, const std::string& comment, const std::string& text) {
    click(dialog().popup(), "ScriptAdd");
    ASSERT_NE(AddScript::existing(), nullptr);
    // Typing replaces what a field holds, so the helper also works on an editor that already has
    // text.
    popups->type(editor().nameField(), name);
    popups->type(editor().commentField(), comment);
    popups->type(editor().editor(), text);
    click(editor().popup(), "ScriptOkay");
  }
  // Lines count from 0 in the order shown, which is sorted by name at first and not the order of
  // creation.
  void selectLine(int line) { popups->clickRow(dialog().list().window(), line); }
  // A new empty script, the only one, recorded into from its editor.
  void recordIntoNewScript(const std::string& name) {
    openDialog();
    create(name, "", "");
    selectLine(0);
    click(dialog().popup(), "ScriptEdit");
    click(editor().popup(), "recordBtn");
  }
  const TeskDomNode* stored(const std::string& name) { return Script::findStored(name); }
  // Stored text has "\r\n" line ends where the editor's text has "\n", so expected values differ
  // between the two.
  std::string storedText(const std::string& name) {
    TeskDomNode* element = Script::findStored(name);
    return element != nullptr ? Script(*element).getText() : "(none)";
  }
  std::string storedPrefix() { return Settings::instance()->findSection("scripts")->getAttribute("prefix"); }
  std::string settingsMarkup() { return Settings::instance()->findSection("scripts")->getMarkup(); }

 private:
  // The real road of a typed line: recording and scripts started by prefix.
  AutomationHooksInstallation hooksInstallation_;
};

TEST_F(ScriptsDialogTest, AScriptCreatedInTheEditorIsStoredOnOkayAndRunsByThePrefix) {
  openDialog();
  EXPECT_EQ(popups->find(dialog().popup().window())->title, "Scripts");
  EXPECT_EQ(popups->text(dialog().prefixField()), ".");
  click(dialog().popup(), "ScriptAdd");
  EXPECT_EQ(popups->find(editor().popup().window())->title, "Create Script");
  EXPECT_EQ(textOf(editor().popup(), "Title"), "Create Script");
  // The script's text in a fixed-pitch face, light grey, whatever the skin's object says.
  EXPECT_EQ(popups->looks[editor().editor()].font.face, "Courier New");
  EXPECT_EQ(popups->looks[editor().editor()].font.size, 15);
  EXPECT_EQ(popups->looks[editor().editor()].text, 0xC8C8C8u);
  EXPECT_TRUE(dialog().busy());
  // The editor is open already, so the click on Add inside create does nothing and the fields of
  // the open editor are typed. In the name each space becomes an underscore and the percent sign
  // is dropped: "my hunt %1" gives "my_hunt_1".
  create("my hunt %1", "waves twice", "put wave\nput bow\n");
  EXPECT_EQ(AddScript::existing(), nullptr);
  EXPECT_FALSE(dialog().busy());
  EXPECT_EQ(dialog().list().lines(), Lines{"my_hunt_1\twaves twice"});
  EXPECT_EQ(stored("my_hunt_1"), nullptr);  // nothing before Okay
  popups->type(dialog().prefixField(), "#!");
  // The "." that was there is replaced, and of the two characters typed just "#" stays.
  EXPECT_EQ(popups->text(dialog().prefixField()), "#");
  click(dialog().popup(), "ScriptOkay");
  EXPECT_EQ(ScriptsDialog::existing(), nullptr);
  EXPECT_EQ(storedPrefix(), "#");
  EXPECT_EQ(storedText("my_hunt_1"), "put wave\r\nput bow\r\n");
  // Only the addition and the prefix go to the server copy.
  const std::string& changes = Settings::instance()->changes().text();
  EXPECT_NE(changes.find("my_hunt_1"), std::string::npos) << changes;

  // The new prefix is in force as soon as the dialog's Okay has stored it. The clock is moved far
  // enough for both lines to be sent, each without its "put", between the two state commands.
  enterLine("#my_hunt_1");
  services.clock->advance(5000);
  EXPECT_EQ(sent(), (Lines{"_state scripting on", "wave", "bow", "_state scripting off"}));
}

TEST_F(ScriptsDialogTest, TheEditorCoversTheScriptsDialogSoNoneOfItsButtonsShowAroundIt) {
  openDialog();
  click(dialog().popup(), "ScriptAdd");
  ASSERT_NE(AddScript::existing(), nullptr);
  const EdgeRect list = popups->find(dialog().popup().window())->rect;
  const EdgeRect shown = popups->find(editor().popup().window())->rect;
  EXPECT_EQ(std::vector<int>({shown.left, shown.top, shown.right, shown.bottom}),
            std::vector<int>({list.left, list.top, list.right, list.bottom}));
}

TEST_F(ScriptsDialogTest, AnEmptiedPrefixBoxStoresTheDefaultPrefix) {
  openDialog();
  create("hi", "", "put wave\n");
  // Emptying the box does not store an empty prefix: "." comes back, and the line typed below
  // starts the script with it.
  popups->type(dialog().prefixField(), "");
  click(dialog().popup(), "ScriptOkay");
  EXPECT_EQ(storedPrefix(), ".");
  enterLine(".hi");
  services.clock->advance(5000);
  EXPECT_EQ(sent(), (Lines{"_state scripting on", "wave", "_state scripting off"}));
}

TEST_F(ScriptsDialogTest, ColumnHeadersSortTheListAndShowTheirArrow) {
  openDialog();
  create("b", "2 one", "");
  create("a", "3 two", "");
  create("c", "1 three", "");
  // The rows are consecutive clicks and depend on each other. The first click on names reverses
  // the starting order; a click on the other header sorts upward by that column, and a repeated
  // click reverses it. The first two rows give the same lines, since comments 1, 2, 3 belong to c,
  // b, a, so only the arrows tell them apart: "5" is upward, "6" downward.
  struct Case {
    const char* header;
    Lines lines;
    const char* namesArrow;
    const char* commentsArrow;
  } cases[] = {
      {"ScriptNames", {"c\t1 three", "b\t2 one", "a\t3 two"}, "6", ""},
      {"ScriptComments", {"c\t1 three", "b\t2 one", "a\t3 two"}, "", "5"},
      {"ScriptComments", {"a\t3 two", "b\t2 one", "c\t1 three"}, "", "6"},
      {"ScriptNames", {"a\t3 two", "b\t2 one", "c\t1 three"}, "5", ""},
  };
  EXPECT_EQ(dialog().list().lines(), (Lines{"a\t3 two", "b\t2 one", "c\t1 three"}));
  for (const Case& c : cases) {
    click(dialog().popup(), c.header);
    EXPECT_EQ(dialog().list().lines(), c.lines) << c.header;
    EXPECT_EQ(textOf(dialog().popup(), "NamesArrow"), c.namesArrow) << c.header;
    EXPECT_EQ(textOf(dialog().popup(), "CommentsArrow"), c.commentsArrow) << c.header;
  }
}

TEST_F(ScriptsDialogTest, ButtonsThatNeedASelectedLineSayNothingIsSelectedAndChangeNothing) {
  openDialog();
  create("hunt", "", "put look\n");
  boxes();
  // Creating a script does not select its line, so the list has an entry here and still no
  // selection. The loop would fail if create began to select.
  for (const char* button : {"ScriptRun", "ScriptEdit", "ScriptDelete"}) {
    click(dialog().popup(), button);
    EXPECT_EQ(boxes(), Lines{"Nothing selected: Select one of the items in the list box first."}) << button;
  }
  EXPECT_EQ(AddScript::existing(), nullptr);
  EXPECT_EQ(dialog().list().lines(), Lines{"hunt\t"});
  EXPECT_EQ(sent(), Lines{});
}

TEST_F(ScriptsDialogTest, EditingKeepsOrChangesTheNameButRefusesAnotherScriptsName) {
  openDialog();
  create("hunt", "old", "put look\n");
  create("rest", "", "put sit\n");
  selectLine(0);
  click(dialog().popup(), "ScriptEdit");
  EXPECT_EQ(popups->find(editor().popup().window())->title, "Edit Script");
  EXPECT_EQ(popups->text(editor().editor()), "put look\n");
  // The name is taken by the other line, so Okay reports it and leaves the editor open for another
  // try.
  popups->type(editor().nameField(), "rest");
  click(editor().popup(), "ScriptOkay");
  EXPECT_EQ(boxes(),
            Lines{"Unable to set script: The script name you've entered is already in use. Please enter another."});
  ASSERT_NE(AddScript::existing(), nullptr);
  // Its own name is no clash; the comment and the text change.
  popups->type(editor().nameField(), "hunt");
  popups->type(editor().commentField(), "new");
  popups->type(editor().editor(), "put look\nput search\n");
  click(editor().popup(), "ScriptOkay");
  EXPECT_EQ(boxes(), Lines{});
  // A second Okay reads the editor afresh: the first text is not stored again.
  selectLine(0);
  click(dialog().popup(), "ScriptEdit");
  popups->type(editor().nameField(), "hunt2");
  click(editor().popup(), "ScriptOkay");
  // Renaming changes the line in place: "hunt" is gone from the list, not kept beside "hunt2", and
  // the comment from the first edit stays.
  EXPECT_EQ(dialog().list().lines(), (Lines{"hunt2\tnew", "rest\t"}));
  click(dialog().popup(), "ScriptOkay");
  EXPECT_EQ(stored("hunt"), nullptr);
  EXPECT_EQ(storedText("hunt2"), "put look\r\nput search\r\n");
}

TEST_F(ScriptsDialogTest, TheEditorRefusesAnEmptyNameAndItsKeysActAsItsButtons) {
  openDialog();
  click(dialog().popup(), "ScriptAdd");
  EXPECT_EQ(popups->focused, editor().nameField());
  // The result tells whether the dialog used the key itself: true for Enter as Okay and Tab as a
  // step to the next field, false where the field is to treat the key as text.
  EXPECT_TRUE(popups->fieldKey(editor().nameField(), FieldKey::Enter));
  EXPECT_EQ(boxes(), Lines{"Unable to set script: Please enter a script name."});
  EXPECT_TRUE(popups->fieldKey(editor().nameField(), FieldKey::Tab));
  EXPECT_EQ(popups->focused, editor().commentField());
  EXPECT_TRUE(popups->fieldKey(editor().commentField(), FieldKey::Tab));
  EXPECT_EQ(popups->focused, editor().editor());
  // The editor takes Tab and Enter as text; Escape cancels.
  EXPECT_FALSE(popups->fieldKey(editor().editor(), FieldKey::Enter));
  popups->type(editor().nameField(), "a%");
  EXPECT_EQ(popups->text(editor().nameField()), "a");
  // One refused character, the percent sign, rings one bell; the "a" before it is kept.
  EXPECT_EQ(services.sounds->events, Lines{"bell"});
  EXPECT_TRUE(popups->fieldKey(editor().editor(), FieldKey::Escape));
  EXPECT_EQ(AddScript::existing(), nullptr);
  click(dialog().popup(), "ScriptAdd");
  popups->type(editor().nameField(), "x");
  // Enter in the comment field is Okay as well, and with a name typed it goes through.
  EXPECT_TRUE(popups->fieldKey(editor().commentField(), FieldKey::Enter));
  EXPECT_EQ(AddScript::existing(), nullptr);
  EXPECT_EQ(dialog().list().lines(), Lines{"x\t"});
}

TEST_F(ScriptsDialogTest, TheEditorAsksBeforeEscapeOrCancelDropsWhatWasTyped) {
  const Lines asked{"Unsaved script changes: You have unsaved script changes. Are you sure you want to discard them?"};
  openDialog();
  create("walk", "north", "put north\n");
  boxes();
  // Nothing typed: Escape and Cancel close at once.
  click(dialog().popup(), "ScriptAdd");
  // Whether to ask depends on what changed and not on how the editor was opened: a new empty
  // script and a stored one left alone both close without a box.
  EXPECT_TRUE(popups->fieldKey(editor().nameField(), FieldKey::Escape));
  EXPECT_EQ(AddScript::existing(), nullptr);
  selectLine(0);
  click(dialog().popup(), "ScriptEdit");
  click(editor().popup(), "ScriptCancel");
  EXPECT_EQ(AddScript::existing(), nullptr);
  EXPECT_EQ(boxes(), Lines{});

  // A typed script: No keeps the editor with the text, Yes drops it.
  click(dialog().popup(), "ScriptAdd");
  popups->type(editor().editor(), "put wave\n");
  // The answer is queued first because the box is shown and answered within the key press below.
  services.boxes->answerNext(BoxAnswer::No);
  EXPECT_TRUE(popups->fieldKey(editor().editor(), FieldKey::Escape));
  EXPECT_EQ(boxes(), asked);
  ASSERT_NE(AddScript::existing(), nullptr);
  EXPECT_EQ(popups->text(editor().editor()), "put wave\n");
  services.boxes->answerNext(BoxAnswer::Yes);
  // After No the text still counts as unsaved, so the next attempt asks again, from another field
  // too.
  EXPECT_TRUE(popups->fieldKey(editor().nameField(), FieldKey::Escape));
  EXPECT_EQ(boxes(), asked);
  EXPECT_EQ(AddScript::existing(), nullptr);
  EXPECT_EQ(dialog().list().lines(), Lines{"walk\tnorth"});

  // A stored script with its comment changed: the window's close asks too.
  selectLine(0);
  click(dialog().popup(), "ScriptEdit");
  popups->setText(editor().commentField(), "north twice");
  services.boxes->answerNext(BoxAnswer::No);
  // The close button and Cancel go through the same question, and after No the editor stays open
  // for the second try.
  click(editor().popup(), "close");
  EXPECT_EQ(boxes(), asked);
  ASSERT_NE(AddScript::existing(), nullptr);
  services.boxes->answerNext(BoxAnswer::Yes);
  click(editor().popup(), "ScriptCancel");
  EXPECT_EQ(AddScript::existing(), nullptr);
  EXPECT_EQ(dialog().list().lines(), Lines{"walk\tnorth"});
}

TEST_F(ScriptsDialogTest, CancelAsksAboutUnsavedChangesAndLeavesTheSettingsAsTheyWere) {
  openDialog();
  // The markup of the whole section is compared at the end, so a changed prefix or a leftover
  // element would show as well as a stored script.
  const std::string before = settingsMarkup();
  create("hunt", "", "put look\n");
  services.boxes->answerNext(BoxAnswer::No);
  click(dialog().popup(), "ScriptCancel");
  EXPECT_EQ(boxes(), Lines{"Unsaved script changes: You have unsaved script changes. Are you sure you want to "
                           "discard them?"});
  ASSERT_NE(ScriptsDialog::existing(), nullptr);
  services.boxes->answerNext(BoxAnswer::Yes);
  click(dialog().popup(), "close");
  EXPECT_EQ(ScriptsDialog::existing(), nullptr);
  EXPECT_EQ(settingsMarkup(), before);
}

TEST_F(ScriptsDialogTest, DeleteAndResetChangeTheWorkingCopyUntilOkay) {
  openDialog();
  create("a", "", "");
  create("b", "", "");
  // Both scripts have to be in the settings first; otherwise the delete below would have nothing
  // to leave untouched until Okay.
  click(dialog().popup(), "ScriptOkay");
  openDialog();
  selectLine(0);
  click(dialog().popup(), "ScriptDelete");
  EXPECT_EQ(dialog().list().lines(), Lines{"b\t"});
  // The line has left the list, but the settings keep the script until the dialog's Okay.
  EXPECT_NE(stored("a"), nullptr);
  click(dialog().popup(), "ScriptOkay");
  EXPECT_EQ(stored("a"), nullptr);
  EXPECT_NE(stored("b"), nullptr);

  openDialog();
  services.boxes->answerNext(BoxAnswer::Yes);
  // Reset follows the same rule as Delete after its warning is answered with Yes: the list is
  // empty at once, the settings after Okay.
  click(dialog().popup(), "ScriptReset");
  EXPECT_EQ(boxes(), Lines{"Reset/Erase All: WARNING!\nAll of these custom settings will be erased!"});
  EXPECT_EQ(dialog().list().lines(), Lines{});
  click(dialog().popup(), "ScriptOkay");
  EXPECT_EQ(stored("b"), nullptr);
  EXPECT_EQ(storedPrefix(), ".");
}

// The selection 0 to 9 covers "put look\n", 8 characters and the line end. A bare direction is
// recorded as a move, with or without "go" in front, while "north door" is more than a direction
// and is recorded with "put". Three recorded lines therefore stand before "put wave".
TEST_F(ScriptsDialogTest, ARecordingStartedFromTheEditorInsertsTheTypedCommandsAtItsSelection) {
  openDialog();
  create("walk", "", "put look\nput wave\n");
  selectLine(0);
  click(dialog().popup(), "ScriptEdit");
  // "put look\n" selected: the recorded lines take its place.
  popups->setSelection(editor().editor(), 0, 9);
  click(editor().popup(), "recordBtn");
  EXPECT_EQ(AddScript::existing(), nullptr);
  EXPECT_EQ(RecordScript::isRecording(), ScriptRecording::kActive);
  enterLine("north");
  enterLine("Go east");
  enterLine("north door");
  // Reopened meanwhile, the editor shows Stop and keeps the text read-only.
  selectLine(0);
  click(dialog().popup(), "ScriptEdit");
  EXPECT_TRUE(popups->find(editor().editor())->readOnly);
  EXPECT_FALSE(editor().popup().form()->findChild("recordBtn", false)->visible());
  EXPECT_TRUE(editor().popup().form()->findChild("stopBtn", false)->visible());
  EXPECT_EQ(popups->text(editor().editor()), "move north\nmove east\nput north door\nput wave\n");
  click(editor().popup(), "stopBtn");
  EXPECT_EQ(RecordScript::isRecording(), ScriptRecording::kStopped);
  EXPECT_FALSE(popups->find(editor().editor())->readOnly);
  // Cancelling the editor does not take the recorded lines back: they are in the dialog's working
  // copy already, as the final check after Okay shows.
  click(editor().popup(), "ScriptCancel");
  // Kept in the working copy only until Okay.
  EXPECT_EQ(storedText("walk"), "(none)");
  click(dialog().popup(), "ScriptOkay");
  EXPECT_EQ(storedText("walk"), "move north\r\nmove east\r\nput north door\r\nput wave\r\n");
}

// A caret at 0 with nothing selected is a real position, so the lines go in front of "put wave"
// and replace nothing. "n" is typed while active, "s" while paused and "GO west" after resuming,
// which gives "move n" and "move west"; the case of "GO" does not matter.
TEST_F(ScriptsDialogTest, ARecordingWithTheCaretAtTheStartInsertsThereAndPausedCommandsAreLeftOut) {
  openDialog();
  create("walk", "", "put wave\n");
  selectLine(0);
  click(dialog().popup(), "ScriptEdit");
  popups->setSelection(editor().editor(), 0, 0);
  click(editor().popup(), "recordBtn");
  enterLine("n");
  RecordScript::updateButtons(ScriptRecording::kPaused);
  enterLine("s");
  RecordScript::updateButtons(ScriptRecording::kActive);
  enterLine("GO west");
  RecordScript::updateButtons(ScriptRecording::kStopped);
  click(dialog().popup(), "ScriptOkay");
  EXPECT_EQ(storedText("walk"), "move n\r\nmove west\r\nput wave\r\n");
}

TEST_F(ScriptsDialogTest, DeletingOrResettingTheRecordedScriptDiscardsItsRecording) {
  struct Case {
    const char* button;
    Lines questions;
  } cases[] = {
      {"ScriptDelete", {"Script Recording: Disgard recording?"}},
      {"ScriptReset", {"Reset/Erase All: WARNING!\nAll of these custom settings will be erased!"}},
  };
  // Each pass ends with Okay on an empty list, so the next one can create "walk" again without a
  // clash.
  for (const Case& c : cases) {
    recordIntoNewScript("walk");
    enterLine("north");
    boxes();
    services.boxes->answerNext(BoxAnswer::Yes);
    selectLine(0);
    click(dialog().popup(), c.button);
    EXPECT_EQ(boxes(), c.questions) << c.button;
    EXPECT_EQ(RecordScript::isRecording(), ScriptRecording::kStopped) << c.button;
    EXPECT_EQ(ScriptRecording::instance().recordedScript(), nullptr) << c.button;
    // Typed after the script is gone: the recording has let go of it, so the line must neither
    // bring the script back nor reach another one.
    enterLine("south");
    EXPECT_EQ(dialog().list().lines(), Lines{}) << c.button;
    click(dialog().popup(), "ScriptOkay");
    EXPECT_EQ(stored("walk"), nullptr) << c.button;
  }
}

TEST_F(ScriptsDialogTest, ARecordingOutlivesTheDialogClosedByTheWindowManagerAndStopsIntoTheSettings) {
  openDialog();
  create("walk", "", "put wave\n");
  // Stored first, so that the script is still in the settings when the dialog and its working copy
  // are gone.
  click(dialog().popup(), "ScriptOkay");
  openDialog();
  selectLine(0);
  click(dialog().popup(), "ScriptEdit");
  // "put wave\n" is 9 characters, so 9 is the end of the text and the recorded line follows it.
  popups->setSelection(editor().editor(), 9, 9);
  click(editor().popup(), "recordBtn");
  popups->closeByWindowManager(dialog().popup().window());
  EXPECT_EQ(ScriptsDialog::existing(), nullptr);
  enterLine("up");
  // With no dialog open, stopping is what writes the recorded line, straight into the settings.
  RecordScript::updateButtons(ScriptRecording::kStopped);
  EXPECT_EQ(storedText("walk"), "put wave\r\nmove up\r\n");
}

TEST_F(ScriptsDialogTest, CancelWhileRecordingAsksAndStopsTheRecording) {
  recordIntoNewScript("walk");
  boxes();
  services.boxes->answerNext(BoxAnswer::No);
  click(dialog().popup(), "ScriptCancel");
  EXPECT_EQ(boxes(), Lines{"Recording in progress: Cancel script recording?"});
  EXPECT_EQ(RecordScript::isRecording(), ScriptRecording::kActive);
  // Two answers, because Yes to the first question leads to a second one: the new script itself is
  // an unsaved change.
  services.boxes->answerNext(BoxAnswer::Yes);
  services.boxes->answerNext(BoxAnswer::Yes);
  click(dialog().popup(), "ScriptCancel");
  EXPECT_EQ(RecordScript::isRecording(), ScriptRecording::kStopped);
  EXPECT_EQ(ScriptsDialog::existing(), nullptr);
  EXPECT_EQ(stored("walk"), nullptr);
}

TEST_F(ScriptsDialogTest, CancellingARecordingAsksAboutUnsavedChangesOnlyWhenTheDialogEditedSomething) {
  const Lines recordingQuestion{"Recording in progress: Cancel script recording?"};
  const std::string unsavedQuestion =
      "Unsaved script changes: You have unsaved script changes. Are you sure you want to discard them?";
  // In the first row the script was created in this opening, so ending the recording still leaves
  // an unsaved change to ask about. In the second row Okay has stored the script and the reopened
  // dialog edited nothing, so one question is enough.
  struct Case {
    const char* what;
    bool reopened;  // the recording began in an earlier opening, closed with Okay
    Lines questions;
  } cases[] = {
      {"recording started from this opening's editor", false, {recordingQuestion[0], unsavedQuestion}},
      {"recording left running by an earlier opening", true, recordingQuestion},
  };
  // The reopened case has to stay last: its Okay leaves "walk" in the settings, where a further
  // pass would find the name in use. It also uses just one of the two answers queued below.
  for (const Case& c : cases) {
    recordIntoNewScript("walk");
    if (c.reopened) {
      click(dialog().popup(), "ScriptOkay");
      openDialog();
    }
    enterLine("north");
    boxes();
    services.boxes->answerNext(BoxAnswer::Yes);
    services.boxes->answerNext(BoxAnswer::Yes);
    click(dialog().popup(), "ScriptCancel");
    EXPECT_EQ(boxes(), c.questions) << c.what;
    EXPECT_EQ(RecordScript::isRecording(), ScriptRecording::kStopped) << c.what;
    EXPECT_EQ(ScriptsDialog::existing(), nullptr) << c.what;
  }
}

TEST_F(ScriptsDialogTest, RunStartsTheSelectedScriptAndTheOtherLinksOpenWhatTheyName) {
  openDialog();
  create("hi", "", "put wave\n");
  // A double click on a line edits its script.
  popups->clickRow(dialog().list().window(), 0, true);
  ASSERT_NE(AddScript::existing(), nullptr);
  EXPECT_EQ(popups->text(editor().nameField()), "hi");
  click(editor().popup(), "close");
  click(dialog().popup(), "ScriptVar");
  EXPECT_NE(VarDialog::existing(), nullptr);
  selectLine(0);
  // Okay has not been clicked, so the script that runs comes from the dialog's working copy and
  // not from the settings.
  click(dialog().popup(), "ScriptRun");
  services.clock->advance(5000);
  EXPECT_EQ(sent(), (Lines{"_state scripting on", "wave", "_state scripting off"}));
  click(dialog().popup(), "scriptRefLink");
  ASSERT_EQ(services.webPages->opened.size(), 1u);
  EXPECT_NE(services.webPages->opened[0].find("gatehall/play/kestrane_scripting.asp"), std::string::npos);
}

// The edge itself does not count as the link. With its left edge at 100, a pointer at 100 is an
// arrow and at 101 a hand, given a height inside it. The expected pointer changes with each move,
// so a later check cannot pass on the shape left by the one before.
TEST_F(ScriptsDialogTest, ThePointerIsAHandStrictlyInsideTheReferenceLinkOfBothDialogs) {
  openDialog();
  click(dialog().popup(), "ScriptAdd");
  for (const SkinnedPopup* popup : {&dialog().popup(), &editor().popup()}) {
    const EdgeRect link = popup->rectOf("scriptRefLink");
    // A wider link leaves room for left + 1 and the middle to lie strictly between its edges.
    ASSERT_GT(link.width(), 2);
    const struct {
      skin::Point at;
      WindowCursor pointer;
    } moves[] = {{{(link.left + link.right) / 2, (link.top + link.bottom) / 2}, WindowCursor::Hand},
                 {{link.left, link.top + 2}, WindowCursor::Arrow},
                 {{link.left + 1, link.top + 1}, WindowCursor::Hand},
                 {{link.right + 5, link.top + 2}, WindowCursor::Arrow}};
    for (const auto& move : moves) {
      popups->movePointer(popup->window(), move.at);
      EXPECT_EQ(popups->find(popup->window())->pointer, move.pointer) << move.at.x << "," << move.at.y;
    }
  }
}

TEST_F(ScriptsDialogTest, TheListsScrollBarIsDisabledWhileTheListHasNothingToScroll) {
  openDialog();
  SkinElement* bar = dialog().popup().form()->findChild("ScriptVScrollBar", false);
  ASSERT_TRUE(bar != nullptr && bar->hasObject());
  EXPECT_FALSE(bar->object()->enabled()) << "empty";
  const int page = dialog().list().pageLines();
  // The page size is taken from the list, so the test holds for a skin with another height.
  // Exactly one page of lines still needs no scrolling; one more line enables the bar, and
  // deleting any line disables it again.
  for (int i = 0; i < page; ++i) create("s" + std::to_string(100 + i), "", "");
  EXPECT_FALSE(bar->object()->enabled()) << "one page full";
  create("one_more", "", "");
  EXPECT_TRUE(bar->object()->enabled()) << "a line beyond the page";
  selectLine(0);
  click(dialog().popup(), "ScriptDelete");
  EXPECT_FALSE(bar->object()->enabled()) << "one page again";
}

TEST_F(ScriptsDialogTest, WhileTheEditorIsOpenTheDialogsButtonsDoNothing) {
  openDialog();
  click(dialog().popup(), "ScriptAdd");
  // The click must neither store nor close: closing here would take the working copy away from
  // under the open editor.
  click(dialog().popup(), "ScriptOkay");
  EXPECT_NE(ScriptsDialog::existing(), nullptr);
  EXPECT_EQ(popups->focused, editor().nameField());
  // Asking for the editor again gives the open one.
  EXPECT_EQ(AddScript::open(&dialog(), nullptr), AddScript::existing());
}

}  // namespace
}  // namespace kestrane::test
