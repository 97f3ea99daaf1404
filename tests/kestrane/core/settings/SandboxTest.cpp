#include <gtest/gtest.h>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/platform/Singleton.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane {
namespace {

// What one test leaves behind in the client-wide state goes with its sandbox, so the next test
// (in whatever order they run) starts from nothing.
TEST(Sandbox, ForgetsTheClientWideStateATestLeftBehind) {
  {
    test::ClientTestServices sandbox;
    Settings::instance()->setMisc("left", "behind");
    clientFlags().popupsEnabled = false;
    setSettingsFolder("GS4", "/somewhere/GS4/");
    EXPECT_GE(SingletonList::size(), 3u);
  }
  EXPECT_EQ(SingletonList::size(), 0u);
  EXPECT_FALSE(Settings::exists());
  EXPECT_FALSE(ClientFlags::exists());
  EXPECT_EQ(settingsFolder(), "");
  EXPECT_EQ(instanceName(), "");
  test::ClientTestServices sandbox;
  EXPECT_EQ(Settings::instance()->getMisc("left"), "");
  EXPECT_TRUE(clientFlags().popupsEnabled);
}

}  // namespace
}  // namespace kestrane
