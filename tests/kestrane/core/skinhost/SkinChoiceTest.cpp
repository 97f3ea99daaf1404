#include <filesystem>
#include <fstream>
#include <memory>

#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/skinhost/SkinChoice.h"
#include "kestrane/core/skinhost/SkinRevert.h"
#include "support/kestrane/platform/ScriptedFileDialogs.h"
#include "tests/kestrane/core/skinhost/SkinHostFixture.h"

namespace kestrane::test {
namespace {

using platform::BoxAnswer;

TEST_F(SkinHostTest, SkinChoiceIsRawBytesCutAt511) {
  EXPECT_EQ(readSkinChoice(), "tide.skn");  // no choice file
  writeSkinChoice("/skins/dark.skn", false);
  EXPECT_EQ(readFile(configFile("skin.dat")), "/skins/dark.skn");
  EXPECT_EQ(readSkinChoice(), "/skins/dark.skn");
  EXPECT_EQ(services.process->restarts(), 0);

  writeSkinChoice("", false);
  EXPECT_EQ(readSkinChoice(), "");  // an empty file is an empty name, not the default
  writeSkinChoice(std::string(600, 'a'), false);
  EXPECT_EQ(readSkinChoice(), std::string(511, 'a'));

  resetSkinChoice(true);
  EXPECT_EQ(readFile(configFile("skin.dat")), "tide.skn");
  EXPECT_EQ(services.process->restarts(), 1);
}

TEST_F(SkinHostTest, ReadingTheChoiceMakesNoFolderAndFirstTakesTheFormerOnesFiles) {
  std::filesystem::remove_all(configFile(""));
  EXPECT_EQ(readSkinChoice(), "tide.skn");
  EXPECT_FALSE(std::filesystem::exists(configFile("")));

  // The client's former folder is still there on a first start: its choice is the one read.
  const std::filesystem::path former = folder() / "tidefall";
  std::filesystem::create_directories(former);
  std::ofstream(former / "skin.dat", std::ios::binary) << "/skins/old.skn";
  resetSettingsFolders();
  EXPECT_EQ(readSkinChoice(), "/skins/old.skn");
  EXPECT_FALSE(std::filesystem::exists(former / "skin.dat"));

  // Writing makes the folder when it is missing.
  std::filesystem::remove_all(configFile(""));
  std::filesystem::remove_all(former);
  resetSettingsFolders();
  writeSkinChoice("/skins/new.skn", false);
  EXPECT_EQ(readFile(configFile("skin.dat")), "/skins/new.skn");
  EXPECT_TRUE(reports().empty());
}

TEST_F(SkinHostTest, AChoiceThatCannotBeWrittenKeepsTheOldOneAndIsReported) {
  writeSkinChoice("/skins/dark.skn", false);
  std::filesystem::create_directory(configFile("skin.dat.tmp"));  // the temporary file cannot be made
  writeSkinChoice("/skins/light.skn", true);
  EXPECT_EQ(readFile(configFile("skin.dat")), "/skins/dark.skn");
  EXPECT_EQ(reports(), (std::vector<std::string>{"Windows error:\r\nunable to open skin.dat"}));
  EXPECT_EQ(services.process->restarts(), 0);
}

TEST_F(SkinHostTest, ChooseSkinStartsInTheChosenFolderAndRestartsOnOk) {
  auto dialogs = std::make_shared<platform::ScriptedFileDialogs>();
  platform::Services::instance().install(std::shared_ptr<platform::FileDialogService>(dialogs));
  chooseSkinDialog();  // the default skin, cancelled
  writeSkinChoice("/opt/skins/old.skn", false);
  chooseSkinDialog();  // cancelled
  dialogs->answerNext("/home/me/new.skn");
  chooseSkinDialog();
  ASSERT_EQ(dialogs->shown().size(), 3u);
  // The default skin's name starts in the folder it was shipped in.
  EXPECT_EQ(dialogs->shown()[0].folder, (folder() / "skins" / "tide" / "").string());
  EXPECT_EQ(dialogs->shown()[0].fileName, "tide.skn");
  const auto& request = dialogs->shown()[1];
  EXPECT_EQ(request.title, "Choose Skin");
  EXPECT_EQ(request.folder, "/opt/skins/");
  EXPECT_EQ(request.fileName, "old.skn");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].label, "Skin (*.skn)");
  EXPECT_EQ(request.filters[1].pattern, "*.*");
  EXPECT_EQ(request.defaultExtension, "skn");
  EXPECT_EQ(readSkinChoice(), "/home/me/new.skn");
  EXPECT_EQ(services.process->restarts(), 1);
}

// A skin's bare name is a shipped skin's: looked up from the program's own file, in a build tree's
// layout (skins/ beside the program) and then an installation's, never in the working directory
// (the test's folder, which holds a file of each name).
TEST_F(SkinHostTest, ASkinNameIsLookedUpFromTheProgramNeverInTheWorkingDirectory) {
  const std::filesystem::path root = folder();
  services.process->setProgramFile((root / "bin" / "kestrane").string());
  const std::string built = (root / "bin" / "skins" / "").string();
  const std::string installed = (root / "share" / "kestrane" / "skins" / "").string();
  EXPECT_EQ(shippedSkinFolders(), (std::vector<std::string>{built, installed}));

  for (const char* name : {"dark.skn", "both.skn", "missing.skn"}) writeFile(name, kTestSkin);
  writeFile("bin/missing.skn", kTestSkin);  // loose beside the program: not a shipped skin
  writeFile("share/kestrane/skins/dark/dark.skn", kTestSkin);
  writeFile("share/kestrane/skins/both/both.skn", kTestSkin);
  writeFile("bin/skins/both/both.skn", kTestSkin);
  struct Case {
    std::string path;
    std::string located;
  };
  for (const Case& c : std::vector<Case>{
           {"dark.skn", installed + "dark/dark.skn"},
           {"both.skn", built + "both/both.skn"},
           // Not shipped: where an installation would keep it, so that the load fails naming it.
           {"missing.skn", installed + "missing/missing.skn"},
           {"/elsewhere/mine.skn", "/elsewhere/mine.skn"},
           {"", ""},
       })
    EXPECT_EQ(locateSkinFile(c.path), c.located) << c.path;

  // Without the program's file there is nowhere to look.
  for (const char* program : {"", "bin/kestrane"}) {
    services.process->setProgramFile(program);
    EXPECT_TRUE(shippedSkinFolders().empty()) << program;
    EXPECT_EQ(locateSkinFile("dark.skn"), "") << program;
  }
}

TEST_F(SkinHostTest, WithTheDefaultSkinAReportIsOnlyAPopup) {
  askRevertSkin("Broken");
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_EQ(services.boxes->shown()[0].request.title, "Error");
  EXPECT_EQ(services.process->restarts(), 0);
}

TEST_F(SkinHostTest, AnotherSkinAsksToRevertWithThePumpPaused) {
  ASSERT_TRUE(form().loadSkin(writeFile("other.skn", kTestSkin)));
  services.boxes->answerNext(BoxAnswer::No);
  askRevertSkin("Broken");
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  const auto& box = services.boxes->shown()[0].request;
  EXPECT_EQ(box.title, "Skin Problem");
  EXPECT_EQ(box.text, "Broken\nDo you want to revert to the default skin?");
  EXPECT_EQ(services.link->events, (std::vector<std::string>{"pump off", "pump on"}));
  EXPECT_FALSE(std::filesystem::exists(configFile("skin.dat")));

  services.boxes->answerNext(BoxAnswer::Yes);
  askRevertSkin("Broken");
  EXPECT_EQ(readFile(configFile("skin.dat")), "tide.skn");
  EXPECT_EQ(services.process->restarts(), 1);
}

TEST_F(SkinHostTest, AFailedLoadKeepsTheNameAndSaysWhy) {
  const std::string bad = writeFile("bad.skn", "<skin>\n<form name=\"x\" colr=\"1\"/>\n</skin>\n");
  EXPECT_FALSE(form().loadSkin(bad));
  EXPECT_EQ(form().skinFileName(), bad);
  EXPECT_NE(form().lastLoadError().find(":2"), std::string::npos) << form().lastLoadError();
  // The skin loaded before stays usable.
  EXPECT_NE(form().findObject("Label", false), nullptr);
}

}  // namespace
}  // namespace kestrane::test
