// The export dialog on the default skin: the checked groups go to the named file in the export
// layout; a missing name or a file that cannot be written is told and keeps the dialog open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/dialogs/settings/SettingsHelpPages.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/platform/UserFolders.h"
#include "tests/kestrane/dialogs/settings/SettingsDialogsFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// Tests drive the dialog through its skin controls: they type a name, click elements by id, and
// then compare the messages told and the file written.
class ExportDialogTest : public SettingsDialogsFixture {
 protected:
  // Looks the dialog up afresh on each call, because Okay closes it and a reference kept from
  // before would outlive it.
  ExportDialog& dialog() {
    ExportDialog* open = ExportDialog::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  // Paths in these tests are UTF-8 strings, so they are converted before being typed into the
  // field's window. The typed text replaces what stood there.
  void typeFile(const std::string& file) { popups->type(dialog().fileField().window(), platform::fromUtf8(file)); }
};

// Keeps the calls in the order they came, so one comparison shows both which page was opened and
// how often.
class RecordingHelpPages : public SettingsHelpPages {
 public:
  void showExportHelp() override { shown.push_back("export"); }
  void showImportHelp() override { shown.push_back("import"); }
  std::vector<std::string> shown;
};

TEST_F(ExportDialogTest, AltCtrlEOpensItWithEveryGroupCheckedAndOkayWritesTheChosenSections) {
  EXPECT_TRUE(press('E', false, true, true));
  ASSERT_NE(ExportDialog::existing(), nullptr);
  EXPECT_FALSE(popups->mainEnabled);
  for (const char* check :
       {"CustomChk", "NamesChk", "IgnoresChk", "MacrosChk", "VariablesChk", "ScriptsChk", "WindowChk", "PaletteChk"}) {
    // The elements are asked for by id on the dialog's own form, so renaming a check box in the
    // skin breaks this test.
    SkinElement* box = dialog().popup().form()->findChild(check, false);
    ASSERT_NE(box, nullptr) << check;
    EXPECT_TRUE(box->isChecked()) << check;
  }
  // Only the variables and the palette.
  for (const char* check : {"CustomChk", "NamesChk", "IgnoresChk", "MacrosChk", "ScriptsChk", "WindowChk"})
    click(dialog().popup(), check);
  // Gives the variables section an entry, so that the layout check below has a nested line to look
  // at.
  add("vars", "<k name='gate' value='north'/>");
  const std::string file = path("out.xml");
  typeFile(file);
  click(dialog().popup(), "Okay");
  EXPECT_EQ(ExportDialog::existing(), nullptr);
  EXPECT_TRUE(popups->mainEnabled);
  EXPECT_EQ(boxes(), Lines{});
  const TeskDomNode* vars = Settings::instance()->findSection("vars");
  const TeskDomNode* palette = Settings::instance()->findSection("palette");
  const TeskDomNode* presets = Settings::instance()->findSection("presets");
  // Two checked groups yield three sections, because the palette's box brings the presets along.
  // No separator is added between them: prettyPrint starts a section with its own line break and
  // tab. Just the end tag is preceded by a carriage return and line feed.
  EXPECT_EQ(read(file), "<settings client=\"" + Settings::clientVersion + "\">" + vars->prettyPrint() +
                            palette->prettyPrint() + presets->prettyPrint() + "\r\n</settings>");
  // The comparison above uses prettyPrint on both sides and would accept whatever layout it
  // produced, so the layout is pinned here literally.
  EXPECT_EQ(vars->prettyPrint(), "\n\t<vars>\n\t\t<k name='gate' value='north'/>\n\t</vars>");

  // Opened again, it offers the same file.
  MacroCommand::find("EXPORTDIALOG")->execute("");
  ASSERT_NE(ExportDialog::existing(), nullptr);
  EXPECT_EQ(dialog().fileField().path(), file);
}

// The boxes start checked, so one click on each of the eight clears them all. Okay still writes a
// file then, with no section between the tags.
TEST_F(ExportDialogTest, NoGroupCheckedWritesTheStartTagAndTheEndAlone) {
  ExportDialog::instance();
  for (const char* check :
       {"CustomChk", "NamesChk", "IgnoresChk", "MacrosChk", "VariablesChk", "ScriptsChk", "WindowChk", "PaletteChk"})
    click(dialog().popup(), check);
  typeFile(path("empty.xml"));
  click(dialog().popup(), "Okay");
  EXPECT_EQ(read(path("empty.xml")), "<settings client=\"" + Settings::clientVersion + "\">\r\n</settings>");
}

TEST_F(ExportDialogTest, AMissingNameOrAFileThatCannotBeWrittenIsToldAndTheDialogStays) {
  ExportDialog::instance();
  click(dialog().popup(), "Okay");
  EXPECT_EQ(boxes(), Lines{"No export file specifed: Please specify a file to export your settings to."});
  ASSERT_NE(ExportDialog::existing(), nullptr);

  const std::string nowhere = path("no such folder/out.xml");
  typeFile(nowhere);
  click(dialog().popup(), "Okay");
  // One message is expected here although another was told earlier in the test: boxes() hands over
  // what was told since its last call.
  EXPECT_EQ(boxes(), Lines{"Error: Could not export the settings to [" + nowhere + "]: No such file or directory."});
  ASSERT_NE(ExportDialog::existing(), nullptr);
  // The failed export must not leave a file or create the folder on the way.
  EXPECT_FALSE(std::filesystem::exists(nowhere));

  // A folder in the file's place.
  std::filesystem::create_directory(path("taken.xml"));
  typeFile(path("taken.xml"));
  click(dialog().popup(), "Okay");
  // Kept in a variable because a second call to boxes() would no longer return this message.
  const Lines told = boxes();
  ASSERT_EQ(told.size(), 1u);
  // Only the start is compared, as rfind with position 0 matches nowhere but at the beginning. The
  // reason after the colon is the system's wording for opening a folder as a file, which differs
  // between platforms.
  EXPECT_EQ(told[0].rfind("Error: Could not export the settings to [" + path("taken.xml") + "]: ", 0), 0u) << told[0];
  EXPECT_TRUE(std::filesystem::is_directory(path("taken.xml")));
  ASSERT_NE(ExportDialog::existing(), nullptr);
  EXPECT_FALSE(popups->mainEnabled);
}

TEST_F(ExportDialogTest, BrowseStartsAtTheTypedFileAndTheChosenPathReplacesIt) {
  ExportDialog::instance();
  click(dialog().popup(), "Browse");
  ASSERT_EQ(files->shown().size(), 1u);
  const platform::OpenFileRequest& first = files->shown()[0];
  EXPECT_EQ(first.title, "Save Export File As");
  EXPECT_EQ(first.fileName, "Kestrane.xml");
  EXPECT_EQ(first.folder, platform::homeFolder());  // not the folder the program was started in
  // Without this, the line above would also pass if both folders were empty.
  EXPECT_FALSE(first.folder.empty());
  EXPECT_EQ(first.defaultExtension, "xml");
  ASSERT_EQ(first.filters.size(), 1u);
  EXPECT_EQ(first.filters[0].label, "XML (*.xml)");
  EXPECT_TRUE(first.saving);
  EXPECT_EQ(dialog().fileField().path(), "");  // cancelled

  // The typed file is never created, so the split into folder and name must work on the text of
  // the path alone.
  typeFile(path("mine.xml"));
  // The é takes a name outside ASCII through the answer, the field and the writing of the file.
  files->answerNext(path("chosen é.xml"));
  click(dialog().popup(), "Browse");
  EXPECT_EQ(files->shown()[1].folder, std::filesystem::path(path("mine.xml")).parent_path().string());
  EXPECT_EQ(files->shown()[1].fileName, "mine.xml");
  EXPECT_EQ(dialog().fileField().path(), path("chosen é.xml"));
  click(dialog().popup(), "Okay");
  EXPECT_TRUE(std::filesystem::exists(path("chosen é.xml")));
}

TEST_F(ExportDialogTest, TheHelpButtonsOpenTheirPagesOnceTheHelpIsThereAndDoNothingBefore) {
  ExportDialog::instance();
  click(dialog().popup(), "ExportHelp");
  EXPECT_NE(ExportDialog::existing(), nullptr);
  ImportDialog::instance();
  click(ImportDialog::existing()->popup(), "ImportHelp");
  EXPECT_NE(ImportDialog::existing(), nullptr);

  // The test holds on to the pages as well, to read their record after the clicks.
  auto help = std::make_shared<RecordingHelpPages>();
  SettingsHelpPagesInstallation installed(help);
  click(dialog().popup(), "ExportHelp");
  click(ImportDialog::existing()->popup(), "ImportHelp");
  // Exactly two entries: the clicks made before the installation were dropped, not saved up for
  // later.
  EXPECT_EQ(help->shown, (Lines{"export", "import"}));
}

}  // namespace
}  // namespace kestrane::test
