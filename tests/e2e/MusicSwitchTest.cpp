// Music switched on in the real program: the tune the server named while music was off is fetched
// from the portal and kept in the music folder, though the server does not name it again.
#include <filesystem>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class MusicSwitch : public EndToEnd {
 protected:
  // Whether the portal was asked for the tune within the time.
  bool tuneFetched(std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (portalLog().find("GET /pnx/DEMO-art/harbour.mid") == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }
};

TEST_F(MusicSwitch, TurningMusicOnPlaysTheTuneNamedWhileItWasOff) {
  const std::string portalAddress = startDemoPortal();
  const int port = startServer("music.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  const auto main = x.waitForWindow("Music Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();
  EXPECT_FALSE(tuneFetched(1000ms)) << "fetched while music is off";

  press("alt+m");
  ASSERT_TRUE(tuneFetched(kSettle * 2)) << portalLog() << clientErrors();
  const std::string kept = folder() + "/data/kestrane/music/DEMO/harbour.mid";
  const auto end = std::chrono::steady_clock::now() + kSettle;
  while (!std::filesystem::exists(kept) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(std::filesystem::exists(kept)) << clientErrors();

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
