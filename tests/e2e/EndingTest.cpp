// The desktop ending the program (SIGTERM, as when the session ends): the orderly end, with the
// "quit" for the server and status 0, also while a box waits for an answer; and a box that the
// server's lines raise stays in front with the keyboard. A server that floods the program right at
// the start neither keeps the splash up nor holds the end back, and of thousands of dialogs, or of
// controls, it opens no more than its caps.
#include <chrono>
#include <csignal>
#include <regex>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Ending : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    const int port = startServer("ending.scn");
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)});
    ASSERT_TRUE(x.waitForWindow("Ending Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  }
};

TEST_F(Ending, TheDesktopsRequestEndsTheProgramInOrder) {
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(Ending, ABoxWaitingForAnAnswerDoesNotHoldTheEndBack) {
  // The switch between chat and commands asks before it switches.
  const auto windows = steadyReport("MainInput");
  ASSERT_TRUE(windows.has_value());
  const ReportedWindow* modeSwitch = windows->object("CommandInputMode");
  ASSERT_NE(modeSwitch, nullptr) << windows->text();
  click(modeSwitch->rect.x + modeSwitch->rect.width / 2, modeSwitch->rect.y + modeSwitch->rect.height / 2);
  ASSERT_TRUE(x.waitForWindow("Confirm Chat Mode", kPatience).has_value()) << clientErrors();
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

class ServerBox : public EndToEnd {};

TEST_F(ServerBox, TheEndAskedForWhileARunOfBoxesShowsComesWithoutTheLaterBoxes) {
  const int port = startServer("errorboxes.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Error", kPatience).has_value()) << serverErrors() << clientErrors();
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(ServerBox, ABoxRaisedByTheServersLinesStaysInFrontWithTheKeyboard) {
  const int port = startServer("skinbox.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto box = x.waitForWindow("Skin Problem", kPatience);
  ASSERT_TRUE(box.has_value()) << clientErrors();
  // The splash's time ends meanwhile, and the main window comes forward: behind the box.
  std::this_thread::sleep_for(kSplashTime + 1500ms);
  screenshot("server-box");
  EXPECT_EQ(x.activeWindow(), box);
  // Escape answers it as its close button does; the server's lines go on.
  press("Escape");
  ASSERT_TRUE(x.waitForWindow("Box Answered", kPatience).has_value()) << clientErrors();
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

// What a hostile server sends right after the greeting, as lines of a scenario.
struct Flood {
  const char* name;
  std::string lines;
};

std::string streamWindows(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const std::string id = "flood" + std::to_string(i);
    lines += "send <streamWindow id='" + id + "' title='W'/><pushStream id='" + id + "'/>a line<popStream/>\n";
  }
  return lines;
}

std::string dialogOfLabels(int count) {
  std::string line = "send <openDialog id='big' title='Big' width='600' height='400'><d>";
  for (int i = 0; i < count; ++i)
    line += "<label id='l" + std::to_string(i) + "' value='label' top='" + std::to_string(i * 2) + "' left='4'/>";
  return line + "</d></openDialog>\n";
}

class Flooded : public EndToEnd, public ::testing::WithParamInterface<Flood> {};

TEST_P(Flooded, TheSplashGoesAfterItsTimeAndTheEndComesInOrder) {
  const int port = startServer("flood.scn", {{"FLOOD", GetParam().lines}});
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  // Taking the flood in may be slow (a sanitizer build on two cores); once it is in, the program
  // answers at once.
  ASSERT_TRUE(x.waitForWindow("Flood Ready", 4 * kPatience).has_value()) << serverErrors() << clientErrors();
  const auto gone = reportWhen(splashGone);
  screenshot(std::string("flooded-") + GetParam().name);
  ASSERT_TRUE(gone.has_value()) << "the program did not answer" << clientErrors();
  const ReportedWindow* splash = gone->window("Splash");
  EXPECT_TRUE(splash == nullptr || !splash->shown) << gone->text();
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

INSTANTIATE_TEST_SUITE_P(Server, Flooded,
                         ::testing::Values(Flood{"StreamWindows", streamWindows(2000)},
                                           Flood{"TensOfThousandsOfStreamWindows", streamWindows(20000)},
                                           Flood{"DialogOfLabels", dialogOfLabels(2000)},
                                           Flood{"WindowWithAHugeTitle", "send <streamWindow id='big' title='" +
                                                                             std::string(3'500'000, 'w') + "'/>\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialogs a hostile server floods the program with, each of its own id and title ("D" and its
// number).
std::string dialogs(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const std::string k = std::to_string(i);
    lines += "send <openDialog id='x" + k + "' title='D" + k +
             "' location='center' width='120' height='60'><d><label id='l' value='dialog " + k +
             "' width='100' height='18'/></d></openDialog>\n";
  }
  return lines;
}

// The most dialogs the program lets a server have open at once.
constexpr int kDialogCap = 200;

// How many frames of the flood's dialogs the report shows.
int floodDialogsShown(const ReportedWindows& r) {
  int shown = 0;
  for (const ReportedWindow& w : r.entries()) {
    const bool flood =
        w.label.size() > 1 && w.label[0] == 'D' && w.label.find_first_not_of("0123456789", 1) == std::string::npos;
    if (!w.object && w.name == "FloatWin" && flood && w.shown) ++shown;
  }
  return shown;
}

class FloodedWithDialogs : public EndToEnd {};

TEST_F(FloodedWithDialogs, TheFirstOnesUpToTheCapOpenAndTheEndComesInOrder) {
  // How soon the program answers and ends is the benchmark's (bench/dialog_flood); here, that it
  // does, with no more dialogs than the cap open.
  constexpr int kRequested = 4000;
  const int port = startServer("flood.scn", {{"FLOOD", dialogs(kRequested)}});
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Flood Ready", 4 * kPatience).has_value()) << serverErrors() << clientErrors();
  const auto opened = reportWhen([](const ReportedWindows& r) { return floodDialogsShown(r) >= kDialogCap; });
  screenshot("flooded-dialogs");
  ASSERT_TRUE(opened.has_value()) << clientErrors();
  EXPECT_EQ(floodDialogsShown(*opened), kDialogCap) << "of " << kRequested << " requested";
  EXPECT_NE(opened->window("FloatWin", "D199"), nullptr);
  EXPECT_EQ(opened->window("FloatWin", "D200"), nullptr);
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(clientErrors().find("Error:"), std::string::npos) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

// A hundred dialogs of five thousand labels each, all the server sends: the program makes no more
// controls than its caps allow, in a dialog and in all (it says how many it did not make), and the
// end takes them down in order, with no focus handed over for each.
std::string dialogsOfLabels(int dialogs, int labels) {
  // The debug window open, so that the program writes out what it refuses (and any focus it hands
  // over in vain).
  std::string lines = "send <streamWindow id='debug' title='Debug' location='center'/>\n";
  for (int k = 0; k < dialogs; ++k) {
    lines += "send <openDialog id='h" + std::to_string(k) + "' title='Many " + std::to_string(k) +
             "' location='center' width='600' height='400'><d>";
    for (int n = 0; n < labels; ++n) {
      lines += "<label id='l" + std::to_string(n) + "' value='L" + std::to_string(n) +
               "' width='40' height='12' left='" + std::to_string(n % 14 * 42) + "' top='" +
               std::to_string(n / 14 * 14) + "'/>";
    }
    lines += "</d></openDialog>\n";
  }
  return lines;
}

TEST_F(FloodedWithDialogs, ControlsBeyondTheCapsAreRefusedAndTheEndTakesTheRestDownInOrder) {
  // The caps: controls in one dialog, and in all dialogs together.
  constexpr int kDialogControls = 1000;
  constexpr int kControls = 10000;
  constexpr int kDialogs = 100;
  constexpr int kLabels = 5000;
  const int port = startServer("flood.scn", {{"FLOOD", dialogsOfLabels(kDialogs, kLabels)}});
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Flood Ready", 4 * kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(report().has_value()) << "the program does not answer" << clientErrors();
  screenshot("flooded-controls");
  // What each dialog made, from what it did not.
  const std::string errors = clientErrors();
  int made = 0;
  for (int k = 0; k < kDialogs; ++k) {
    const std::regex said("Too many controls, ([0-9]+) of h" + std::to_string(k) + " not made");
    std::smatch refused;
    ASSERT_TRUE(std::regex_search(errors, refused, said)) << "h" << k;
    const int own = kLabels - std::stoi(refused[1]);
    EXPECT_LE(own, kDialogControls) << "h" << k;
    if (k == 0) {
      EXPECT_EQ(own, kDialogControls);
    }
    made += own;
  }
  // The dialogs' own scroll bars are controls too.
  EXPECT_LE(made, kControls);
  EXPECT_GT(made, kControls - 2 * kControls / kDialogControls);
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(clientErrors().find("ignoring ensure focus"), std::string::npos);
  EXPECT_EQ(clientErrors().find("Error:"), std::string::npos) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
