// The import of script files, from the import choice of the scripts dialog and from its macro
// command, on files of a temporary folder and the scripted file dialog, down to the settings store
// and the records for its server copy.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/dialogs/scripts/ImportScript.h"
#include "kestrane/dialogs/scripts/ScriptImport.h"
#include "kestrane/dialogs/scripts/ScriptsDialog.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"
#include "support/kestrane/platform/ScriptedFileDialogs.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;
using platform::BoxAnswer;

// Drives script import from files on disk to the settings and checks the message boxes shown on
// the way. A test writes its files, queues their paths as the next answer of the scripted file
// dialog, queues box answers where a question is due, and then starts the import. Both queues have
// to be filled first, because the import asks while it runs. The outcome is read back from the
// shared Settings instance, its record of changes and boxes(), which hands over the messages shown
// since its last call and forgets them.
class ScriptImportTest : public PopupFixture {
 protected:
  ScriptImportTest() {
    std::filesystem::create_directories(folder_);
    // The fixture keeps its own reference to the installed object, so answers queued later through
    // files reach the service the import asks.
    platform::Services::instance().install(std::shared_ptr<platform::FileDialogService>(files));
    boxes();
    Settings::instance()->changes().clear();
  }
  // The dialogs are reached through static functions and not owned by the fixture, so a test left
  // early by a failed ASSERT could leave one open. This body runs before the members and the base
  // fixture are destroyed, while the faked windows still exist.
  ~ScriptImportTest() override {
    ScriptsDialog::closeDialog();
    ImportScript::closeDialog();
    std::filesystem::remove_all(folder_);
  }

  // Binary mode keeps "\r\n" and embedded NULs as given. The stream is a temporary that closes at
  // the end of its statement, so the file is complete before its path is handed out.
  std::string write(const std::string& name, const std::string& content) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  void importCommand() {
    MacroCommand* command = MacroCommand::find("ImportVantryScripts");
    ASSERT_NE(command, nullptr);
    command->execute("");
  }
  // Names are compared exactly, so "hunt" and "Hunt" are different scripts. "(none)" tells a
  // missing script from one whose text is empty.
  std::string storedText(const std::string& name) {
    for (TeskDomNode* s = Settings::instance()->findSection("scripts")->firstChild(); s != nullptr;
         s = s->nextSibling()) {
      if (s->isElement() && s->getAttribute("name") == name) return Script(*s).getText();
    }
    return "(none)";
  }
  // Puts a script straight into the settings, without a dialog. The element is filled before it is
  // moved away, and the change record is emptied last, so that a test finds there just what the
  // import adds.
  void storeScript(const std::string& name, const std::string& comment, const std::string& text) {
    auto element = TeskDomNode::createElement("s");
    Script(name, comment, text).save(*element);
    Settings::instance()->addToSection("scripts", std::move(element));
    Settings::instance()->changes().clear();
  }

  std::shared_ptr<platform::ScriptedFileDialogs> files = std::make_shared<platform::ScriptedFileDialogs>();

 private:
  // The process id and the test's name keep test runs in parallel from sharing a folder. The
  // current test's info exists here because gtest builds the fixture while that test is running.
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("kestrane-import-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(ScriptImportTest, TheImportChoiceTurnsEachChosenFileIntoAScriptNamedAfterIt) {
  // The length 16 is needed because a plain literal would end at its first NUL: "put a\r\n" is 7
  // characters, the NUL makes 8, "put b\r\n" makes 15, and the literal's own terminator is the
  // 16th.
  files->answerNextFiles({write("hunt.cmd", "put look\r\nput search\r\n"), write("Hunt.vnt", "put sit\r\n"),
                          write("nul.cmd", std::string("put a\r\n\0put b\r\n", 16)),
                          write("caf\xc3\xa9.vnt", "put sip\r\n")});
  ScriptsDialog::instance();
  ASSERT_NE(ScriptsDialog::existing(), nullptr);
  click(ScriptsDialog::existing()->popup(), "ScriptImport");
  EXPECT_EQ(ScriptsDialog::existing(), nullptr);
  ImportScript* choice = ImportScript::existing();
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(popups->find(choice->popup().window())->title, "Select Type");
  // The other type is preselected, so the click on "Vantry" below is what decides the filters
  // checked further down.
  EXPECT_TRUE(choice->popup().form()->findChild("TidefallEscape", false)->isChecked());
  click(choice->popup(), "Vantry");
  click(choice->popup(), "Okay");
  EXPECT_EQ(ImportScript::existing(), nullptr);
  // The import runs once the click has returned.
  EXPECT_TRUE(files->shown().empty());
  services.clock->advance(10);

  ASSERT_EQ(files->shown().size(), 1u);
  const platform::OpenFileRequest& request = files->shown()[0];
  EXPECT_EQ(request.title, "Select Vantry script file(s) to import");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].label, "Vantry Scripts (*.vnt;*.cmd)");
  EXPECT_EQ(request.filters[0].pattern, "*.vnt;*.cmd");
  EXPECT_EQ(boxes(), Lines{"Import finished: Import finished."});
  EXPECT_EQ(storedText("hunt"), "put look\r\nput search\r\n");
  EXPECT_EQ(storedText("Hunt"), "put sit\r\n");
  // The text ends at the first NUL: of the 16 bytes written, the first 7 are kept.
  EXPECT_EQ(storedText("nul"), "put a\r\n");
  // A file name in UTF-8 names the script in the client's text.
  EXPECT_EQ(storedText("caf\xe9"), "put sip\r\n");
  // Each addition reaches the server's copy with its script.
  const std::string& changes = Settings::instance()->changes().text();
  EXPECT_NE(changes.find("hunt"), std::string::npos) << changes;
  EXPECT_NE(changes.find("search"), std::string::npos) << changes;
}

TEST_F(ScriptImportTest, ANameInUseIsReplacedOnlyWhenThePlayerAgrees) {
  storeScript("hunt", "kept comment", "put old\r\n");
  struct Case {
    BoxAnswer answer;
    const char* text;
  } cases[] = {{BoxAnswer::No, "put old\r\n"}, {BoxAnswer::Yes, "put new\r\n"}};
  // The order matters: No leaves the old script in place, so the second pass meets a name in use
  // again.
  for (const Case& c : cases) {
    files->answerNextFiles({write("hunt.vnt", "put new\r\n")});
    services.boxes->answerNext(c.answer);
    importCommand();
    EXPECT_EQ(boxes(), (Lines{"Replace Script: A script named \"hunt\" already exists. Do you to replace it?",
                              "Import finished: Import finished."}));
    EXPECT_EQ(storedText("hunt"), c.text);
  }
  const TeskDomNode* hunt = Script::findStored("hunt");
  ASSERT_NE(hunt, nullptr);
  // The replacement takes over the whole script: the old comment goes with the old text.
  EXPECT_EQ(hunt->getAttribute("comment"), "");
  // One element, replaced in the server's copy, not added a second time.
  int count = 0;
  for (TeskDomNode* s = Settings::instance()->findSection("scripts")->firstChild(); s != nullptr; s = s->nextSibling())
    count += s->isElement() && s->getAttribute("name") == "hunt";
  EXPECT_EQ(count, 1);
  const std::string& changes = Settings::instance()->changes().text();
  // The record covers both passes. It has a replacement and no addition, which relies on
  // storeScript having cleared what its own storing recorded.
  EXPECT_NE(changes.find("<<r>"), std::string::npos) << changes;
  EXPECT_NE(changes.find("new"), std::string::npos) << changes;
  EXPECT_EQ(changes.find("<<a>"), std::string::npos) << changes;
}

TEST_F(ScriptImportTest, AFileThatCannotBeReadIsReportedAndTheOthersAreStillImported) {
  files->answerNextFiles(
      {write("good.cmd", "put ok\r\n"), (std::filesystem::temp_directory_path() / "none.cmd").string()});
  importCommand();
  // Kept in a variable because reading the boxes empties them, and two lines are checked.
  const Lines shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  // The 45 characters end just after "none", the start of the missing file's name; the rest of the
  // message is left open.
  EXPECT_EQ(shown[0].substr(0, 45), "Import of script failed: Failed to open: none");
  EXPECT_EQ(shown[1], "Import finished: Import finished.");
  EXPECT_EQ(storedText("good"), "put ok\r\n");
}

TEST_F(ScriptImportTest, TooManyNamesOrACancelledDialogImportNothing) {
  std::vector<std::string> many;
  // Each path is 130 to 132 characters long, about 132,000 in all. None of the files exists, yet
  // one box is expected and no failure to open, so the refusal comes before any file is read.
  for (int i = 0; i < 1000; ++i) many.push_back("/tmp/" + std::string(120, 'x') + std::to_string(i) + ".cmd");
  files->answerNextFiles(many);
  importCommand();
  EXPECT_EQ(boxes(), Lines{"Import failed - Buffer too small: You can not import that many scripts at once. Try "
                           "importing a smaller number of scripts at a time."});
  importCommand();  // cancelled
  EXPECT_EQ(boxes(), Lines{});
  EXPECT_EQ(Settings::instance()->changes().text(), "");
}

// A file dialog that, while it is open, has the player start the import a second time.
class ReenteringFileDialogs : public platform::ScriptedFileDialogs {
 public:
  // The nested command runs before this call returns, so the outer import is still waiting for its
  // files. Were it not refused, it would open this dialog again and recurse without end.
  std::vector<std::string> openFiles(const platform::OpenFileRequest& request) override {
    if (MacroCommand* command = MacroCommand::find("ImportVantryScripts")) command->execute("");
    return ScriptedFileDialogs::openFiles(request);
  }
};

TEST_F(ScriptImportTest, ASecondImportWhileTheFirstOnesDialogIsOpenIsRefused) {
  platform::Services::instance().install(
      std::shared_ptr<platform::FileDialogService>(std::make_shared<ReenteringFileDialogs>()));
  // No files are queued, so the outer import ends like a cancelled one and the refusal of the
  // nested one is the single box.
  importCommand();
  EXPECT_EQ(boxes(), Lines{"Unable to import scripts: Already in the process of importing scripts."});
  // Once it ended, the import can run again.
  platform::Services::instance().install(std::shared_ptr<platform::FileDialogService>(files));
  files->answerNextFiles({write("again.cmd", "put x\r\n")});
  importCommand();
  EXPECT_EQ(storedText("again"), "put x\r\n");
}

}  // namespace
}  // namespace kestrane::test
