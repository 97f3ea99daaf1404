#include <gtest/gtest.h>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/platform/Singleton.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane {
namespace {

// What one test leaves behind in the client-wide state goes with its sandbox, so the next test
// (in whatever order they run) starts from nothing.
TEST(Sandbox, ForgetsTheClientWideStateATestLeftBehind) {
  struct Width : SettingsHooks {
    std::optional<int> primaryScreenWidth() override { return 800; }
  };
  // An installation that outlives the sandbox: the sandbox drops what it installed all the same.
  std::unique_ptr<SettingsHooksInstallation> leftOver;
  {
    test::ClientTestServices sandbox;
    Settings::instance()->setMisc("left", "behind");
    clientFlags().popupsEnabled = false;
    leftOver = std::make_unique<SettingsHooksInstallation>(std::make_shared<Width>());
    EXPECT_EQ(settingsHooks().primaryScreenWidth(), 800);
    setSettingsFolder("GS4", "/somewhere/GS4/");
    EXPECT_GE(SingletonList::size(), 3u);
  }
  EXPECT_EQ(SingletonList::size(), 0u);
  EXPECT_FALSE(Settings::exists());
  EXPECT_FALSE(ClientFlags::exists());
  EXPECT_EQ(settingsHooks().primaryScreenWidth(), std::nullopt);
  EXPECT_EQ(settingsFolder(), "");
  EXPECT_EQ(instanceName(), "");
  test::ClientTestServices sandbox;
  EXPECT_EQ(Settings::instance()->getMisc("left"), "");
  EXPECT_TRUE(clientFlags().popupsEnabled);
}

}  // namespace
}  // namespace kestrane
