/*
 * Sends markup lines for the app, prompt, popup, skin version and menu tags through the fixture's
 * connection and checks what they lead to: text in the recorded windows, lines sent, boxes shown
 * and events asked of views and automation. Reading one of these records also empties it, so each
 * check sees only what came since the last one and the order of checks matters. Whether a prompt
 * is shown, and the server clock, carry over from one received line to the next within a test.
 */
#include <gtest/gtest.h>

#include "kestrane/core/skinhost/SkinHost.h"
#include "support/kestrane/core/skinhost/FakeSkinWindows.h"
#include "tests/kestrane/link/server/LinkFixture.h"

namespace kestrane::test {
namespace {

using ModeAndPromptTagsTest = LinkFixture;

TEST_F(ModeAndPromptTagsTest, AppSetsTheTitleAndKeepsTheCharactersName) {
  // The second tag has no char attribute, and the name from the first must survive it.
  receiveMarkup("<app char=\"Wren\" title=\"Saltmere Harbour\"/>\n<app title=\"Only a title\"/>\n");
  EXPECT_EQ(takeEvents(), (Lines{"title Saltmere Harbour", "title Only a title"}));
  EXPECT_EQ(server().characterName(), "Wren");
  EXPECT_EQ(output->take(), Lines{});
}

TEST_F(ModeAndPromptTagsTest, APromptShowsOncePerInputLineAndSetsTheServerClock) {
  // -1 is what the clock answers until a prompt has set it.
  EXPECT_EQ(ServerClock::instance().now(), -1);
  receiveMarkup("You wait.<prompt time=\"1700000000\">&gt;</prompt>\n");
  // What came before the prompt goes first; the prompt stays on the main window's open line.
  EXPECT_EQ(output->take(), (Lines{"[smain] You wait.", "[smain] &gt;"}));
  EXPECT_EQ(takeEvents(), (Lines{"pending menu", "scripts hear the prompt"}));
  EXPECT_EQ(output->promptChecks, 1);
  EXPECT_TRUE(server().promptShown());
  // 2500 ms after second 1700000000 the clock has passed two whole seconds, and 500 ms are left to
  // the third.
  services.clock->advance(2500);
  EXPECT_EQ(ServerClock::instance().now(), 1700000002);
  EXPECT_EQ(ServerClock::instance().msToNextSecond(), 500);

  // No new text since: neither shown nor read for the clock; menus and scripts still hear it.
  receiveMarkup("<prompt time=\"5\">&gt;</prompt>\n");
  EXPECT_EQ(output->take(), Lines{});
  EXPECT_EQ(ServerClock::instance().now(), 1700000002);
  EXPECT_EQ(takeEvents(), (Lines{"pending menu", "scripts hear the prompt"}));

  // A number past the 32-bit range is held to it, as the bars read it.
  server().setPromptShown(false);
  // This prompt has no text, yet its time is still read.
  receiveMarkup("<prompt time=\"99999999999\"/>\n");
  EXPECT_EQ(ServerClock::instance().now(), 2147483647);
}

TEST_F(ModeAndPromptTagsTest, APromptsTimeIsReadAsAtoiReadsIt) {
  struct Case {
    const char* time;
    std::int64_t seconds;
  };
  // Blanks and one sign may lead, and reading stops at the first character that is no digit:
  // "0012x4" gives 12, and "- 5" gives 0 because the space comes before any digit.
  const Case cases[] = {
      {" \t42 and more", 42},
      {"+8", 8},
      {"-7", -7},
      {"-99999999999", -2147483648},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"soon", 0},
      {"", 0},
      {"- 5", 0},
      {"0012x4", 12},
  };
  for (const Case& c : cases) {
    // Without this, every prompt after the first would count as a repeat and its time would be
    // skipped, leaving the clock at 42.
    server().setPromptShown(false);
    receiveMarkup(std::string("<prompt time=\"") + c.time + "\"/>\n");
    EXPECT_EQ(ServerClock::instance().now(), c.seconds) << "[" << c.time << "]";
  }
}

TEST_F(ModeAndPromptTagsTest, ThePromptStyleSetting) {
  Settings::instance()->setMisc("promptStyle", "Simple");
  // "Simple" keeps only the "&gt;" of "H&gt;", and that still counts as a shown prompt.
  receiveMarkup("<prompt>H&gt;</prompt>\n");
  EXPECT_EQ(output->take(), (Lines{"[smain] &gt;"}));
  EXPECT_TRUE(server().promptShown());

  Settings::instance()->setMisc("promptStyle", "No");
  server().setPromptShown(false);
  receiveMarkup("<prompt>H&gt;</prompt>\n");
  EXPECT_EQ(output->take(), Lines{});
  EXPECT_FALSE(server().promptShown());
  // So the echo brings the ">" itself.
  server().echoCommand("look");
  EXPECT_EQ(output->take(), (Lines{"[smain] &gt;&gt;<preset id=\"command\">look</preset>\n"}));
}

TEST_F(ModeAndPromptTagsTest, APopupFromTheServerMayEndTheSession) {
  receiveMarkup("<popup message=\"Mind the tide.\"/>\n");
  EXPECT_EQ(boxes(),
            (Lines{"Message from Server: Mind the tide.\r\n\r\nDo you want to see more popup messages this run?"}));

  // Fatal while connected: the notice, the queue aborted, "quit" sent (echoed), then the box.
  server().sendCommand("first", false, true);
  // Waits behind "first", so the abort has something to drop: it is missing from the sent lines
  // below although sent() runs the pacing to its end.
  server().sendCommand("queued", false, true);
  output->take();
  // The attribute counts by being present: empty here and "y" further down are both fatal. A fatal
  // box also leaves out the question about more messages.
  receiveMarkup("<popup fatal=\"\" message=\"You are banned.\"/>\n");
  EXPECT_EQ(output->take(),
            (Lines{"[smain] \n", "[smain] *\n", "[smain] * You are banned.\n", "[smain] *\n",
                   "[smain] *** Send aborted ***\n", "[smain] &gt;<preset id=\"command\">quit</preset>\n"}));
  EXPECT_EQ(sent(), (Lines{"<c>first", "<c>quit"}));
  EXPECT_TRUE(server().quitSent());
  EXPECT_EQ(boxes(), (Lines{"Message from Server: You are banned."}));

  // Fatal while not connected: notice and box, nothing sent.
  server().reset();
  receiveMarkup("<popup fatal=\"y\" message=\"Gone.\"/>\n");
  // Four pieces are the notice alone: the six above without the abort line and the echoed "quit".
  EXPECT_EQ(output->take().size(), 4u);
  EXPECT_FALSE(server().quitSent());
  EXPECT_EQ(boxes(), (Lines{"Message from Server: Gone."}));
}

TEST_F(ModeAndPromptTagsTest, GetSkinVersionRepliesWithTheSkinsVersionOrMissing) {
  receiveMarkup("<getSkinVersion/>\n");
  EXPECT_EQ(sent(), (Lines{"<c>_client skin version missing"}));
  FakeSkinWindows skinWindows;
  SkinHost host(&skinWindows, skinWindows);
  ASSERT_TRUE(host.form().loadSkin(std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn"));
  host.form().findClientArea(1);
  receiveMarkup("<getSkinVersion/>\n");
  const Lines reply = sent();
  ASSERT_EQ(reply.size(), 1u);
  // The version comes from the skin's files, so only the start of the reply is fixed here; the two
  // checks after it rule out "missing" and an empty version.
  EXPECT_EQ(reply[0].rfind("<c>_client skin version ", 0), 0u);
  EXPECT_NE(reply[0], "<c>_client skin version missing");
  EXPECT_NE(reply[0], "<c>_client skin version ");
}

TEST_F(ModeAndPromptTagsTest, NoMenuReleasesTheLinkLineThatWaitedForOne) {
  receiveMarkup("<nomenu/>\n");
  EXPECT_EQ(takeEvents(), (Lines{"hover line cleared"}));
}

}  // namespace
}  // namespace kestrane::test
