// The import dialog on the default skin: the groups' drop-downs, the import of an export file
// back into the settings store, and what the player is told when the file falls short.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/dialogs/settings/SettingsGroups.h"
#include "kestrane/dialogs/settings/SettingsTransfer.h"
#include "kestrane/platform/TextCodec.h"
#include "tests/kestrane/dialogs/settings/SettingsDialogsFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// The sections that are saved, reset and compared in the round trips. One left out here would be
// neither reset nor compared, and the tests would pass without noticing its loss. There are more
// sections than groups, since a group such as the palette covers several.
const char* const kEverySection[] = {"strings", "names",  "ignores", "macros", "vars",    "scripts", "builtin",
                                     "dialog",  "panels", "stream",  "app",    "palette", "presets"};

// Adds helpers for whole round trips: fill the store, remember it as canonical markup, export it,
// reset it, import the file and compare section by section.
class ImportDialogTest : public SettingsDialogsFixture {
 protected:
  ImportDialog& dialog() {
    ImportDialog* open = ImportDialog::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  void typeFile(const std::string& file) { popups->type(dialog().fileField().window(), platform::fromUtf8(file)); }
  // Picks a choice from a drop-down's menu as the player would: the arrow, then the item.
  void choose(const char* dropDown, int item) {
    // The answer has to be queued before the click, because the menu takes it while the click is
    // being handled. The item is a plain number, so tests can also give answers that the menu does
    // not offer.
    skinWindows.menuAnswers.push_back(item);
    clickIn(dialog().popup(), dropDown, "DropDownArrow");
  }
  std::string selection(const char* dropDown) { return textIn(dialog().popup(), dropDown, "Selection"); }

  // Settings in every group that the defaults do not have.
  static void fillEveryGroup() {
    add("strings", "<h text='dragon' color='#FF0000' case='y'/>");
    add("names", "<h text='Ann' color='@6'/>");
    add("ignores", "<h text='spam'/>");
    // The entity is markup for a bare ampersand. The value in the store is "north & east", and it
    // has to be escaped again on export and decoded on import.
    add("vars", "<k name='gate' value='north &amp; east'/>");
    // Macro sets exist by default, so set 3 is changed in place rather than added.
    TeskDomNode* set = Settings::instance()->findEntry("macros", "3");
    // A failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_NE(set, nullptr);
    set->setAttribute("name", "Fighting");
    auto binding = TeskDomNode::createElement("k");
    binding->setAttribute("key", "Ctrl-F9");
    // The action holds a backslash and the letter r, two characters, not a carriage return.
    binding->setAttribute("action", "wave\\r");
    // Ownership of the binding passes to the set here, so its attributes are set beforehand.
    set->appendChild(std::move(binding));
    auto script = TeskDomNode::createElement("s");
    // The text carries line ends, angle brackets, an ampersand and quotes, the characters that
    // markup is most likely to alter on the way out and back.
    Script("hunt", "goes hunting", "put hunt\r\nwaitfor You see\r\necho <done> & \"over\"\r\n").save(*script);
    Settings::instance()->addToSection("scripts", std::move(script));
    Settings::instance()->findEntry("palette", "6")->setAttribute("color", "#123456");
    Settings::instance()->findSection("app")->setAttribute("maximized", "f");
    Settings::instance()->findEntry("stream", "snews")->setAttribute("height", "300");
  }
  // Returns copies as text, so a snapshot stays as it was when the store is later reset or
  // imported into.
  static std::map<std::string, std::string> everySection() {
    std::map<std::string, std::string> markup;
    for (const char* name : kEverySection) markup[name] = canonicalSection(name);
    return markup;
  }
  // Every section back to its defaults.
  static void resetEverySection() {
    for (const char* name : kEverySection) Settings::instance()->replaceSection(Settings::defaultSection(name));
  }
  // Relies on every group being checked when the dialog opens, and so clicks no check box.
  void exportEverything(const std::string& file) {
    ExportDialog::instance();
    popups->type(ExportDialog::existing()->fileField().window(), platform::fromUtf8(file));
    click(ExportDialog::existing()->popup(), "Okay");
    // The message after ASSERT is evaluated only on failure, so a successful export leaves the
    // told messages for the caller to check.
    ASSERT_EQ(ExportDialog::existing(), nullptr) << testing::PrintToString(boxes());
  }
};

TEST_F(ImportDialogTest, EachDropDownOffersItsGroupsChoicesAndIgnoresWhatItDidNotOffer) {
  EXPECT_TRUE(press('I', false, true, true));
  ASSERT_NE(ImportDialog::existing(), nullptr);
  EXPECT_FALSE(popups->mainEnabled);
  // Walks the program's own table of groups, so a group added there is covered without changing
  // this test.
  for (const SettingsGroup& group : settingsGroups()) EXPECT_EQ(selection(group.importDropDown), "don't import");

  // What is offered depends on the group: the macros cannot be cleared, and the window and the
  // palette are taken whole or not at all.
  const struct {
    const char* dropDown;
    Lines items;
  } menus[] = {
      {"CustomDdb", {"don't import", "only import new", "import all", "clear and import all"}},
      {"IgnoreDdb", {"don't import", "only import new", "import all", "clear and import all"}},
      {"MacrosDdb", {"don't import", "only import new", "import all"}},
      {"WindowDdb", {"don't import", "import all"}},
      {"PaletteDdb", {"don't import", "import all"}},
  };
  for (const auto& m : menus) {
    clickIn(dialog().popup(), m.dropDown, "DropDownArrow");
    Lines items;
    // The items are read from the last menu shown. No answer is queued in this loop, so opening
    // the menus chooses nothing.
    for (const skin::MenuItem& item : skinWindows.lastMenu.items) items.push_back(item.text);
    EXPECT_EQ(items, m.items) << m.dropDown;
  }
  // A click on the selection opens the menu too; a chosen item shows there and is its tag.
  skinWindows.menuAnswers.push_back(kClearAndImportAll);
  const int shown = skinWindows.menusShown;
  clickIn(dialog().popup(), "NamesDdb", "Selection");
  EXPECT_EQ(skinWindows.menusShown, shown + 1);
  EXPECT_EQ(selection("NamesDdb"), "clear and import all");
  // The tag is set on the Selection child inside the drop-down, not on the drop-down itself.
  EXPECT_EQ(dialog().popup().form()->findChild("NamesDdb", false)->findChild("Selection", false)->getTag(),
            "clear and import all");
  // choice() takes the group's position: 1 is the names, 3 the macros and 6 the window.
  EXPECT_EQ(dialog().choice(1), kClearAndImportAll);

  // Dismissed (0), and items the window group never offered: nothing changes.
  for (int item : {0, int{kImportNew}, int{kClearAndImportAll}, 3, 99}) {
    choose("WindowDdb", item);
    EXPECT_EQ(selection("WindowDdb"), "don't import") << item;
    EXPECT_EQ(dialog().choice(6), kDontImport) << item;
  }
  // Clearing is a valid choice for other groups, but this menu did not offer it, so the answer is
  // ignored.
  choose("MacrosDdb", kClearAndImportAll);
  EXPECT_EQ(dialog().choice(3), kDontImport);
  choose("WindowDdb", kImportAll);
  EXPECT_EQ(selection("WindowDdb"), "import all");
  // A command arriving with no menu up is no choice either.
  dialog().onMenuCommand(kDontImport);
  EXPECT_EQ(dialog().choice(6), kImportAll);
}

TEST_F(ImportDialogTest, AnExportOfEveryGroupImportsBackIntoTheSameEntries) {
  fillEveryGroup();
  // Taken before the export, while the store still holds the filled settings.
  const auto before = everySection();
  const std::string file = path("everything.xml");
  exportEverything(file);
  resetEverySection();
  // Makes sure the reset took effect. Otherwise the comparison at the end would pass without
  // anything having been imported.
  ASSERT_NE(canonicalSection("vars"), before.at("vars"));

  MacroCommand::find("importDialog")->execute("");
  ASSERT_NE(ImportDialog::existing(), nullptr);
  typeFile(file);
  // These five groups offer clearing; the three in the next loop go no further than import all.
  for (const char* dropDown : {"CustomDdb", "NamesDdb", "IgnoreDdb", "VariablesDdb", "ScriptsDdb"})
    choose(dropDown, kClearAndImportAll);
  for (const char* dropDown : {"MacrosDdb", "WindowDdb", "PaletteDdb"}) choose(dropDown, kImportAll);
  click(dialog().popup(), "Okay");
  EXPECT_EQ(ImportDialog::existing(), nullptr);
  EXPECT_TRUE(popups->mainEnabled);
  EXPECT_EQ(boxes(), Lines{});
  for (const char* name : kEverySection) EXPECT_EQ(canonicalSection(name), before.at(name)) << name;
  TeskDomNode* hunt = Script::findStored("hunt");
  ASSERT_NE(hunt, nullptr);
  // Reads the script back from its stored element, which proves that its line ends and special
  // characters came through unchanged.
  EXPECT_EQ(Script(*hunt).getText(), "put hunt\r\nwaitfor You see\r\necho <done> & \"over\"\r\n");
  // The substitution sees the imported variable at once.
  enterLine("go %gate%");
  // The variable must be decoded and in use, not merely stored: a value still holding the entity
  // would be sent as "north &amp; east".
  EXPECT_EQ(sent(), Lines{"go north & east"});
}

TEST_F(ImportDialogTest, AFileWithCarriageReturnLineEndsImportsAsOneWithLineFeeds) {
  fillEveryGroup();
  const auto before = everySection();
  exportEverything(path("lf.xml"));
  std::string crlf;
  for (char c : read(path("lf.xml"))) {
    // Adds a carriage return only where none stands before the line feed, since the export mixes
    // both kinds. For example "\n\t<vars>" becomes "\r\n\t<vars>", while the "\r\n" before the end
    // tag stays as it is. The empty check guards back() on the first character.
    if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
    crlf += c;
  }
  write(path("crlf.xml"), crlf);
  resetEverySection();

  ImportDialog::instance();
  typeFile(path("crlf.xml"));
  // The previous test clears these groups first; here they are merged over the defaults, and the
  // result must be the same entries.
  for (const char* dropDown : {"CustomDdb", "NamesDdb", "IgnoreDdb", "VariablesDdb", "ScriptsDdb"})
    choose(dropDown, kImportAll);
  for (const char* dropDown : {"MacrosDdb", "WindowDdb", "PaletteDdb"}) choose(dropDown, kImportAll);
  click(dialog().popup(), "Okay");
  EXPECT_EQ(boxes(), Lines{});
  for (const char* name : kEverySection) EXPECT_EQ(canonicalSection(name), before.at(name)) << name;
}

TEST_F(ImportDialogTest, SectionsChosenButAbsentFromTheFileAreNamedAfterTheRestIsImported) {
  // The file has names and nothing else, so two of the three groups chosen below find no section.
  write(path("partial.xml"),
        "<settings client=\"1.0.0.0\">\n\t<names>\n\t\t<h text='Bob'/>\n\t</names>\r\n</settings>");
  ImportDialog::instance();
  typeFile(path("partial.xml"));
  choose("NamesDdb", kImportAll);
  choose("VariablesDdb", kImportAll);
  choose("PaletteDdb", kImportAll);
  click(dialog().popup(), "Okay");
  // The palette choice covers two sections, so both palette and presets are listed. Missing
  // sections do not hold the dialog open: it closes, and the names are in the store.
  EXPECT_EQ(boxes(), Lines{"Import problem: The following settings where selected to be imported but no settings "
                           "were found in the specified file: \nvars\npalette\npresets\n"});
  EXPECT_EQ(ImportDialog::existing(), nullptr);
  EXPECT_NE(Settings::instance()->findSection("names")->findChildByAttribute("text", "Bob"), nullptr);
}

TEST_F(ImportDialogTest, AFileThatCannotBeLoadedIsToldAndTheDialogStays) {
  write(path("broken.xml"), "<settings><vars>");
  write(path("other.xml"), "<something/>");
  // An empty name and a missing file give the general message alone. A file that parses but has
  // another root element is told as corrupt first, and then by the general message.
  const struct {
    std::string file;
    Lines told;
  } cases[] = {
      {"", {"Import failed: Failed to load export file!"}},
      {path("missing.xml"), {"Import failed: Failed to load export file!"}},
      {path("other.xml"), {"Error: settings file corrupt", "Import failed: Failed to load export file!"}},
  };
  ImportDialog::instance();
  choose("VariablesDdb", kImportAll);
  for (const auto& c : cases) {
    typeFile(c.file);
    click(dialog().popup(), "Okay");
    EXPECT_EQ(boxes(), c.told) << c.file;
    // The dialog has to survive each failure, because the next case types into the same one.
    ASSERT_NE(ImportDialog::existing(), nullptr) << c.file;
  }
  typeFile(path("broken.xml"));
  click(dialog().popup(), "Okay");
  const Lines told = boxes();
  ASSERT_EQ(told.size(), 2u);
  // What follows this prefix is the detail of the parse error, which the test leaves open.
  EXPECT_EQ(told[0].rfind("Error: error in settings: ", 0), 0u) << told[0];
  EXPECT_NE(ImportDialog::existing(), nullptr);
}

TEST_F(ImportDialogTest, AMergeThatFailsItsChecksIsToldAndTheOtherSectionsAreStillImported) {
  // In vars, entry a is sound and entry b lacks its value, so the section as a whole fails its
  // check.
  write(path("bad.xml"),
        "<settings client=\"1.0.0.0\">\n\t<vars>\n\t\t<k name='a' value='1'/>\n\t\t<k name='b'/>\n\t</vars>"
        "\n\t<names>\n\t\t<h text='Bob'/>\n\t</names>\r\n</settings>");
  ImportDialog::instance();
  typeFile(path("bad.xml"));
  choose("VariablesDdb", kImportAll);
  choose("NamesDdb", kImportAll);
  click(dialog().popup(), "Okay");
  // The failure is reported under the section's name with its reason, in a box of its own wording,
  // unlike the list of missing sections.
  EXPECT_EQ(boxes(), Lines{"Error: These settings could not be imported:\nvars: missing required attribute\n"});
  // A section is merged whole or not at all: the sound entry a must not be left behind when b is
  // refused.
  EXPECT_EQ(Settings::instance()->findSection("vars")->findChildByAttribute("name", "a"), nullptr);
  EXPECT_NE(Settings::instance()->findSection("names")->findChildByAttribute("text", "Bob"), nullptr);
}

TEST_F(ImportDialogTest, NothingChosenChangesNothing) {
  fillEveryGroup();
  exportEverything(path("all.xml"));
  resetEverySection();
  // What applying the settings adds to bare defaults is no import's doing.
  Settings::instance()->apply(kSettingsAll);
  // The reset and the applying may have recorded changes themselves, so the record is emptied
  // before the import that is being tested.
  Settings::instance()->changes().clear();
  const std::string before = Settings::instance()->root()->getMarkup();
  ImportDialog::instance();
  typeFile(path("all.xml"));
  click(dialog().popup(), "Okay");
  EXPECT_EQ(ImportDialog::existing(), nullptr);
  // Compares the raw markup of the whole store, which is stricter than the canonical form: even a
  // reordering or a new empty element would show.
  EXPECT_EQ(Settings::instance()->root()->getMarkup(), before);
  EXPECT_TRUE(Settings::instance()->changes().empty());
}

TEST_F(ImportDialogTest, BrowseOpensAnExistingXmlFileAndTheDialogOpensAgainOnTheLastFile) {
  write(path("mine.xml"), "<settings client=\"1.0.0.0\">\r\n</settings>");
  ImportDialog::instance();
  files->answerNext(path("mine.xml"));
  click(dialog().popup(), "Browse");
  ASSERT_EQ(files->shown().size(), 1u);
  const platform::OpenFileRequest& request = files->shown()[0];
  EXPECT_EQ(request.title, "Open Exported");
  EXPECT_EQ(request.fileName, "Kestrane.xml");
  EXPECT_EQ(request.defaultExtension, "xml");
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].pattern, "*.xml");
  // Importing needs a file that is already there, whereas the export's Browse asks for a name to
  // save under.
  EXPECT_TRUE(request.fileMustExist);
  EXPECT_FALSE(request.saving);
  EXPECT_EQ(dialog().fileField().path(), path("mine.xml"));
  // No group was chosen, yet Okay still loads the file, closes the dialog and remembers the path.
  click(dialog().popup(), "Okay");
  EXPECT_EQ(ImportDialog::existing(), nullptr);
  ImportDialog::instance();
  EXPECT_EQ(dialog().fileField().path(), path("mine.xml"));
  // Each dialog keeps its own file.
  ExportDialog::instance();
  EXPECT_EQ(ExportDialog::existing()->fileField().path(), "");
}

// The choices themselves, on a file's tree.
class ImportChoicesTest : public SettingsDialogsFixture {
 protected:
  // The note and the failures of importing one section of a file holding those sections.
  static std::string importOne(const std::string& sections, const std::string& name, ImportChoice choice) {
    auto file = parsed("<settings client=\"1.0.0.0\">" + sections + "\r\n</settings>");
    std::vector<std::string> failures;
    // The import runs in a statement of its own, because the failures must be filled in before
    // they are printed.
    const std::string note = importSection(*file, name, choice, failures);
    // Joins both results into one string to compare. "{}" is how an empty list prints, so "{}"
    // alone means that nothing was missing and nothing failed, while "names\n{}" means that names
    // was not in the file.
    return note + testing::PrintToString(failures);
  }
};

TEST_F(ImportChoicesTest, NewOnlyAddsAllOverwritesAndClearReplacesTheEntries) {
  const std::string start = "<vars><k name='a' value='old'/><k name='b' value='kept'/></vars>";
  const std::string file = "\n\t<vars>\n\t\t<k name='a' value='new'/>\n\t\t<k name='c' value='3'/>\n\t</vars>";
  // Entry a is on both sides, b only in the store and c only in the file. Import new keeps a as
  // old and adds c, import all turns a to new and keeps b, and clearing drops b.
  const struct {
    ImportChoice choice;
    const char* vars;
  } cases[] = {
      {kDontImport, "<vars><k name='a' value='old'/><k name='b' value='kept'/></vars>"},
      {kImportNew, "<vars><k name='a' value='old'/><k name='b' value='kept'/><k name='c' value='3'/></vars>"},
      {kImportAll, "<vars><k name='a' value='new'/><k name='b' value='kept'/><k name='c' value='3'/></vars>"},
      {kClearAndImportAll, "<vars><k name='a' value='new'/><k name='c' value='3'/></vars>"},
  };
  for (const auto& c : cases) {
    // Each case starts from the same two entries, and the change record is emptied afterwards
    // because replacing the section may have written to it.
    Settings::instance()->replaceSection(parsed(start));
    Settings::instance()->changes().clear();
    EXPECT_EQ(importOne(file, "vars", c.choice), "{}") << c.choice;
    // Both sides are brought to canonical form, so the file's line breaks and tabs do not count as
    // a difference.
    EXPECT_EQ(canonicalSection("vars"), canonical(*parsed(c.vars))) << c.choice;
    // The server hears of the merged section whole.
    if (c.choice != kDontImport)
      EXPECT_EQ(Settings::instance()->changes().text(), "<<r><vars></vars>" + section("vars") + "</<r>");
    else
      EXPECT_TRUE(Settings::instance()->changes().empty());
  }
  // The file has no names section. That is noted when the section was asked for, and passed over
  // silently when it was not.
  EXPECT_EQ(importOne(file, "names", kImportAll), "names\n{}");
  EXPECT_EQ(importOne(file, "names", kDontImport), "{}");
}

TEST_F(ImportChoicesTest, ThePaletteTakesTheFilesColoursByIdAndGainsItsNewIds) {
  // Kept as text, because the import may change the entries themselves.
  const std::string before6 = Settings::instance()->findEntry("palette", "6")->getMarkup();
  const std::string before7 = Settings::instance()->findEntry("palette", "7")->getMarkup();
  EXPECT_EQ(importOne("\n\t<palette>\n\t\t<i id='6' color='#010203' name='blood'/>\n\t\t<i id='200' color='#0A0B0C'/>"
                      "\n\t</palette>",
                      "palette", kImportAll),
            "{}");
  // Shows that the default colour really differed, so that the match below is the import's doing.
  EXPECT_NE(Settings::instance()->findEntry("palette", "6")->getMarkup(), before6);
  EXPECT_EQ(canonical(*Settings::instance()->findEntry("palette", "6")),
            canonical(*parsed("<i id='6' color='#010203' name='blood'/>")));
  // An id that the file does not mention keeps its colour, even under import all.
  EXPECT_EQ(Settings::instance()->findEntry("palette", "7")->getMarkup(), before7);
  // Id 200 is not in the store beforehand, so it is appended as the last entry.
  EXPECT_EQ(Settings::instance()->findSection("palette")->lastChild()->getMarkup(), "<i id='200' color='#0A0B0C'/>");
  ASSERT_NE(paletteEntry("200"), nullptr);
}

TEST_F(ImportChoicesTest, ClearingTheMacrosKeepsTheImportedSetsAndGivesBackTheDefaultSetsTheFileLacks) {
  // Marks a set that the file lacks, to tell a set that survived the clearing from one that was
  // restored.
  Settings::instance()->findEntry("macros", "5")->setAttribute("name", "Mine");
  EXPECT_EQ(importOne("\n\t<macros>\n\t\t<keys id='0' name='(default)'><k key='F1' action='hi\\r'/></keys>"
                      "\n\t\t<keys id='2' name='Trade'><k key='F2' action='sell\\r'/></keys>\n\t</macros>",
                      "macros", kClearAndImportAll),
            "{}");
  const TeskDomNode* macros = Settings::instance()->findSection("macros");
  // Set 0 from the file must come first among the sets, which is why it is reached here by
  // position and not by id.
  const TeskDomNode* first = macros->firstChild();
  ASSERT_NE(first->findChildByAttribute("key", "F1"), nullptr);
  EXPECT_EQ(first->findChildByAttribute("key", "F1")->getAttribute("action"), "hi\\r");
  EXPECT_EQ(Settings::instance()->findEntry("macros", "2")->getAttribute("name"), "Trade");
  // The user's own set 5 went with the clearing; the default one is back, empty.
  EXPECT_EQ(Settings::instance()->findEntry("macros", "5")->getAttribute("name"), "Macro set 5");
  int sets = 0;
  // Adds one for each element and nothing for other nodes, such as text between the sets.
  for (const TeskDomNode* c = macros->firstChild(); c != nullptr; c = c->nextSibling()) sets += c->isElement();
  // Two sets came from the file, and the other eight are defaults put back.
  EXPECT_EQ(sets, 10);
}

}  // namespace
}  // namespace kestrane::test
