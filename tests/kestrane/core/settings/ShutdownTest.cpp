#include <gtest/gtest.h>

#include <memory>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "tests/kestrane/core/settings/SettingsFixture.h"

namespace kestrane::test {
namespace {

using Events = std::vector<std::string>;

// The lines to the server and the link's other events in one order.
struct LinesAmongEvents : ServerLineWriter {
  explicit LinesAmongEvents(std::vector<std::string>& events) : events(events) {}
  void writeLine(const std::string& bytes) override { events.push_back("line " + bytes.substr(0, 8)); }
  std::vector<std::string>& events;
};

struct RecordingShutdownHooks : ClientHooks {
  std::vector<std::string>& events;
  explicit RecordingShutdownHooks(std::vector<std::string>& events) : events(events) {}
  void closeMainWindow(bool connectionHeld) override { events.push_back(connectionHeld ? "close held" : "close"); }
};

class ShutdownTest : public SettingsFixture {
 protected:
  // A character logged in, with an edit not yet flushed.
  void loggedInWithAnEdit() {
    serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>");
    Settings::instance()->setMisc("inputhelp", "n");
    services.link->events.clear();
    services.link->lineWriter = &inOrder;
  }

  LinesAmongEvents inOrder{services.link->events};
};

TEST_F(ShutdownTest, EndingAtOnceWritesTheSettingsSendsQuitAndExits) {
  loggedInWithAnEdit();
  shutdownApplication(1, true);
  EXPECT_EQ(services.link->events, (Events{"line <stgupd>", "quit"}));
  EXPECT_EQ(services.process->exitCodes(), (std::vector<int>{1}));
  EXPECT_EQ(readText(userFolder() / "GS4" / "4711.xml"), Settings::instance()->root()->getMarkup());
  EXPECT_TRUE(clientFlags().shuttingDown);
  EXPECT_EQ(services.sounds->events, (Events{"stop music"}));

  // Once only; and a fatal error that follows does not end the process a second time.
  shutdownApplication(0, true);
  fatalError("late");
  EXPECT_EQ(services.process->exitCodes(), (std::vector<int>{1}));
  EXPECT_EQ(services.link->events, (Events{"line <stgupd>", "quit", "pump off"}));
}

TEST_F(ShutdownTest, AnOrderlyEndClosesTheMainWindowThroughTheProgramsHooks) {
  loggedInWithAnEdit();
  ClientHooksInstallation installed(std::make_shared<RecordingShutdownHooks>(services.link->events));
  shutdownApplication(0, false);
  EXPECT_EQ(services.link->events, (Events{"line <stgupd>", "quit echo", "close held"}));
  EXPECT_TRUE(services.process->exitCodes().empty());
  EXPECT_EQ(services.sounds->events, (Events{"stop music"}));
}

TEST_F(ShutdownTest, WithoutSettingsOrConnectionOnlyTheEndRemains) {
  services.link->lineWriter = nullptr;
  ClientHooksInstallation installed(std::make_shared<RecordingShutdownHooks>(services.link->events));
  shutdownApplication(0, false);
  EXPECT_EQ(services.link->events, (Events{"quit echo", "close"}));
  EXPECT_FALSE(Settings::exists());
}

}  // namespace
}  // namespace kestrane::test
