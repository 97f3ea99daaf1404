// The highlights dialog, its item editor and its colour pickers, on the default skin through the
// skin engine's clicks and the faked pop-up windows, down to the settings store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/Palette.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/highlights/AddEditHighlight.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/platform/FileDialogService.h"
#include "kestrane/skin/ScrollBarLayout.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"
#include "support/kestrane/platform/ScriptedFileDialogs.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// One section for each tab. sections() reads them in this order, so two snapshots can be compared
// as whole vectors.
const char* const kSections[] = {"presets", "strings", "names", "ignores"};

// Edits go through three stages, and the helpers reach each: rows() and checked() read what the
// skin shows, item() reads the tab's working list, and section() reads the stored settings, which
// are expected to change on Okay. The settings' changes() holds the records that go with a save.
class HighlightsDialogTest : public PopupFixture {
 protected:
  HighlightsDialogTest() {
    // boxes() hands over the messages shown so far and empties the list, so this drops any left
    // from setting up. Clearing the change records likewise makes later checks speak only of the
    // test's own edits.
    boxes();
    Settings::instance()->changes().clear();
    // The files member is declared further down but has its initialiser run before this body, so
    // it is ready to install here.
    platform::Services::instance().install(std::shared_ptr<platform::FileDialogService>(files));
  }
  ~HighlightsDialogTest() override { HighlightsDialog::closeDialog(); }

  HighlightsDialog& dialog() {
    HighlightsDialog* open = HighlightsDialog::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  AddEditHighlight& editor() {
    AddEditHighlight* open = AddEditHighlight::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  const SkinnedPopup& popup() { return dialog().popup(); }
  // Opens the dialog on a tab ("Preset", "Custom", "Names", "Ignore").
  void openOn(const std::string& tab) {
    // instance() makes the dialog if none is open, while existing() only finds one, so this serves
    // both a first opening and a reopening after Okay. A failed assert leaves this helper only;
    // the calling test goes on.
    ASSERT_NE(HighlightsDialog::instance(), nullptr);
    click(popup(), (tab + "TabButton").c_str());
  }
  // Add, the text typed, and Okay.
  void add(const std::string& tab, const std::string& text) {
    // The new item is left selected, which tests that pick a colour or type a sound straight
    // afterwards rely on.
    click(popup(), (tab + "Add").c_str());
    ASSERT_NE(AddEditHighlight::existing(), nullptr);
    // type() replaces what the field holds rather than adding to it.
    popups->type(editor().field(), text);
    click(editor().popup(), "AddEditHighlightOkay");
  }
  // A mouse press and release on a cell of the named part of the dialog (the pickers share names).
  void pressIn(const char* part, const char* name, int button = 1) {
    // Finds the part first and the cell within it, since a search from the top for a name such as
    // "pal-5" could end in another tab's picker.
    skin::Object* scope = popup().form()->object()->findDescendant(part);
    ASSERT_NE(scope, nullptr) << part;
    skin::Object* object = scope->findDescendant(name);
    ASSERT_NE(object, nullptr) << name;
    const skin::Rect r = object->windowRect();
    skinHost->engine().mouseDown(popup().window(), button, {r.x + 2, r.y + 2});
    skinHost->engine().mouseUp(popup().window(), button, {r.x + 2, r.y + 2});
  }
  void doubleClickOn(const char* name) {
    skin::Object* object = popup().form()->object()->findDescendant(name);
    ASSERT_NE(object, nullptr) << name;
    const skin::Rect r = object->windowRect();
    const skin::Point p{r.x + r.width / 2, r.y + r.height / 2};
    // The second press arrives as doubleClick instead of mouseDown, so the row has already taken a
    // plain click, and with it the selection, by the time the double click is handled.
    skinHost->engine().mouseDown(popup().window(), 1, p);
    skinHost->engine().mouseUp(popup().window(), 1, p);
    skinHost->engine().doubleClick(popup().window(), 1, p);
    skinHost->engine().mouseUp(popup().window(), 1, p);
  }
  bool checked(const char* name) { return popup().form()->findChild(name, false)->isChecked(); }
  std::string section(const char* name) { return Settings::instance()->findSection(name)->getMarkup(); }
  std::vector<std::string> sections() {
    std::vector<std::string> out;
    for (const char* name : kSections) out.push_back(section(name));
    return out;
  }
  // The texts of the current tab's eight rows.
  Lines rows(const std::string& tab) {
    Lines out;
    // Slots are numbered from 1, so element 0 of the result is Slot1. Rows past the end of the
    // list give "", and the result has kRows elements however short the list is.
    for (int k = 1; k <= HighlightsDialog::kRows; ++k)
      out.push_back(textOf(popup(), (tab + "Slot" + std::to_string(k) + "Lbl").c_str()));
    return out;
  }
  // The settings palette's colour of an entry, as the rows show it.
  static std::string entryColor(int index) {
    const TeskDomNode* entry = Settings::instance()->findEntry("palette", std::to_string(index));
    // A missing palette entry gives a text no row shows, so the comparison fails instead of
    // matching a blank cell.
    return entry != nullptr ? entry->getAttribute("color") : "(none)";
  }
  // Positions count from 1 in the order the rows are shown, which after a sort differs from the
  // order in the working copy. Position 0 gives null.
  const TeskDomNode* item(int tab, int position) { return listItemAt(dialog().tab(tab).items, position); }

  std::shared_ptr<platform::ScriptedFileDialogs> files = std::make_shared<platform::ScriptedFileDialogs>();
};

TEST_F(HighlightsDialogTest, AltCtrlHOpensItOnThePresetTabWithTheMainWindowHeld) {
  EXPECT_TRUE(press('H', false, true, true));
  ASSERT_NE(HighlightsDialog::existing(), nullptr);
  EXPECT_EQ(popups->find(popup().window())->title, "Text Highlights");
  // The main window is disabled for as long as the dialog is open, and closing has to enable it
  // again, as checked at the end.
  EXPECT_FALSE(popups->mainEnabled);
  EXPECT_EQ(dialog().currentTab(), kPresetTab);
  EXPECT_TRUE(checked("PresetTabButton"));
  EXPECT_EQ(textOf(popup(), "PresetCaption"), "Room Name:");
  EXPECT_EQ(textOf(popup(), "PresetDescription"), "The name of the room you are currently in.");
  EXPECT_EQ(HighlightsDialog::instance(), &dialog());  // one at a time

  click(popup(), "NamesTabButton");
  EXPECT_EQ(dialog().currentTab(), kNamesTab);
  EXPECT_TRUE(popup().form()->findChild("NamesTab", false)->visible());
  EXPECT_FALSE(popup().form()->findChild("PresetTab", false)->visible());
  // The sound field is a window of its own among the faked ones, so its showing is checked apart
  // from the tab's: it must go when the tab changes to Names and come back with Custom.
  EXPECT_FALSE(popups->find(dialog().soundField())->shown);
  click(popup(), "CustomTabButton");
  EXPECT_TRUE(popups->find(dialog().soundField())->shown);

  click(popup(), "close");
  EXPECT_EQ(HighlightsDialog::existing(), nullptr);
  EXPECT_TRUE(popups->mainEnabled);
}

TEST_F(HighlightsDialogTest, AnAddedItemReachesTheSettingsOnlyOnOkayWithItsOwnRecord) {
  openOn("Custom");
  add("Custom", "Bob");
  EXPECT_EQ(AddEditHighlight::existing(), nullptr);
  EXPECT_EQ(rows("Custom")[0], "Bob");
  EXPECT_EQ(dialog().tab(kCustomTab).selected, 1);
  // A new item starts with palette colour 0 and an empty background. An ignored text, further
  // down, gets neither attribute.
  EXPECT_EQ(item(kCustomTab, 1)->getMarkup(), R"(<h text="Bob" color="@0" bgcolor=""/>)");
  // Okay in the editor only reaches the dialog's working copy; the stored section is still empty
  // and nothing has been recorded.
  EXPECT_EQ(section("strings"), "<strings></strings>");
  EXPECT_TRUE(Settings::instance()->changes().empty());

  // Okay on another tab saves every tab.
  click(popup(), "NamesTabButton");
  add("Names", "Ann");
  click(popup(), "IgnoreTabButton");
  add("Ignore", "spam");
  EXPECT_EQ(item(kIgnoreTab, 1)->getMarkup(), R"(<h text="spam"/>)");
  click(popup(), "PresetTabButton");
  click(popup(), "PresetOkay");
  EXPECT_EQ(HighlightsDialog::existing(), nullptr);
  EXPECT_EQ(section("strings"), R"(<strings><h text="Bob" color="@0" bgcolor=""/></strings>)");
  EXPECT_EQ(section("names"), R"(<names><h text="Ann" color="@0" bgcolor=""/></names>)");
  // The disable attribute is written as "n" even though its box was not touched.
  EXPECT_EQ(section("ignores"), R"(<ignores disable="n"><h text="spam"/></ignores>)");
  const std::string records = Settings::instance()->changes().text();
  // The new item is recorded by itself inside its section's tags, instead of the whole section
  // being sent as a replacement, which is what a reset does.
  EXPECT_NE(records.find(R"(<strings><<a><h text="Bob" color="@0" bgcolor=""/></<a></strings>)"), std::string::npos)
      << records;
}

TEST_F(HighlightsDialogTest, CancelAfterEveryKindOfEditLeavesAllFourSectionsAndTheServerCopyAlone) {
  // A stored item gives the edits below something real to spoil; with empty sections, a deletion
  // or reset that leaked through would go unnoticed.
  Settings::instance()
      ->findSection("strings")
      ->appendChild(TeskDomNode::createElement("h"))
      ->setAttribute("text", "old");
  const std::vector<std::string> before = sections();
  // Each round makes a new dialog from the stored settings, so each way of leaving is tried after
  // the same edits.
  for (const char* cancel : {"PresetCancel", "CustomCancel", "close"}) {
    openOn("Custom");
    add("Custom", "new");
    // Added items go to the end, so slot 1 holds the stored "old". The check box, the colour and
    // Delete therefore work on the copy of an item that is in the settings.
    click(popup(), "CustomSlot1ClickCatcher");
    click(popup(), "CustomIgnoreCaseChk");
    pressIn("CustomTab", "pal-5");
    click(popup(), "CustomDelete");
    click(popup(), "PresetTabButton");
    pressIn("PresetTab", "pal-7");
    click(popup(), "IgnoreTabButton");
    click(popup(), "IgnoreDisableIgnoresChk");
    click(popup(), "CustomTabButton");
    // Reset asks first, and a box with no scripted answer is answered Yes, so the list really is
    // emptied before the cancel.
    click(popup(), "CustomReset");
    click(popup(), cancel);
    EXPECT_EQ(HighlightsDialog::existing(), nullptr) << cancel;
    EXPECT_EQ(sections(), before) << cancel;
    EXPECT_TRUE(Settings::instance()->changes().empty()) << cancel;
  }
}

TEST_F(HighlightsDialogTest, TheEditorTakesEnterAsOkayAndEscapeAsCancelAndEditsTheItemItWasOpenedOn) {
  openOn("Names");
  click(popup(), "NamesAdd");
  EXPECT_EQ(popups->find(editor().popup().window())->title, "Add Highlight Text");
  // The dialog ignores its own clicks while the editor is open.
  click(popup(), "NamesAdd");
  click(popup(), "close");
  // The click on the close button must have done nothing, or the window used on the lines below
  // would be gone.
  ASSERT_NE(HighlightsDialog::existing(), nullptr);
  // Focused meanwhile, the dialog hands the keyboard to the editor.
  popups->focused = 0;
  // The focus was cleared just before, so finding it on the editor's field proves that this event
  // moved it there.
  popups->find(popup().window())->events->onPopupFocused(popup().window());
  EXPECT_EQ(popups->focused, editor().field());
  popups->type(editor().field(), "Ann");
  EXPECT_TRUE(popups->fieldKey(editor().field(), FieldKey::Enter));
  EXPECT_EQ(AddEditHighlight::existing(), nullptr);
  add("Names", "Bea");
  EXPECT_EQ(rows("Names")[1], "Bea");

  // A double click edits the row's own item, whatever was selected before.
  click(popup(), "NamesSlot2ClickCatcher");
  doubleClickOn("NamesSlot1ClickCatcher");
  ASSERT_NE(AddEditHighlight::existing(), nullptr);
  EXPECT_EQ(popups->find(editor().popup().window())->title, "Edit Highlight Text");
  EXPECT_EQ(popups->text(editor().field()), "Ann");
  popups->type(editor().field(), "Anna");
  EXPECT_TRUE(popups->fieldKey(editor().field(), FieldKey::Escape));
  // The name typed before Escape is thrown away, so the row still shows the old one.
  EXPECT_EQ(rows("Names")[0], "Ann");
  doubleClickOn("NamesSlot1ClickCatcher");
  popups->type(editor().field(), "Anna");
  click(editor().popup(), "AddEditHighlightOkay");
  // The extra parentheses keep the macro from taking the commas inside the braces as separators
  // between its arguments. Checking both rows also shows that the edit left the neighbour alone.
  EXPECT_EQ((Lines{rows("Names")[0], rows("Names")[1]}), (Lines{"Anna", "Bea"}));
  // A double click on an empty row opens nothing.
  doubleClickOn("NamesSlot5ClickCatcher");
  EXPECT_EQ(AddEditHighlight::existing(), nullptr);
}

TEST_F(HighlightsDialogTest, ClosingTheDialogWhileTheEditorIsOpenClosesTheEditorToo) {
  openOn("Custom");
  click(popup(), "CustomAdd");
  ASSERT_NE(AddEditHighlight::existing(), nullptr);
  // A close from the window manager goes through even with the editor open, unlike the dialog's
  // own close button, which is ignored then. It has to take the editor along and enable the main
  // window.
  popups->closeByWindowManager(popup().window());
  EXPECT_EQ(HighlightsDialog::existing(), nullptr);
  EXPECT_EQ(AddEditHighlight::existing(), nullptr);
  EXPECT_TRUE(popups->mainEnabled);
}

TEST_F(HighlightsDialogTest, CommandsThatNeedASelectedItemSayWhatIsMissingAndChangeNothing) {
  openOn("Custom");
  add("Custom", "Bob");
  click(popup(), "CustomSlot3ClickCatcher");  // an empty row: nothing selected
  // Bob was selected on being added, so the click on an empty row has to clear the selection and
  // not just leave it.
  EXPECT_EQ(dialog().tab(kCustomTab).selected, 0);
  const std::string copy = item(kCustomTab, 1)->getMarkup();
  // Empties the list of messages so that the first command below is compared with its own box
  // only.
  boxes();
  struct Case {
    const char* click;
    const char* box;
  } cases[] = {
      {"CustomDelete", "Unable to delete: First select the item to delete from the list."},
      {"CustomEdit", "Unable to edit: First select the item to edit from the list."},
      {"CustomSelect", "Unable to select sound: First select the item you want associated with a sound."},
      {"CustomEntireLineChk", "Nothing selected: First add or select an item from the list."},
      {"CustomMatchPartialChk", "Nothing selected: First add or select an item from the list."},
      {"CustomIgnoreCaseChk", "Nothing selected: First add or select an item from the list."},
  };
  for (const Case& c : cases) {
    click(popup(), c.click);
    // Comparing the whole list requires exactly one message for a click, and reading it leaves the
    // list empty for the next command.
    EXPECT_EQ(boxes(), Lines{c.box}) << c.click;
    EXPECT_EQ(AddEditHighlight::existing(), nullptr) << c.click;
  }
  // A click on a check box is refused after the fact, so the box must be back to unticked and not
  // show a setting no item has.
  for (const char* box : {"CustomEntireLineChk", "CustomMatchPartialChk", "CustomIgnoreCaseChk"})
    EXPECT_FALSE(checked(box)) << box;
  // Typing a sound with nothing selected brings the message, but emptying the field again does
  // not, as there is no sound to assign.
  popups->type(dialog().soundField(), "ding.wav");
  EXPECT_EQ(boxes(), Lines{"Nothing selected: First add or select an item from the list."});
  popups->type(dialog().soundField(), "");
  EXPECT_EQ(boxes(), Lines{});
  // Select was refused before any file dialog came up.
  EXPECT_TRUE(files->shown().empty());
  EXPECT_EQ(dialog().tab(kCustomTab).items.size(), 1u);
  EXPECT_EQ(item(kCustomTab, 1)->getMarkup(), copy);
}

TEST_F(HighlightsDialogTest, CheckBoxesWriteYesAndClearingRemovesTheAttribute) {
  openOn("Ignore");
  add("Ignore", "spam");
  // Ticking "match partial" writes the attribute "word" and "ignore case" writes "case". Unticking
  // removes them altogether, whereas the section's disable attribute further down goes back to
  // "n".
  for (const auto& [box, attribute] : {std::pair{"IgnoreMatchPartialChk", "word"}, {"IgnoreIgnoreCaseChk", "case"}}) {
    click(popup(), box);
    EXPECT_EQ(item(kIgnoreTab, 1)->getAttribute(attribute), "y") << box;
    click(popup(), box);
    EXPECT_FALSE(item(kIgnoreTab, 1)->queryAttribute(attribute)) << box;
  }
  click(popup(), "IgnoreDisableIgnoresChk");
  click(popup(), "IgnoreOkay");
  EXPECT_EQ(Settings::instance()->findSection("ignores")->getAttribute("disable"), "y");
  // Opened again, the box shows it; unticked, Okay writes "n".
  openOn("Ignore");
  EXPECT_TRUE(checked("IgnoreDisableIgnoresChk"));
  click(popup(), "IgnoreDisableIgnoresChk");
  click(popup(), "IgnoreOkay");
  EXPECT_EQ(Settings::instance()->findSection("ignores")->getAttribute("disable"), "n");
}

TEST_F(HighlightsDialogTest, TheSoundBoxChooserAndPlayerWorkOnTheSelectedItem) {
  Settings::instance()->setMisc("highlightSoundDir", "/sounds");
  openOn("Custom");
  add("Custom", "Bob");
  // The answer is queued first because the click runs the whole file dialog before it returns.
  files->answerNext("/sounds/bells/ding.wav");
  click(popup(), "CustomSelect");
  ASSERT_EQ(files->shown().size(), 1u);
  const platform::OpenFileRequest& request = files->shown()[0];
  EXPECT_EQ(request.title, "Select Sound File");
  EXPECT_EQ(request.folder, "/sounds");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].label, "Wave Sound (*.wav)");
  EXPECT_EQ(request.filters[1].pattern, "*.*");
  EXPECT_EQ(request.defaultExtension, "wav");
  // One chosen file has three effects: its path goes into the field and onto the item, and its
  // folder, "/sounds/bells", becomes the one to start in next time. The folder is stored at once,
  // without waiting for Okay.
  EXPECT_EQ(popups->text(dialog().soundField()), "/sounds/bells/ding.wav");
  EXPECT_EQ(item(kCustomTab, 1)->getAttribute("sound"), "/sounds/bells/ding.wav");
  EXPECT_EQ(Settings::instance()->getMisc("highlightSoundDir"), "/sounds/bells");

  click(popup(), "CustomListen");
  EXPECT_EQ(services.sounds->events, Lines{"wave /sounds/bells/ding.wav"});
  popups->type(dialog().soundField(), "/sounds/horn.wav");
  // Typing in the field writes to the selected item directly; there is no separate step to confirm
  // it.
  EXPECT_EQ(item(kCustomTab, 1)->getAttribute("sound"), "/sounds/horn.wav");
  click(popup(), "CustomClear");
  EXPECT_EQ(popups->text(dialog().soundField()), "");
  // Clear removes the attribute instead of leaving it empty.
  EXPECT_FALSE(item(kCustomTab, 1)->queryAttribute("sound"));
  click(popup(), "CustomListen");
  EXPECT_EQ(services.sounds->events.size(), 1u);  // an empty box plays nothing
}

// A file dialog during which the player clicks Select again.
class ReenteringFileDialogs : public platform::FileDialogService {
 public:
  // Runs the second click while the first call has not yet returned, as a real dialog would while
  // it is open. The count goes up before that click, so a nested dialog would be counted as well.
  // Returning no file stands for a cancel, so the item gets no sound.
  std::optional<std::string> openFile(const platform::OpenFileRequest&) override {
    ++shown;
    if (again) again();
    return std::nullopt;
  }
  int shown = 0;
  std::function<void()> again;
};

TEST_F(HighlightsDialogTest, ASecondSelectWhileTheFileDialogIsOpenDoesNothing) {
  auto reentering = std::make_shared<ReenteringFileDialogs>();
  // Takes the place of the scripted file dialogs that the fixture installed.
  platform::Services::instance().install(std::shared_ptr<platform::FileDialogService>(reentering));
  openOn("Custom");
  add("Custom", "Bob");
  reentering->again = [this] { click(popup(), "CustomSelect"); };
  click(popup(), "CustomSelect");
  EXPECT_EQ(reentering->shown, 1);
  // Without the nested click, the next Select is an ordinary one, and the count shows whether the
  // first left the button blocked.
  reentering->again = nullptr;
  click(popup(), "CustomSelect");  // and once it closed, Select works again
  EXPECT_EQ(reentering->shown, 2);
}

TEST_F(HighlightsDialogTest, SortingReordersTheRowsAndKeepsTheSelectedItem) {
  openOn("Custom");
  for (const char* text : {"pear", "fig", "Apple", "kiwi"}) add("Custom", text);
  // The last item added, kiwi, is selected at this point, so pear has to be chosen explicitly.
  click(popup(), "CustomSlot1ClickCatcher");  // pear
  click(popup(), "CustomContent");
  EXPECT_EQ(rows("Custom"), (Lines{"Apple", "fig", "kiwi", "pear", "", "", "", ""}));
  // The selection follows the item and not the row: pear moves from row 1 to row 4, and the arrow
  // moves with it.
  EXPECT_EQ(item(kCustomTab, dialog().tab(kCustomTab).selected)->getAttribute("text"), "pear");
  EXPECT_TRUE(popup().form()->findChild("CustomArrow4", false)->visible());
  EXPECT_FALSE(popup().form()->findChild("CustomArrow1", false)->visible());
  click(popup(), "CustomLength");
  // The second sort starts from the order shown, not the order of adding. Of the two four-letter
  // words kiwi stood before pear after the sort by content, and as equal lengths come out
  // reversed, pear now leads.
  EXPECT_EQ(rows("Custom"), (Lines{"fig", "pear", "kiwi", "Apple", "", "", "", ""}));
  // The working copy keeps its order.
  EXPECT_EQ(dialog().tab(kCustomTab).copy->firstChild()->getAttribute("text"), "pear");
}

TEST_F(HighlightsDialogTest, ResetAskedNoKeepsTheListAndYesEmptiesItAsOneReplacement) {
  openOn("Names");
  add("Names", "Ann");
  // Only the first question gets a scripted answer; the second reset falls back to Yes.
  services.boxes->answerNext(platform::BoxAnswer::No);
  click(popup(), "NamesReset");
  const Lines asked = boxes();
  ASSERT_EQ(asked.size(), 1u) << ::testing::PrintToString(asked);
  EXPECT_EQ(asked[0],
            "Reset to default: WARNING!\nAll of these custom settings will be erased! Are you sure you wish to reset "
            "to the default custom highlights?");
  EXPECT_EQ(dialog().tab(kNamesTab).items.size(), 1u);
  click(popup(), "NamesReset");  // Yes
  EXPECT_TRUE(dialog().tab(kNamesTab).items.empty());
  EXPECT_EQ(dialog().tab(kNamesTab).selected, 0);
  EXPECT_EQ(rows("Names")[0], "");
  add("Names", "Bea");
  click(popup(), "NamesOkay");
  EXPECT_EQ(section("names"), R"(<names><h text="Bea" color="@0" bgcolor=""/></names>)");
  const std::string records = Settings::instance()->changes().text();
  // Ann was added and wiped before Okay, so no trace of her may reach the records.
  EXPECT_EQ(records.find("Ann"), std::string::npos) << records;
  // The reset is recorded as one replacement holding two copies of the section. Both are empty:
  // the stored one was empty to begin with, and Bea came after the reset.
  EXPECT_NE(records.find("<<r><names></names><names></names></<r>"), std::string::npos) << records;
}

TEST_F(HighlightsDialogTest, TheScrollBarPagesThroughLongListsAndANewItemIsScrolledIntoView) {
  openOn("Ignore");
  // With 12 items in 8 rows, the highest possible top is 12 - 8 + 1 = 5, which puts the last item
  // in the last row.
  for (int i = 1; i <= 12; ++i) add("Ignore", "line" + std::to_string(i));
  // The twelfth is selected and shown in the last row.
  EXPECT_EQ(dialog().tab(kIgnoreTab).top, 5);
  EXPECT_EQ(rows("Ignore").back(), "line12");
  EXPECT_TRUE(popup().form()->findChild("IgnoreArrow8", false)->visible());
  SkinElement* bar = popup().form()->findChild("IgnoreVScrollBar", false);
  ASSERT_NE(bar, nullptr);
  // The bar runs over the positions 1 to 12, with 8 as the rows in view and 5 as the top.
  EXPECT_EQ(bar->object()->scrollState(), (skin::ScrollState{1, 12, 8, 5}));
  struct Step {
    skin::ScrollCode code;
    int track;
    int top;
  } steps[] = {{skin::ScrollCode::LineUp, 0, 4},     {skin::ScrollCode::PageUp, 0, 1},
               {skin::ScrollCode::LineUp, 0, 1},     {skin::ScrollCode::PageDown, 0, 5},
               {skin::ScrollCode::ThumbTrack, 3, 3}, {skin::ScrollCode::ThumbPosition, 40, 5}};
  // The steps build on each other, starting from top 5. A page up from 4 stops at 1, a line up
  // from there stays at 1, and a page down stops at 5. The track value matters for the two thumb
  // codes only, and 40 is likewise held to 5.
  for (const Step& s : steps) {
    dialog().onScroll(bar, s.code, s.track);
    EXPECT_EQ(dialog().tab(kIgnoreTab).top, s.top);
  }
  EXPECT_EQ(rows("Ignore").front(), "line5");
  // Deleting near the end keeps the rows full.
  click(popup(), "IgnoreSlot8ClickCatcher");
  click(popup(), "IgnoreDelete");
  EXPECT_EQ(dialog().tab(kIgnoreTab).top, 4);
  EXPECT_EQ(rows("Ignore").back(), "line11");
}

TEST_F(HighlightsDialogTest, TheLengthAndColourColumnsShowEachRowsSortKeys) {
  for (const std::string tab : {"Custom", "Names"}) {
    openOn(tab);
    add(tab, "Bob");
    add(tab, "harbour master");
    pressIn((tab + "Tab").c_str(), "pal-5");  // the second item, selected as added
    // Slot numbers count from 1, as in the skin's names.
    auto cell = [&](int k, const char* column) {
      return textOf(popup(), (tab + "Slot" + std::to_string(k) + column).c_str());
    };
    EXPECT_EQ(cell(1, "Length"), "3") << tab;
    // The space counts as well: 7 + 1 + 6 letters.
    EXPECT_EQ(cell(2, "Length"), "14") << tab;
    // The first item was left as added, so its row shows the colour of palette entry 0 and not the
    // reference "@0".
    EXPECT_EQ(cell(1, "Color"), entryColor(0)) << tab;
    EXPECT_EQ(cell(2, "Color"), entryColor(5)) << tab;
    EXPECT_EQ(colorToString(popup().form()->findChild(tab + "Slot2Color", false)->textColor()), entryColor(5)) << tab;
    // Rows past the end show nothing in any column.
    EXPECT_EQ(cell(3, "Length"), "") << tab;
    EXPECT_EQ(cell(3, "Color"), "") << tab;
    // Drops this round's items without saving, so the next tab starts in a fresh dialog.
    HighlightsDialog::closeDialog();
  }
}

TEST_F(HighlightsDialogTest, ThePresetSamplesWithABackgroundDoNotLookLikeTheSelectedRow) {
  ASSERT_NE(HighlightsDialog::instance(), nullptr);
  SkinElement* selectedLink = popup().form()->findChild("presetSelectedLink", false);
  SkinElement* link = popup().form()->findChild("presetLink", false);
  ASSERT_NE(selectedLink, nullptr);
  ASSERT_NE(link, nullptr);
  // The sample must really have a background, or its width would say nothing about how the row
  // looks.
  ASSERT_NE(selectedLink->backgroundColor(), kNoColor);
  // Its background stays behind its text rather than across the row.
  EXPECT_GT(selectedLink->width(), 0);
  // The sample without a background serves as the measure for the width of a row.
  EXPECT_LT(selectedLink->width(), link->width());
}

TEST_F(HighlightsDialogTest, PickedColoursGoToTheSelectedItemAndShowInItsRow) {
  openOn("Custom");
  pressIn("CustomTab", "pal-5");  // nothing selected: nothing written
  add("Custom", "Bob");
  pressIn("CustomTab", "pal-5");
  // The item keeps a reference to the palette entry, "@5", while the row shows the colour that
  // entry has in the settings.
  EXPECT_EQ(item(kCustomTab, 1)->getAttribute("color"), "@5");
  SkinElement* row = popup().form()->findChild("CustomSlot1Lbl", false);
  EXPECT_EQ(colorToString(row->textColor()), entryColor(5));
  // Clicking this swatch turns the following picks to the background; before that they went to the
  // text colour.
  pressIn("CustomTab", "backgroundColor");
  pressIn("CustomTab", "pal-11");
  EXPECT_EQ(item(kCustomTab, 1)->getAttribute("bgcolor"), "@11");
  EXPECT_EQ(colorToString(row->backgroundColor()), entryColor(11));
  pressIn("CustomTab", "pal-transparent");
  // Transparent is written as an empty background, not by removing the attribute, and the text
  // colour picked earlier is untouched.
  EXPECT_EQ(item(kCustomTab, 1)->getMarkup(), R"(<h text="Bob" color="@5" bgcolor=""/>)");
  // Looked up within its tab, since the tabs' pickers use the same names.
  SkinElement* swatch = popup().form()->findChild("CustomTab", false)->findChild("backgroundColor", false);
  EXPECT_TRUE(swatch->findChild("transparent", false)->visible());
  // The tab keeps its own log of changes, and the pick of entry 11 is still in it although the
  // transparent one has since replaced it.
  EXPECT_NE(dialog().tab(kCustomTab).changes.text().find(R"(<h text="Bob" color="@5" bgcolor="@11"/>)"),
            std::string::npos);
}

TEST_F(HighlightsDialogTest, APresetPickWritesThePaletteIndexAndThePreviewShowsIt) {
  openOn("Preset");
  ASSERT_NE(dialog().sampleWindow(), nullptr);
  EXPECT_EQ(dialog().sampleWindow()->key(), "HighlightsDialogSampleBox");
  // Room names colour the whole line by default, in the row's own skin colours.
  EXPECT_TRUE(checked("PresetEntireLineChk"));
  const SkinElement* roomRow = popup().form()->findChild("presetRoomName", false);
  // Kept from before the first pick, so that going back to "skin" can be compared with the
  // original colour.
  const std::string skinText = colorToString(roomRow->textColor());
  ASSERT_FALSE(dialog().sampleLines().empty());
  EXPECT_NE(dialog().sampleLines()[0].find("<span color='" + skinText + "'"), std::string::npos)
      << dialog().sampleLines()[0];

  pressIn("PresetTab", "pal-5");
  // This points into the working copy, and the picks below change the entry in place, so the same
  // pointer shows each new value.
  const TeskDomNode* room = dialog().tab(kPresetTab).copy->findChildByAttribute("id", "roomName");
  EXPECT_EQ(room->getAttribute("color"), "@5");
  EXPECT_EQ(colorToString(roomRow->textColor()), entryColor(5));
  EXPECT_NE(dialog().sampleLines()[0].find("<span color='" + entryColor(5) + "'"), std::string::npos);
  // "skin" goes back to the row's own colour, not the one it shows now.
  pressIn("PresetTab", "pal-skin");
  EXPECT_EQ(room->getAttribute("color"), "skin");
  EXPECT_EQ(colorToString(roomRow->textColor()), skinText);

  pressIn("PresetTab", "backgroundColor");
  pressIn("PresetTab", "pal-11");
  // The 20 characters are 12 for the opening up to the quote, 7 for a colour such as #FFFFFF and 1
  // for the closing quote. With the entire line ticked, the background belongs to the paragraph.
  EXPECT_EQ(dialog().sampleLines()[0].substr(0, 20), "<p bgcolor='" + entryColor(11) + "'");
  pressIn("PresetTab", "pal-transparent");
  EXPECT_EQ(room->getAttribute("bgcolor"), "");
  click(popup(), "PresetEntireLineChk");
  EXPECT_FALSE(room->queryAttribute("line"));
  // With the entire line unticked the paragraph carries no colour at all, and the background,
  // empty since the transparent pick, moves to the markup right around the room name.
  EXPECT_EQ(dialog().sampleLines()[0].substr(0, 3), "<p>");
  EXPECT_NE(dialog().sampleLines()[0].find("bgcolor=''>[Saltmere"), std::string::npos) << dialog().sampleLines()[0];
}

TEST_F(HighlightsDialogTest, LinkPresetsShowTheUnderlineAndOutOfRangeItemsAreIgnored) {
  openOn("Preset");
  const auto shown = [this](const char* name) { return popup().form()->findChild(name, false)->visible(); };
  // The underline swatch is hidden while a preset without an underline is selected.
  EXPECT_FALSE(shown("ulcolor"));
  click(popup(), "presetLink");
  // kLinkPreset counts from 0 and the selection from 1, hence the added one.
  EXPECT_EQ(dialog().selectedPreset(), kLinkPreset + 1);
  EXPECT_TRUE(shown("ulcolor"));
  EXPECT_TRUE(shown("underlineLbl"));
  EXPECT_TRUE(shown("ArrowLinks"));
  EXPECT_FALSE(shown("ArrowRoomName"));
  EXPECT_EQ(textOf(popup(), "PresetCaption"), "Links:");
  EXPECT_NE(dialog().sampleLines()[0].find("<a sample='' underline='"), std::string::npos);
  // As with the background, clicking the swatch first decides which attribute the next pick goes
  // to.
  pressIn("PresetTab", "ulcolor");
  pressIn("PresetTab", "pal-9");
  EXPECT_EQ(dialog().tab(kPresetTab).copy->findChildByAttribute("id", "link")->getAttribute("ulcolor"), "@9");
  EXPECT_NE(dialog().sampleLines()[0].find("underline='" + entryColor(9) + "'"), std::string::npos)
      << dialog().sampleLines()[0];

  for (int item : {-1, 9, 100}) {
    dialog().changePresetSelection(item);
    // A number out of range must neither clear the selection nor move it.
    EXPECT_EQ(dialog().selectedPreset(), kLinkPreset + 1) << item;
  }
}

TEST_F(HighlightsDialogTest, MissingSectionsOpenAsTheirDefaultsAndAPresetPickMakesItsEntry) {
  Settings* settings = Settings::instance();
  // The section and the speech entry are taken out before the dialog is made, so it has to build
  // its working copies without them.
  TeskDomNode::detach(settings->findSection("names"));
  TeskDomNode* presets = settings->findSection("presets");
  TeskDomNode::detach(presets->findChildByAttribute("id", "speech"));
  openOn("Names");
  EXPECT_TRUE(dialog().tab(kNamesTab).items.empty());
  add("Names", "Ann");
  click(popup(), "PresetTabButton");
  // Item 2 is the speech preset, whose entry was removed above, so the pick has to create the
  // entry before it can hold "@5".
  dialog().changePresetSelection(2);
  pressIn("PresetTab", "pal-5");
  click(popup(), "PresetOkay");
  // Okay brings the missing section back, holding just the item added.
  EXPECT_EQ(section("names"), R"(<names><h text="Ann" color="@0" bgcolor=""/></names>)");
  // The section is looked up again after Okay instead of through the earlier pointer, and the
  // assert protects the dereference on the next line.
  ASSERT_NE(settings->findSection("presets")->findChildByAttribute("id", "speech"), nullptr);
  EXPECT_EQ(settings->findSection("presets")->findChildByAttribute("id", "speech")->getAttribute("color"), "@5");
}

}  // namespace
}  // namespace kestrane::test
