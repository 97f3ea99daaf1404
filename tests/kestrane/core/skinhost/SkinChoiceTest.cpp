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
  writeSkinChoice("/opt/skins/old.skn", false);
  chooseSkinDialog();  // cancelled
  dialogs->answerNext("/home/me/new.skn");
  chooseSkinDialog();
  ASSERT_EQ(dialogs->shown().size(), 2u);
  const auto& request = dialogs->shown()[0];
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

TEST_F(SkinHostTest, WithTheDefaultSkinAReportIsOnlyAPopup) {
  askRevertSkin("Broken");
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_EQ(services.boxes->shown()[0].request.title, "Error");
  EXPECT_EQ(services.process->restarts(), 0);
}

TEST_F(SkinHostTest, AnotherSkinAsksToRevertWithThePumpPaused) {
  writeFile("other.skn", kTestSkin);
  ASSERT_TRUE(form().loadSkin("other.skn"));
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
  writeFile("bad.skn", "<skin>\n<form name=\"x\" colr=\"1\"/>\n</skin>\n");
  EXPECT_FALSE(form().loadSkin("bad.skn"));
  EXPECT_EQ(form().skinFileName(), "bad.skn");
  EXPECT_NE(form().lastLoadError().find(":2"), std::string::npos) << form().lastLoadError();
  // The skin loaded before stays usable.
  EXPECT_NE(form().findObject("Label", false), nullptr);
}

}  // namespace
}  // namespace kestrane::test
