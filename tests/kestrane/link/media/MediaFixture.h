#pragma once
// Pictures and music headless: the stream windows' fixture with the program's picture and sound
// seams installed over fake picture windows, downloads the test ends by hand, the game "DR" and a
// scratch data folder for the music cache.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "kestrane/link/media/FEpicture.h"
#include "kestrane/link/media/MediaForStreams.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/media/ResourceNames.h"
#include "support/kestrane/link/media/FakePictureWindows.h"
#include "support/kestrane/platform/FixedUserFolders.h"
#include "support/kestrane/platform/ScriptedDownloads.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {

class MediaFixture : public StreamsFixture {
 protected:
  MediaFixture()
      : downloads(std::make_shared<platform::ScriptedDownloads>()),
        pictures(std::make_shared<FakePictureWindows>()),
        picturesInstallation_(pictures),
        mediaInstallation_(std::make_shared<MediaForStreams>()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-media-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern + "/";
    auto& s = platform::Services::instance();
    s.install(std::shared_ptr<platform::DownloadService>(downloads));
    s.install(std::shared_ptr<platform::UserFolders>(std::make_shared<platform::FixedUserFolders>(folder)));
    setResourceGameCode("DR");
    MediaSwitches::instance().musicOff = false;
    clientFlags().debugOutput = true;
  }
  ~MediaFixture() override {
    FEpicture::clearAll();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::string folder;
  std::shared_ptr<platform::ScriptedDownloads> downloads;
  std::shared_ptr<FakePictureWindows> pictures;

 private:
  PictureWindowsInstallation picturesInstallation_;
  StreamMediaInstallation mediaInstallation_;
};

}  // namespace kestrane::test
