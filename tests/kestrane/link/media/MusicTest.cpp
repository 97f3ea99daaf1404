// The server's music: fetched once, kept in the client's music folder, played through the sound
// service; names that are not plain never reach a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/link/media/MusicCache.h"
#include "kestrane/link/media/MusicPlayer.h"
#include "tests/kestrane/link/media/MediaFixture.h"

namespace kestrane::test {
namespace {

namespace fs = std::filesystem;

// The smallest Standard MIDI File: the header and one empty track.
const std::string kMidi("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xFF\x2F\0", 26);

class MusicTest : public MediaFixture {
 protected:
  static std::string art(const std::string& file) { return portalBaseUrl() + "pnx/DR-art/" + file; }
  std::string cached(const std::string& name) const { return folder + "music/DR/" + name + ".mid"; }
  std::vector<std::string> played() {
    std::vector<std::string> out;
    for (const std::string& e : services.sounds->events)
      if (e.rfind("music ", 0) == 0) out.push_back(e.substr(6));
    return out;
  }
};

TEST_F(MusicTest, MusicIsDownloadedOnceCachedAndPlayed) {
  serverLine("<resource music=\"battle\"/>");
  EXPECT_EQ(downloads->urls, std::vector<std::string>{art("battle.mid")});
  serverLine("<resource music=\"battle\"/>");  // the current music again: nothing
  EXPECT_EQ(downloads->urls.size(), 1u);
  ASSERT_TRUE(downloads->complete(art("battle.mid"), kMidi, "audio/midi"));
  EXPECT_EQ(played(), std::vector<std::string>{cached("battle")});
  EXPECT_TRUE(fs::exists(cached("battle")));
  EXPECT_FALSE(fs::exists(cached("battle") + ".tmp"));

  // Another piece and back: the cached one plays without a download.
  serverLine("<resource music=\"calm\"/>");
  serverLine("<resource music=\"battle\"/>");
  EXPECT_EQ(downloads->urls, (std::vector<std::string>{art("battle.mid"), art("calm.mid")}));
  EXPECT_EQ(played(), (std::vector<std::string>{cached("battle"), cached("battle")}));
  // The calm piece arrives after the music changed: ignored, nothing written.
  EXPECT_TRUE(downloads->complete(art("calm.mid"), kMidi, "audio/midi"));
  EXPECT_EQ(played().size(), 2u);
  EXPECT_FALSE(fs::exists(cached("calm")));
}

TEST_F(MusicTest, TheTitleMusicAndMusicOff) {
  MediaSwitches::instance().musicOff = true;
  serverLine("<FEVersion/>");
  EXPECT_TRUE(downloads->urls.empty()) << "off: only the address is kept";
  EXPECT_EQ(MusicPlayer::instance().musicUrl(), art("12.mid"));
  MusicPlayer::instance().startMusic(true);
  ASSERT_TRUE(downloads->complete(art("12.mid"), kMidi, "audio/midi"));
  EXPECT_TRUE(fs::exists(cached("12")));
  EXPECT_TRUE(played().empty()) << "a finished download plays only when music is on";
}

TEST_F(MusicTest, TurningMusicOnPlaysWhatTheServerNamedWhileItWasOff) {
  // Nothing named yet: turning music on fetches nothing.
  MediaSwitches::instance().musicOff = true;
  toggleMusic(false);
  EXPECT_TRUE(downloads->urls.empty());
  toggleMusic(true);

  // The place's tune arrives while music is off, then music goes on: it is fetched and plays.
  serverLine("<resource music=\"harbour\"/>");
  EXPECT_TRUE(downloads->urls.empty());
  toggleMusic(false);
  EXPECT_EQ(downloads->urls, std::vector<std::string>{art("harbour.mid")});
  ASSERT_TRUE(downloads->complete(art("harbour.mid"), kMidi, "audio/midi"));
  EXPECT_EQ(played(), std::vector<std::string>{cached("harbour")});

  // Off and on again: the kept copy plays at once, with no second download.
  toggleMusic(true);
  toggleMusic(false);
  EXPECT_EQ(downloads->urls.size(), 1u);
  EXPECT_EQ(played(), (std::vector<std::string>{cached("harbour"), cached("harbour")}));
}

TEST_F(MusicTest, TheSwitchSaysSoOnALineOfItsOwnAfterThePrompt) {
  ScrollTextWindow* main = story();
  MediaSwitches::instance().musicOff = true;
  serverLine("You stand on the quay.");
  serverLine("<prompt time='100'>&gt;</prompt>", false);
  toggleMusic(false);
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"You stand on the quay.", ">", "Music on."}));
  // Without a prompt before it, no empty line.
  toggleMusic(true);
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"You stand on the quay.", ">", "Music on.", "Music off."}));
  // The next command is echoed after a prompt of its own, not after the notice.
  serverLine("<prompt time='101'>&gt;</prompt>", false);
  ServerInterface::instance().echoCommand("look");
  EXPECT_EQ(lineTexts(main).back(), ">look");
}

TEST_F(MusicTest, WhatTheServerSendsNeverWritesOutsideTheMusicFolderNorAFileThatIsNoMusic) {
  struct Case {
    const char* name;
    bool asked;
  } cases[] = {{"../../evil", false}, {"a/b", false}, {".hidden", false}, {"a\\b", false}, {"ok-name_1.x", true}};
  for (const Case& c : cases) {
    downloads->urls.clear();
    serverLine(std::string("<resource music=\"") + c.name + "\"/>");
    EXPECT_EQ(!downloads->urls.empty(), c.asked) << c.name;
  }
  // A body that is no MIDI file (an error page, a cut download) is not kept.
  serverLine("<resource music=\"page\"/>");
  ASSERT_TRUE(downloads->complete(art("page.mid"), "<html>not found</html>", "text/html"));
  EXPECT_FALSE(fs::exists(cached("page")));
  EXPECT_NE(debugText().find("not a MIDI file"), std::string::npos);
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) files.push_back(e.path().string());
  const std::vector<std::string> folders{folder + "music", folder + "music/DR"};
  EXPECT_TRUE(files.empty() || files == folders) << files.size();
}

TEST_F(MusicTest, AFailedDownloadIsLoggedAndNotRetriedForTheSameAddress) {
  serverLine("<resource music=\"lost\"/>");
  ASSERT_TRUE(downloads->fail(art("lost.mid"), "http request failed"));
  EXPECT_NE(debugText().find(art("lost.mid") + " failed [http request failed]"), std::string::npos);
  MusicPlayer::instance().startMusic(false);
  EXPECT_EQ(downloads->urls.size(), 1u);
}

TEST_F(MusicTest, MusicAndPictureAddressesAreFetchedWithoutALaunchLine) {
  story();  // the picture's window
  MediaSwitches::instance().imagesOff = false;
  services.debug->clear();
  serverLine("<resource music=\"march\"/>");
  serverLine("Gate.<resource picture=\"gate\"/>");
  EXPECT_EQ(downloads->urls, (std::vector<std::string>{art("march.mid"), art("gate_t.jpg")}));
  // Nothing goes to a browser, so the debug window does not say so.
  EXPECT_EQ(debugText().find("Launching URL"), std::string::npos) << debugText();
}

}  // namespace
}  // namespace kestrane::test
