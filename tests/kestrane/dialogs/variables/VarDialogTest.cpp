// The variables dialog and its editor on the default skin through the skin engine's clicks and
// the faked pop-up windows, down to the settings store and the command line's substitution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/dialogs/variables/AddVar.h"
#include "kestrane/dialogs/variables/VarDialog.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class VarDialogTest : public PopupFixture {
 protected:
  VarDialogTest() {
    // Both calls hand over what has gathered and empty it, so lines and boxes from the base
    // fixture's set-up don't turn up in a test's exact comparisons.
    sent();
    boxes();
    Settings::instance()->changes().clear();
  }
  // A test may leave the dialog open. This body runs before the base fixture's members are
  // destroyed, so the dialog goes while the faked pop-up windows still exist.
  ~VarDialogTest() override { VarDialog::closeDialog(); }

  // Needs an open dialog: EXPECT_NE records a failure but goes on, as ASSERT_NE can't be used in a
  // function that returns a value.
  VarDialog& dialog() {
    VarDialog* open = VarDialog::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  AddVar& editor() {
    AddVar* open = AddVar::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  // Add, the two boxes typed, then Okay.
  void create(const std::string& name, const std::string& value) {
    // A refused name leaves the editor open with the value still in it, so a test can go on typing
    // there. A failed ASSERT_NE ends only this helper, not the calling test.
    click(dialog().popup(), "VarAdd");
    ASSERT_NE(AddVar::existing(), nullptr);
    popups->type(editor().valueField(), value);
    popups->type(editor().nameField(), name);
    click(editor().popup(), "VarOkay");
  }
  // "(none)" stands for a missing section as well as a missing variable, which keeps both apart
  // from a variable stored with an empty value.
  std::string storedValue(const std::string& name) {
    const TeskDomNode* vars = Settings::instance()->findSection("vars");
    const TeskDomNode* v = vars != nullptr ? vars->findChildByAttribute("name", name) : nullptr;
    return v != nullptr ? v->getAttribute("value") : "(none)";
  }
};

TEST_F(VarDialogTest, AltVOpensItAndAVariableAddedThereExpandsOnTheCommandLine) {
  EXPECT_TRUE(press('V', false, true));
  ASSERT_NE(VarDialog::existing(), nullptr);
  create("my var", "the north gate");
  EXPECT_EQ(AddVar::existing(), nullptr);
  EXPECT_EQ(dialog().list().lines(), Lines{"my_var\tthe north gate"});
  // The editor's Okay changes only the dialog's list; the store gets the variable with the
  // dialog's own Okay below.
  EXPECT_EQ(storedValue("my_var"), "(none)");
  click(dialog().popup(), "VarOkay");
  EXPECT_EQ(VarDialog::existing(), nullptr);
  EXPECT_EQ(storedValue("my_var"), "the north gate");
  enterLine("go %my_var%");
  EXPECT_EQ(sent(), Lines{"go the north gate"});
}

TEST_F(VarDialogTest, NamesAreCleanedAndATakenNameIsRefused) {
  VarDialog::open();
  // The refused editor keeps "x", and that value ends up beside the corrected name in the last
  // check.
  create("", "x");
  EXPECT_EQ(boxes(), Lines{"Unable to set variable: Please enter a variable name."});
  // A blank becomes "_" quietly; a "%" is dropped with the bell.
  popups->type(editor().nameField(), "my var");
  EXPECT_EQ(popups->text(editor().nameField()), "my_var");
  EXPECT_EQ(services.sounds->events, Lines{});
  popups->type(editor().nameField(), "my_var%");
  EXPECT_EQ(popups->text(editor().nameField()), "my_var");
  EXPECT_EQ(services.sounds->events, Lines{"bell"});
  click(editor().popup(), "VarOkay");
  // The name is first cleaned to "my_var" and then found taken. "again" therefore never reaches
  // the list, and Escape drops it.
  create("my var", "again");
  EXPECT_EQ(boxes(), Lines{"Unable to set variable: The variable name you've entered is already in use. Please "
                           "enter another."});
  ASSERT_NE(AddVar::existing(), nullptr);
  // While the editor is open the dialog's buttons do nothing; Escape closes the editor.
  click(dialog().popup(), "VarCancel");
  ASSERT_NE(VarDialog::existing(), nullptr);
  EXPECT_TRUE(popups->fieldKey(editor().valueField(), FieldKey::Escape));
  EXPECT_EQ(AddVar::existing(), nullptr);
  EXPECT_EQ(dialog().list().lines(), Lines{"my_var\tx"});
}

TEST_F(VarDialogTest, EditingKeepsOneLineAndRenamingMovesIt) {
  VarDialog::open();
  create("a", "1");
  create("b", "2");
  dialog().list().select(0);
  click(dialog().popup(), "VarEdit");
  ASSERT_NE(AddVar::existing(), nullptr);
  EXPECT_EQ(popups->text(editor().nameField()), "a");
  EXPECT_EQ(popups->text(editor().valueField()), "1");
  // Only the value changes here: the entry's own name "a" doesn't count as taken, and Enter in a
  // box acts as Okay.
  popups->type(editor().valueField(), "one");
  EXPECT_TRUE(popups->fieldKey(editor().nameField(), FieldKey::Enter));
  EXPECT_EQ(dialog().list().lines(), (Lines{"a\tone", "b\t2"}));
  // Renamed onto a taken name: refused.
  dialog().list().select(0);
  click(dialog().popup(), "VarEdit");
  popups->type(editor().nameField(), "b");
  click(editor().popup(), "VarOkay");
  EXPECT_EQ(boxes().size(), 1u);
  // The refusal left the editor open on the same entry, so a better name can be typed without
  // pressing Edit again.
  popups->type(editor().nameField(), "c");
  click(editor().popup(), "VarOkay");
  // The line for "a" is gone, its value "one" went along to "c", and the new name is sorted in
  // behind "b".
  EXPECT_EQ(dialog().list().lines(), (Lines{"b\t2", "c\tone"}));
  click(dialog().popup(), "VarOkay");
  EXPECT_EQ(storedValue("a"), "(none)");
  EXPECT_EQ(storedValue("c"), "one");
}

TEST_F(VarDialogTest, DeleteNeedsASelectionAndSortingByValueBreaksTiesByName) {
  VarDialog::open();
  click(dialog().popup(), "VarDelete");
  EXPECT_EQ(boxes(), Lines{"Nothing selected: Select one of the items in the list box first."});
  create("z", "same");
  create("y", "same");
  create("x", "alpha");
  click(dialog().popup(), "VarValues");
  // The first click sorts upwards by value: "alpha" comes before "same", and the two equal values
  // are ordered by name, y before z.
  EXPECT_EQ(dialog().list().lines(), (Lines{"x\talpha", "y\tsame", "z\tsame"}));
  EXPECT_EQ(textOf(dialog().popup(), "ValuesArrow"), "5");
  EXPECT_EQ(textOf(dialog().popup(), "NamesArrow"), "");
  click(dialog().popup(), "VarValues");
  // The second click turns the whole order round, ties included, so z now stands before y.
  EXPECT_EQ(dialog().list().lines(), (Lines{"z\tsame", "y\tsame", "x\talpha"}));
  EXPECT_EQ(textOf(dialog().popup(), "ValuesArrow"), "6");
  // Rows count from 0, so row 1 is y in the reversed list.
  popups->clickRow(dialog().list().window(), 1);
  click(dialog().popup(), "VarDelete");
  EXPECT_EQ(dialog().list().lines(), (Lines{"z\tsame", "x\talpha"}));
  EXPECT_FALSE(dialog().hasVariable("y"));
}

TEST_F(VarDialogTest, TheHelpButtonSaysThatItsPageIsComingSoon) {
  VarDialog::open();
  click(dialog().popup(), "VarVariables");
  EXPECT_EQ(boxes(), Lines{"Coming soon!: This feature is currently not implemented."});
  EXPECT_NE(VarDialog::existing(), nullptr);
}

TEST_F(VarDialogTest, CancelLeavesTheSettingsAsTheyWere) {
  VarDialog::open();
  create("kept", "1");
  click(dialog().popup(), "VarOkay");
  // Drops the records made by saving "kept", so that the check for emptiness at the end sees only
  // what the cancelled dialog did.
  Settings::instance()->changes().clear();
  const std::string before = Settings::instance()->findSection("vars")->getMarkup();
  VarDialog::open();
  create("gone", "2");
  // The tab ends the name in a list line, so the prefix can't match a longer name that merely
  // begins with "kept".
  dialog().list().selectFirstStartingWith("kept\t");
  click(dialog().popup(), "VarDelete");
  click(dialog().popup(), "VarCancel");
  EXPECT_EQ(VarDialog::existing(), nullptr);
  EXPECT_EQ(Settings::instance()->findSection("vars")->getMarkup(), before);
  EXPECT_TRUE(Settings::instance()->changes().empty());
}

TEST_F(VarDialogTest, AResetCommitsAsAWholeSectionReplace) {
  VarDialog::open();
  create("old", "1");
  click(dialog().popup(), "VarOkay");
  Settings::instance()->changes().clear();
  VarDialog::open();
  create("fresh", "2");
  // The answer has to be waiting before the click, because the warning box is shown and answered
  // while the click is handled.
  services.boxes->answerNext(platform::BoxAnswer::Yes);
  click(dialog().popup(), "VarReset");
  EXPECT_EQ(boxes(), Lines{"Reset/Erase All: WARNING!\nAll of these custom settings will be erased!"});
  EXPECT_TRUE(dialog().list().lines().empty());
  click(dialog().popup(), "VarOkay");
  EXPECT_EQ(storedValue("old"), "(none)");
  // The server copy loses "old" too: the section goes whole, not as the records made before the reset.
  const std::string& records = Settings::instance()->changes().text();
  EXPECT_EQ(records.find("fresh"), std::string::npos);
  EXPECT_NE(records.find("vars"), std::string::npos);
  EXPECT_EQ(records.find("old"), std::string::npos);
}

}  // namespace
}  // namespace kestrane::test
