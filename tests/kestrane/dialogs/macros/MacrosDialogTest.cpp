// The macros dialog, its binding editor and the macro-set drop-down, on the default skin through
// the skin engine's clicks and the faked pop-up windows, down to the settings store and the keys
// of the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/automation/input/MacroSets.h"
#include "kestrane/dialogs/macros/AddMacro.h"
#include "kestrane/dialogs/macros/MacrosButton.h"
#include "kestrane/dialogs/macros/MacrosDialog.h"
#include "kestrane/dialogs/variables/VarDialog.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

namespace vk = platform::vk;
using Lines = std::vector<std::string>;
using Kind = FakePopupWindows::Kind;

// The dialogs and the set button are singletons reached through static functions, so the fixture
// starts each test with empty records and closes whatever the test left open. The helpers work on
// the one open dialog or editor, and a test checks two places: the dialog's own working copy in
// its list, and the settings store, which changes at Okay.
class MacrosDialogTest : public PopupFixture {
 protected:
  // Reading sent() and boxes() also empties them. Together with the cleared change record, this
  // means a test sees only the commands, message boxes and changes it caused itself.
  MacrosDialogTest() {
    sent();
    boxes();
    Settings::instance()->changes().clear();
  }
  // A dialog left open here would still be existing() in the next test. This body runs before
  // PopupFixture's own destructor, so the faked windows the dialogs live in are still there while
  // they close.
  ~MacrosDialogTest() override {
    MacrosDialog::closeDialog();
    VarDialog::closeDialog();
    MacrosButton::destroyInstance();
  }

  // EXPECT records a null but does not stop, and the dereference follows, so a test calls this
  // only while the dialog is open. The same holds for editor().
  MacrosDialog& dialog() {
    MacrosDialog* open = MacrosDialog::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  AddMacro& editor() {
    AddMacro* open = AddMacro::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  // Opens the editor with Add and captures the key.
  void addBinding(const platform::KeyStroke& key, const std::string& action) {
    // ASSERT returns from this helper alone, not from the test that called it, and it needs a
    // function returning void. That is why the result is checked afterwards through the list.
    click(dialog().popup(), "MacroAdd");
    ASSERT_NE(AddMacro::existing(), nullptr);
    popups->pressKey(editor().keyBox(), key);
    popups->type(editor().actionField(), action);
    click(editor().popup(), "AddMacroOkay");
  }
  // The whole section as text, so one comparison covers the names and bindings of all the sets.
  std::string settingsMarkup() { return Settings::instance()->findSection("macros")->getMarkup(); }
  // Looks in the settings store, not in the dialog's list. Null means that the set or the key is
  // missing. The pointer leads into the settings tree, so it is looked up afresh after each Okay
  // instead of being kept.
  const TeskDomNode* storedBinding(const std::string& set, const std::string& key) {
    const TeskDomNode* keys = Settings::instance()->findEntry("macros", set);
    return keys != nullptr ? keys->findChildByAttribute("key", key) : nullptr;
  }
  std::vector<std::string> verdict() {
    return {textOf(editor().popup(), "LabelLine1"), textOf(editor().popup(), "LabelLine2")};
  }
  // Clicks an object of the main window's form, where click() takes one of the pop-ups.
  void clickMain(const char* name) {
    skin::Object* object = skinHost->form().mainForm()->object()->findDescendant(name);
    ASSERT_NE(object, nullptr) << name;
    skinHost->engine().click(*object);
  }
};

TEST_F(MacrosDialogTest, AltCtrlMOpensTheDialogAndACapturedKeyIsSavedAndRunsOnItsKey) {
  // The flags are extended, Alt and Ctrl, in the order KeyStroke uses, which adds Shift at the
  // end.
  EXPECT_TRUE(press('M', false, true, true));
  ASSERT_NE(MacrosDialog::existing(), nullptr);
  EXPECT_FALSE(popups->mainEnabled);
  EXPECT_EQ(textOf(dialog().popup(), "Macro Set Label"), "Macro Set 0");
  EXPECT_EQ(popups->text(dialog().nameField()), "(default)");
  EXPECT_TRUE(dialog().popup().form()->findChild("ActiveChk", false)->isChecked());
  // Sorted by key: the first default lines.
  ASSERT_FALSE(dialog().list().lines().empty());
  EXPECT_EQ(dialog().list().lines().front().substr(0, 4), "Alt-");

  // Function keys count up from F1, so kF1 + 8 is F9, and the third flag is Ctrl. The action's \r
  // is typed as two characters, a backslash and an r.
  addBinding(platform::KeyStroke{vk::kF1 + 8, false, false, true, false}, "wave\\r");
  EXPECT_EQ(AddMacro::existing(), nullptr);
  ASSERT_TRUE(dialog().list().selectedLine());
  // A list line is the key's name, a tab and the action. The new binding is also selected, so the
  // user sees where sorting has put it.
  EXPECT_EQ(*dialog().list().selectedLine(), "Ctrl-F9\twave\\r");
  // Nothing reaches the settings before Okay.
  EXPECT_EQ(storedBinding("0", "Ctrl-F9"), nullptr);

  click(dialog().popup(), "MacroOkay");
  EXPECT_EQ(MacrosDialog::existing(), nullptr);
  EXPECT_TRUE(popups->mainEnabled);
  ASSERT_NE(storedBinding("0", "Ctrl-F9"), nullptr);
  EXPECT_EQ(storedBinding("0", "Ctrl-F9")->getAttribute("action"), "wave\\r");
  // Only the addition goes to the server copy.
  EXPECT_NE(Settings::instance()->changes().text().find("Ctrl-F9"), std::string::npos);
  // Alt-Ctrl-M opened this dialog and was not edited, so its absence shows that untouched bindings
  // are not recorded as changes.
  EXPECT_EQ(Settings::instance()->changes().text().find("Alt-Ctrl-M"), std::string::npos);
  // The command line uses the new binding as soon as Okay has stored it. The \r ends the command
  // and is not part of the text sent.
  EXPECT_TRUE(press(vk::kF1 + 8, false, false, true));
  EXPECT_EQ(sent(), Lines{"wave"});
}

TEST_F(MacrosDialogTest, TheCaptureBoxNamesKeysAndGivesItsVerdictAtOnce) {
  MacrosDialog::instance();
  click(dialog().popup(), "MacroAdd");
  // A modifier pressed alone is not yet a key to bind, so the box stays empty.
  const platform::KeyStroke shift{vk::kShift, false, false, false, true};
  popups->pressKey(editor().keyBox(), shift);
  EXPECT_EQ(popups->text(editor().keyBox()), "");
  // Flags left out of a row are false. The first line says "Key" for a plain key and "Key
  // combination" for one with modifiers; the second tells a reserved key from one that is already
  // bound. The extended flag separates keys that share a code: Return is "Enter" without it and
  // "Keypad Enter" with it, while Left is "Keypad 4" without it and "LEFT" with it.
  struct Case {
    platform::KeyStroke key;
    const char* name;
    const char* line1;
    const char* line2;
  } cases[] = {
      {{'A', false, false, false, true}, "Shift-A", "", ""},
      {{'A'}, "A", "Key not available.", "(reserved key)"},
      {{'0'}, "0", "Key not available.", "(reserved key)"},
      {{vk::kReturn}, "Enter", "Key not available.", "(reserved key)"},
      {{vk::kReturn, true}, "Keypad Enter", "Key not available.", "(already has macro assigned)"},
      {{vk::kCapsLock, false, true, true, true},
       "Alt-Ctrl-Shift-Caps Lock",
       "Key combination not available.",
       "(reserved key combonation)"},
      {{vk::kTab, false, false, false, true},
       "Shift-Tab",
       "Key combination not available.",
       "(already has macro assigned)"},
      {{vk::kLeft}, "Keypad 4", "Key not available.", "(already has macro assigned)"},
      {{vk::kLeft, true}, "LEFT", "", ""},
      {{vk::kF1 + 8, false, false, true, false}, "Ctrl-F9", "", ""},
  };
  // One editor serves all the rows, so each verdict has to replace the last. The "LEFT" row,
  // coming after the refused "Keypad 4", shows that an accepted key empties both lines.
  for (const Case& c : cases) {
    popups->pressKey(editor().keyBox(), c.key);
    EXPECT_EQ(popups->text(editor().keyBox()), c.name);
    EXPECT_EQ(verdict(), (Lines{c.line1, c.line2})) << c.name;
  }
}

TEST_F(MacrosDialogTest, OkayRefusesWhatTheVerdictRefusedAndKeepsTheEditorOpen) {
  MacrosDialog::instance();
  click(dialog().popup(), "MacroAdd");
  // Three refusals in turn: no key captured yet, then the reserved plain Z, then Shift-Tab, which
  // the default set already binds.
  click(editor().popup(), "AddMacroOkay");
  popups->pressKey(editor().keyBox(), {'Z'});
  click(editor().popup(), "AddMacroOkay");
  popups->pressKey(editor().keyBox(), {vk::kTab, false, false, false, true});
  click(editor().popup(), "AddMacroOkay");
  // One box for each refused Okay, in the order of the clicks. Okay checks the key again and does
  // not rely on the user having read the verdict labels.
  EXPECT_EQ(boxes(), (Lines{"Unable to set macro: First set a key to use with the macro.",
                            "Unable to set macro: This key combination cannot have a macro assigned to it.",
                            "Unable to set macro: A macro is already assigned to this key combination."}));
  ASSERT_NE(AddMacro::existing(), nullptr);
  // While the editor is open the dialog's buttons do nothing.
  click(dialog().popup(), "MacroCancel");
  ASSERT_NE(MacrosDialog::existing(), nullptr);
  // An accepted key clears the verdict, and Enter in the action box is Okay.
  popups->pressKey(editor().keyBox(), {vk::kF1 + 1, false, true, false, false});
  EXPECT_EQ(verdict(), (Lines{"", ""}));
  // Only the key is checked, so an empty action is accepted and the list line ends right after its
  // tab.
  popups->type(editor().actionField(), "");
  EXPECT_TRUE(popups->fieldKey(editor().actionField(), FieldKey::Enter));
  EXPECT_EQ(AddMacro::existing(), nullptr);
  EXPECT_EQ(dialog().list().selectedLine(), std::optional<std::string>("Alt-F2\t"));
}

TEST_F(MacrosDialogTest, EditingABindingKeepsItsKeyOrMovesItToTheNewOne) {
  MacrosDialog::instance();
  // The tab in the search text makes the match stop at the end of the key's name, so a longer name
  // with the same beginning is not taken.
  dialog().list().selectFirstStartingWith("Shift-Tab\t");
  ASSERT_TRUE(dialog().list().selectedLine());
  popups->clickRow(dialog().list().window(), dialog().list().selection() - dialog().list().topLine(), true);
  ASSERT_NE(AddMacro::existing(), nullptr);
  EXPECT_TRUE(editor().editing());
  // Its own key again is no conflict.
  popups->pressKey(editor().keyBox(), {vk::kTab, false, false, false, true});
  EXPECT_EQ(verdict(), (Lines{"", ""}));
  // The action contains the key's own name, which must stay plain text and not disturb the split
  // between key and action.
  popups->type(editor().actionField(), "Shift-Tab twice");
  click(editor().popup(), "AddMacroOkay");
  EXPECT_EQ(dialog().list().selectedLine(), std::optional<std::string>("Shift-Tab\tShift-Tab twice"));
  click(dialog().popup(), "MacroOkay");
  EXPECT_EQ(storedBinding("0", "Shift-Tab")->getAttribute("action"), "Shift-Tab twice");
}

TEST_F(MacrosDialogTest, CancelAndTheWindowsCloseLeaveTheSettingsAsTheyWere) {
  const std::string before = settingsMarkup();
  // Both ways of closing run against the same saved text, so anything the first pass left behind
  // would also fail the second.
  for (bool byWindowManager : {false, true}) {
    MacrosDialog::instance();
    addBinding({vk::kF1 + 8, false, false, true, false}, "wave");
    popups->type(dialog().nameField(), "Renamed");
    // Picks one of the default bindings, so that an added binding, a new name and a deletion are
    // all pending when the dialog closes.
    dialog().list().selectFirstStartingWith("Alt-");
    click(dialog().popup(), "MacroDelete");
    if (byWindowManager)
      popups->closeByWindowManager(dialog().popup().window());
    else
      click(dialog().popup(), "MacroCancel");
    EXPECT_EQ(MacrosDialog::existing(), nullptr);
    EXPECT_TRUE(popups->mainEnabled);
    EXPECT_EQ(settingsMarkup(), before);
    // The record for the server must stay empty too: unchanged settings alone would not show that
    // nothing was queued.
    EXPECT_TRUE(Settings::instance()->changes().empty());
  }
}

TEST_F(MacrosDialogTest, DeleteAndEditWithoutASelectionSaySo) {
  MacrosDialog::instance();
  // A newly opened dialog has no selected line, so each button ends in its message box and the
  // editor does not open.
  click(dialog().popup(), "MacroDelete");
  click(dialog().popup(), "MacroEdit");
  EXPECT_EQ(boxes(), (Lines{"Nothing selected: Select one of the items in the list box first.",
                            "Nothing selected: Select one of the items in the list box first."}));
  EXPECT_EQ(AddMacro::existing(), nullptr);
}

TEST_F(MacrosDialogTest, SortingByActionOrdersEqualActionsByKeyAndTheArrowsFollow) {
  MacrosDialog::instance();
  // With no answer queued the menu counts as dismissed, so this first click only lets the test
  // look at the ten sets.
  click(dialog().popup(), "DropDownArrow");
  EXPECT_EQ(skinWindows.lastMenu.items.size(), 10u);
  EXPECT_EQ(skinWindows.lastMenu.items[3].text, "3 - Macro set 3");
  // The answer is queued before the click because the menu is shown and answered inside it.
  // Answers are item ids, one above the set's number, so 4 picks set 3.
  skinWindows.menuAnswers.push_back(4);
  click(dialog().popup(), "DropDownArrow");
  EXPECT_EQ(dialog().shownSet(), 3);
  EXPECT_EQ(textOf(dialog().popup(), "Macro Set Label"), "Macro Set 3");
  // Showing a set does not make it the active one; set 0 still is.
  EXPECT_FALSE(dialog().popup().form()->findChild("ActiveChk", false)->isChecked());
  // addMacro takes the action first and the key second, the reverse of a list line.
  dialog().addMacro("same", "F2");
  dialog().addMacro("same", "F1");
  dialog().addMacro("alpha", "F3");
  click(dialog().popup(), "MacroContent");
  // "alpha" comes before "same", and the two equal actions fall back to their keys, F1 before F2.
  EXPECT_EQ(dialog().list().lines(), (Lines{"F3\talpha", "F1\tsame", "F2\tsame"}));
  EXPECT_EQ(textOf(dialog().popup(), "ContentArrow"), "5");
  EXPECT_EQ(textOf(dialog().popup(), "ShortcutArrow"), "");
  // A second click on the same heading reverses the whole order, ties included, so F2 now comes
  // before F1. The arrow label holds "5" for ascending and "6" for descending.
  click(dialog().popup(), "MacroContent");
  EXPECT_EQ(dialog().list().lines(), (Lines{"F2\tsame", "F1\tsame", "F3\talpha"}));
  EXPECT_EQ(textOf(dialog().popup(), "ContentArrow"), "6");
  // Changing to the other column starts ascending again, whatever the direction of the last one.
  click(dialog().popup(), "MacroShortcut");
  EXPECT_EQ(dialog().list().lines(), (Lines{"F1\tsame", "F2\tsame", "F3\talpha"}));
  EXPECT_EQ(textOf(dialog().popup(), "ShortcutArrow"), "5");
}

TEST_F(MacrosDialogTest, CheckingActiveOnAnotherSetMakesItActiveAtOkay) {
  MacrosDialog::instance();
  dialog().showSet(3);
  pressOn(dialog().popup(), "ActiveChk");
  // The choice is held in the dialog at first; the current macro set changes at Okay.
  EXPECT_EQ(dialog().activeSet(), 3);
  SkinElement* active = dialog().popup().form()->findChild("ActiveChk", false);
  EXPECT_TRUE(active->isChecked());
  // The active set's box cannot be unchecked.
  pressOn(dialog().popup(), "ActiveChk");
  // One set must always be active, so the way to turn this one off is to check the box of another.
  EXPECT_TRUE(active->isChecked());
  click(dialog().popup(), "MacroOkay");
  EXPECT_EQ(getCurrentMacroSet(), "3");
  EXPECT_NE(std::find(streams->shown.begin(), streams->shown.end(), "[smain] [Using macro set 3 - Macro set 3]"),
            streams->shown.end());
  EXPECT_EQ(skinHost->form().findElement("MacroSetSelection", false)->getText(), "Macro set 3");
}

TEST_F(MacrosDialogTest, AResetCommitsTheWholeDefaultSectionAndKeepsTheActiveSet) {
  // A custom name stored before the dialog opens gives the reset something to undo besides the
  // binding added below.
  Settings::instance()->findEntry("macros", "0")->setAttribute("name", "Mine");
  MacrosDialog::instance();
  addBinding({vk::kF1 + 8, false, false, true, false}, "wave");
  dialog().showSet(2);
  pressOn(dialog().popup(), "ActiveChk");
  // The answer is set before the click because the question is asked inside it. No leaves
  // everything alone, and the next click asks again.
  services.boxes->answerNext(platform::BoxAnswer::No);
  click(dialog().popup(), "MacroReset");
  EXPECT_EQ(dialog().shownSet(), 2);
  services.boxes->answerNext(platform::BoxAnswer::Yes);
  click(dialog().popup(), "MacroReset");
  dialog().showSet(0);
  EXPECT_EQ(popups->text(dialog().nameField()), "(default)");
  EXPECT_EQ(std::count_if(dialog().list().lines().begin(), dialog().list().lines().end(),
                          [](const std::string& l) { return l.rfind("Ctrl-F9", 0) == 0; }),
            0);
  click(dialog().popup(), "MacroOkay");
  EXPECT_EQ(storedBinding("0", "Ctrl-F9"), nullptr);
  EXPECT_EQ(Settings::instance()->findEntry("macros", "0")->getAttribute("name"), "(default)");
  // The server copy gets the whole section, not the records made before the reset.
  const std::string& records = Settings::instance()->changes().text();
  EXPECT_EQ(records.find("Ctrl-F9"), std::string::npos);
  // No step here touches set 9, so its name can be in the record only if the whole section was
  // written.
  EXPECT_NE(records.find("Macro set 9"), std::string::npos);
  // Set 2 was checked before the reset, which restores names and bindings but not the choice of
  // the active set.
  EXPECT_EQ(getCurrentMacroSet(), "2");
}

TEST_F(MacrosDialogTest, OkayWithoutChangesReplacesNothingButRefreshesTheLabel) {
  // The button exists before the rename, so the new name in setNames() at the end must come from a
  // refresh at Okay.
  MacrosButton::instance();
  Settings::instance()->findEntry("macros", "0")->setAttribute("name", "Renamed zero");
  MacrosDialog::instance();
  click(dialog().popup(), "MacroOkay");
  // No "set": the label stays "(default)", and nothing is announced.
  EXPECT_EQ(skinHost->form().findElement("MacroSetSelection", false)->getText(), "(default)");
  EXPECT_EQ(std::count_if(streams->shown.begin(), streams->shown.end(),
                          [](const std::string& l) { return l.find("Using macro set") != std::string::npos; }),
            0);
  EXPECT_EQ(MacrosButton::existing()->setNames()[0], "Renamed zero");
}

TEST_F(MacrosDialogTest, TheDropDownMenuSwitchesSetsAndTheLabelFollows) {
  ASSERT_NE(MacrosButton::instance(), nullptr);
  // The menu shows at most sixteen characters of a name: "A name well past" is exactly sixteen,
  // and three dots follow it.
  Settings::instance()->findEntry("macros", "5")->setAttribute("name", "A name well past sixteen");
  skinWindows.menuAnswers.push_back(4);
  clickMain("MacrosDropDownBox");
  const skin::Menu& menu = skinWindows.lastMenu;
  // Ten sets, a separator and the edit item.
  ASSERT_EQ(menu.items.size(), 12u);
  EXPECT_EQ(menu.items[0].text, "0 - (default)");
  EXPECT_EQ(menu.items[5].text, "5 - A name well past...");
  EXPECT_EQ(menu.items[9].text, "9 - Macro set 9");
  EXPECT_TRUE(menu.items[10].separator);
  EXPECT_EQ(menu.items[11].text, "Edit Macros...");
  EXPECT_EQ(menu.items[11].id, 13);
  // Choosing from this menu takes effect at once, with no Okay.
  EXPECT_EQ(getCurrentMacroSet(), "3");
  EXPECT_EQ(skinHost->form().findElement("MacroSetSelection", false)->getText(), "Macro set 3");
  EXPECT_FALSE(MacrosButton::existing()->menuOpen());
  // The set already active: nothing is announced again.
  streams->shown.clear();
  skinWindows.menuAnswers.push_back(4);
  clickMain("MacrosDropDownBox");
  EXPECT_TRUE(streams->shown.empty());
  // Dismissed: nothing changes, and the next click shows the menu again.
  const int shown = skinWindows.menusShown;
  clickMain("MacrosDropDownBox");
  clickMain("MacrosDropDownBox");
  EXPECT_EQ(skinWindows.menusShown, shown + 2);
  EXPECT_EQ(getCurrentMacroSet(), "3");
  skinWindows.menuAnswers.push_back(MacrosButton::kEditMacrosItem);
  clickMain("MacrosDropDownBox");
  EXPECT_NE(MacrosDialog::existing(), nullptr);
  // The dialog opens on the active set, which the menu made 3.
  EXPECT_EQ(dialog().shownSet(), 3);
}

TEST_F(MacrosDialogTest, TheVariablesButtonOpensTheVariablesDialogOnce) {
  MacrosDialog::instance();
  click(dialog().popup(), "MacroVariables");
  click(dialog().popup(), "MacroVariables");
  ASSERT_NE(VarDialog::existing(), nullptr);
  int shown = 0;
  // Counts the pop-ups by title, since existing() alone could not show that the second click
  // opened another window.
  for (const auto& [id, w] : popups->windows) shown += w.kind == Kind::Popup && w.title == "Variables";
  EXPECT_EQ(shown, 1);
}

// The 58 are 26 letters, 10 digits, 6 single names, and 2 lock keys with 8 modifier prefixes each:
// 26 + 10 + 6 + 16.
TEST(ReservedMacroKeys, TheFiftyEightNamesAreReservedAndNothingElse) {
  int reserved = 0;
  std::vector<std::string> names;
  for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (const char* name : {"Enter", "Back Space", "Alt-F4", "Alt-Tab", "Left Windows", "Application"})
    names.emplace_back(name);
  for (const char* lock : {"Caps Lock", "Num Lock"}) {
    for (const char* prefix :
         {"", "Alt-", "Ctrl-", "Shift-", "Alt-Ctrl-", "Alt-Shift-", "Ctrl-Shift-", "Alt-Ctrl-Shift-"})
      names.push_back(std::string(prefix) + lock);
  }
  for (const std::string& name : names) reserved += isReservedMacroKey(name);
  EXPECT_EQ(reserved, 58);
  // Names are compared whole and by case, so "a" and "AB" are free. "Shift-Alt-Caps Lock" is free
  // because the capture box writes the modifiers as Alt, Ctrl, Shift.
  for (const char* free : {"Shift-A", "a", "Ctrl-Enter", "Keypad Enter", "Tab", "Shift-Alt-Caps Lock", "Right Windows",
                           "F4", "Ctrl-F4", "AB"})
    EXPECT_FALSE(isReservedMacroKey(free)) << free;
}

}  // namespace
}  // namespace kestrane::test
