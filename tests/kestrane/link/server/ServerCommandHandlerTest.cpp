/*
 * Exercises the registration of command handlers and the outgoing lines of the one ServerInterface
 * instance. Handlers enter its table by being constructed and leave it by being destroyed, so the
 * tests steer the table through object lifetimes alone. The fixture swaps the connection for a
 * recording line writer, and the tests compare the exact lines that arrive there. The last test
 * takes the same route through linkHooks(), which reaches the server only while a ServerLinkHooks
 * object is installed.
 */
#include <gtest/gtest.h>

#include <string>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/ServerLinkHooks.h"
#include "support/kestrane/core/linkseam/RecordingServerLines.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane {
namespace {

class NamedHandler : public ServerCommandHandler {
 public:
  explicit NamedHandler(std::string tag) : ServerCommandHandler(std::move(tag)) {}
  TeskDomNode* handle(TeskDomNode*, TeskDomNode*) override { return nullptr; }
};

class ServerCommandHandlerTest : public ::testing::Test {
 protected:
  // The server instance outlives the fixture, so its pointer to lines has to be cleared in the
  // destructor before that member is gone.
  ServerCommandHandlerTest() { ServerInterface::instance().setLineWriter(&lines); }
  ~ServerCommandHandlerTest() override { ServerInterface::instance().setLineWriter(nullptr); }

  test::ClientTestServices services;
  // The handler table frees itself when its last handler leaves; this one keeps it for the test.
  NamedHandler keeper{"zzKeeper"};
  test::RecordingServerLines lines;
};

TEST_F(ServerCommandHandlerTest, RegistersUnderItsExactTagUntilDestroyed) {
  auto& server = ServerInterface::instance();
  {
    NamedHandler handler("zzProbe");
    EXPECT_EQ(server.findHandler("zzProbe"), &handler);
    EXPECT_EQ(server.findHandler("zzprobe"), nullptr);
  }
  EXPECT_EQ(server.findHandler("zzProbe"), nullptr);
}

TEST_F(ServerCommandHandlerTest, DuplicateTagWarnsAndTheNewerKeepsItsRegistration) {
  auto& server = ServerInterface::instance();
  auto older = std::make_unique<NamedHandler>("zzTwice");
  NamedHandler newer("zzTwice");
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_EQ(services.boxes->shown()[0].request.title, "Error");
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // rest of the message open.
  EXPECT_EQ(services.boxes->shown()[0].request.text.rfind("duplicate server command handler for zzTwice\r\n", 0), 0u);
  EXPECT_EQ(server.findHandler("zzTwice"), &newer);
  // The replaced handler going away must not take the tag from the one that replaced it.
  older.reset();
  EXPECT_EQ(server.findHandler("zzTwice"), &newer);
}

TEST_F(ServerCommandHandlerTest, WriteAddsALineFeedAndCommandsAreCut) {
  auto& server = ServerInterface::instance();
  server.write("<sendSettings/>");
  server.sendCommand("", false, true);
  // The cut applies to the command alone: 1200 characters shrink to 1000, and "<c>" and the line
  // feed come on top, which makes a line of 1004 characters.
  server.sendCommand(std::string(1200, 'x'), false, true);
  EXPECT_EQ(lines.take(),
            (std::vector<std::string>{"<sendSettings/>\n", "<c>\n", "<c>" + std::string(1000, 'x') + "\n"}));

  server.setLineWriter(nullptr);  // no connection: nothing goes anywhere
  server.write("<db>lost");
  server.setLineWriter(&lines);
  EXPECT_TRUE(lines.take().empty());
}

TEST_F(ServerCommandHandlerTest, ErrorReportsAreLimitedToFourBetweenCommands) {
  clientFlags().debugOutput = true;
  auto& server = ServerInterface::instance();
  server.sendCommand("look", false, true);
  // Of five reports, 1 to 4 are sent and the fifth goes only to the debug text. The line feed
  // inside each becomes &#xd;, because a raw one would split the report into two lines.
  for (int i = 1; i <= 5; ++i) server.reportError("bad " + std::to_string(i) + "\nline");
  server.sendCommand("look", false, true);
  server.reportError("again");
  EXPECT_EQ(lines.take(), (std::vector<std::string>{"<c>look\n", "<c>_error bad 1&#xd;line\n",
                                                    "<c>_error bad 2&#xd;line\n", "<c>_error bad 3&#xd;line\n",
                                                    "<c>_error bad 4&#xd;line\n", "<c>look\n", "<c>_error again\n"}));
  EXPECT_NE(services.debug->text().find("ERROR LIMIT - bad 5&#xd;line"), std::string::npos);
}

TEST_F(ServerCommandHandlerTest, TheCoreReachesTheConnectionThroughTheLinksHooks) {
  auto& server = ServerInterface::instance();
  server.setPerServerPrefix("settings/game.example.com4900");
  {
    // The hooks stay installed for this block only; the write after it relies on their removal.
    LinkHooksInstallation installed(std::make_shared<ServerLinkHooks>());
    linkHooks().write("<sendSettings/>");
    linkHooks().sendCommand("look", false, true);
    linkHooks().reportError("bad\nline");
    EXPECT_TRUE(linkHooks().isConnected());
    EXPECT_EQ(linkHooks().perServerPrefix(), "settings/game.example.com4900");
  }
  server.setPerServerPrefix("");
  EXPECT_EQ(lines.take(), (std::vector<std::string>{"<sendSettings/>\n", "<c>look\n", "<c>_error bad&#xd;line\n"}));
  // Without the link's hooks the core has no connection.
  linkHooks().write("<db>lost");
  EXPECT_TRUE(lines.take().empty());
}

}  // namespace
}  // namespace kestrane
