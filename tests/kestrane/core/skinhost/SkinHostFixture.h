#pragma once
// A skin host on a small test skin, headless, with every platform service faked. The skin is
// shipped beside the program and loaded under the default skin's name (so reports are "Error"
// pop-ups) unless a test loads it under another name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/skinhost/FakeSkinWindows.h"
#include "support/kestrane/platform/FixedUserFolders.h"

namespace kestrane::test {

inline const char* kTestSkin = R"(<skin name="Test" default="Tip">
  <form name="Form" size="800,600" min="640,480">
    <container name="ClientArea" rect="10,40,780,500" anchor="all"/>
    <static name="Label" rect="0,0,100,20" text="Hello" fill="#102030" color="#405060"/>
    <static name="Clear" rect="0,20,100,20" fill="#11223300" transparent="yes"/>
    <static name="Faint" rect="0,40,100,20" fill="#44556600"/>
    <button name="Okay" rect="200,0,80,24" text="Okay">
      <static name="OkayLabel" rect="2,2,40,10"/>
    </button>
    <check name="Toggle" rect="300,0,20,20"/>
    <container name="Plain" rect="400,0,20,20">
      <container name="Inner" rect="0,0,10,10"/>
    </container>
    <container name="Drop" rect="0,100,50,50" highlight="yes"/>
  </form>
  <form name="Tip" size="300,200"/>
  <form name="missingElement" size="50,50"/>
  <form name="Dialog" size="200,100">
    <static name="Title" rect="0,0,200,20" text="Title"/>
    <container name="Label" rect="0,20,10,10"/>
  </form>
  <form name="Bars" size="16,200">
    <scrollbar name="VScrollBar" rect="0,0,16,200" arrow-size="16"/>
  </form>
</skin>
)";

inline const std::string kMorePopups = "\r\n\r\nDo you want to see more popup messages this run?";

class SkinHostTest : public ::testing::Test {
 protected:
  SkinHostTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("skinhost-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        savedCwd_(std::filesystem::current_path()) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "config");
    platform::Services::instance().install(std::shared_ptr<platform::UserFolders>(
        std::make_shared<platform::FixedUserFolders>((folder_ / "config").string() + "/")));
    resetSettingsFolders();
    // The program sits in the test's folder, its shipped skins in skins/ beside it. The working
    // directory is that folder too: a skin found there by a bare name would be a fault.
    services.process->setProgramFile((folder_ / "kestrane").string());
    std::filesystem::current_path(folder_);
    host = std::make_unique<SkinHost>(&windows, windows);
    useSkin(kTestSkin);
  }
  ~SkinHostTest() override {
    host.reset();
    resetSettingsFolders();
    std::filesystem::current_path(savedCwd_);
    std::filesystem::remove_all(folder_);
  }

  SkinForm& form() { return host->form(); }
  skin::Engine& engine() { return host->engine(); }

  // Loads skin text as the default skin, shipped beside the program.
  void useSkin(const std::string& text) {
    writeFile("skins/tide/tide.skn", text);
    EXPECT_TRUE(form().loadSkin("tide.skn")) << form().lastLoadError();
  }
  // A file in the test's folder (its folders made); its absolute path.
  std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path configFile(const std::string& name) { return folder_ / "config" / name; }
  const std::filesystem::path& folder() const { return folder_; }

  // The texts of the skin reports shown so far ("Error" pop-ups without their question), and
  // forgets them.
  std::vector<std::string> reports() {
    std::vector<std::string> texts;
    for (const auto& shown : services.boxes->shown()) {
      std::string text = shown.request.text;
      if (text.size() >= kMorePopups.size() && text.ends_with(kMorePopups))
        text.resize(text.size() - kMorePopups.size());
      texts.push_back(text);
    }
    services.boxes->clear();
    return texts;
  }

  ClientTestServices services;
  FakeSkinWindows windows;
  std::unique_ptr<SkinHost> host;

 private:
  std::filesystem::path folder_;
  std::filesystem::path savedCwd_;
};

}  // namespace kestrane::test
