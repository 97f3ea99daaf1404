// Pictures from the portal whose headers claim sizes no decoder should make (a negative width, a
// height of -2,147,483,647, 30,000 a side in RLE8 or GIF), as a map's picture and icon and as
// dialog images: the program refuses them, no toolkit assertion is reached (its box would ignore
// the signal to end, and a second one would end the program), and it ends in order when asked.
// Small files claiming sizes a decoder can make, 8,192 x 8,190 in RLE8, twenty in the story, one
// in each of twenty-four dialogs and twenty in one more: the program's memory stays within its one
// budget of decoded pictures. A picture whose decoding takes seconds, shown at twenty sizes, holds
// neither the player's keys nor the end; one padded to 32 MB, shown at sixty, is not kept sixty
// times.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"
#include "e2e/support/DialogImages.h"
#include "e2e/support/FloodServer.h"
#include "support/kestrane/core/ui/PictureBytes.h"

namespace kestrane::e2e {
namespace {

class PictureBombs : public EndToEnd {
 protected:
  // The program's memory now and at its peak, in kilobytes (from its /proc status); none once
  // it has gone.
  struct Memory {
    long now = 0;
    long peak = 0;
  };
  std::optional<Memory> memory() const {
    std::ifstream in("/proc/" + std::to_string(client->pid()) + "/status");
    Memory m;
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string key;
      long kilobytes = 0;
      fields >> key >> kilobytes;
      if (key == "VmRSS:") m.now = kilobytes;
      if (key == "VmHWM:") m.peak = kilobytes;
    }
    if (m.now == 0) return std::nullopt;
    return m;
  }
  static int count(const std::string& text, const std::string& what) {
    int found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
    return found;
  }
};

// What the program may hold at most: itself with its windows (some 150 MB) and its budget of
// decoded pictures. One picture decoded whole would take more.
constexpr long kMostKilobytes = 600 * 1024;

TEST_F(PictureBombs, PicturesClaimingImpossibleSizesAreRefusedAndTheProgramEndsInOrder) {
  const std::string images = folder() + "/portal/images/tfcontent";
  std::filesystem::create_directories(images);
  std::ofstream(images + "/neg.bmp", std::ios::binary) << test::bmpBytes(-5, -2147483647);
  std::ofstream(images + "/rle8.bmp", std::ios::binary) << test::bmpBytes(30000, 30000, 8, 1);
  std::ofstream(images + "/huge.gif", std::ios::binary) << test::gifBytes(30000, 30000, {{30000, 30000}});
  const std::string portalAddress = startPortal(folder() + "/portal");
  const int port = startServer("picturebombs.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  ASSERT_TRUE(x.waitForWindow("Pictures Sent", kPatience).has_value()) << serverErrors() << clientErrors();

  // Every picture was fetched (the icon and an image share one download), and had time to decode.
  const auto fetched = [&] {
    const std::string log = portalLog();
    for (const char* name : {"neg.bmp", "rle8.bmp", "huge.gif"}) {
      if (log.find(std::string("GET /images/tfcontent/") + name) == std::string::npos) return false;
    }
    return true;
  };
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!fetched() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(fetched()) << portalLog() << clientErrors();
  ASSERT_TRUE(report().has_value()) << "the program does not answer" << clientErrors();
  screenshot("picture-bombs");

  EXPECT_TRUE(client->running());
  EXPECT_EQ(clientErrors().find("assert"), std::string::npos) << clientErrors();
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(PictureBombs, StoryPicturesAndDialogImagesStayWithinOneBudgetOfDecodedPictures) {
  const std::string art = folder() + "/portal/pnx/DEMO-art";
  const std::string images = folder() + "/portal/images/tfcontent";
  std::filesystem::create_directories(art);
  std::filesystem::create_directories(images);
  const std::string bomb = test::rle8Bomb();
  for (int i = 1; i <= 20; ++i) std::ofstream(art + "/bigK" + std::to_string(i) + "_t.jpg", std::ios::binary) << bomb;
  std::ofstream(images + "/pK.bmp", std::ios::binary) << bomb;
  const std::string portalAddress = startPortal(folder() + "/portal");
  const int port = startServer("picturebudget.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});

  // Every picture arrives and is refused, or the program's memory grows past what it may hold (it
  // is stopped then, before it takes the machine's).
  std::optional<Memory> seen;
  const auto allRefused = [&] {
    const std::string errors = clientErrors();
    return count(errors, "Story picture refused: ") >= 20 && count(errors, "Dialog image refused: ") >= 44;
  };
  const auto end = std::chrono::steady_clock::now() + 2 * kPatience;
  while (!allRefused() && std::chrono::steady_clock::now() < end) {
    seen = memory();
    if (!seen || seen->peak > kMostKilobytes) break;
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(seen.has_value()) << "the program has gone" << clientErrors();
  if (seen->peak > kMostKilobytes) client->terminate();
  ASSERT_LE(seen->peak, kMostKilobytes) << "its memory peaked at " << seen->peak / 1024 << " MB";
  ASSERT_TRUE(allRefused()) << portalLog() << clientErrors();
  ASSERT_TRUE(x.waitForWindow("Pictures Sent", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(report().has_value()) << "the program does not answer" << clientErrors();
  seen = memory();
  ASSERT_TRUE(seen.has_value());
  EXPECT_LE(seen->peak, kMostKilobytes) << "its memory peaked at " << seen->peak / 1024 << " MB";
  std::printf("20 story pictures and 44 dialog images of 8192 x 8190: the program's memory peaked at %ld MB\n",
              seen->peak / 1024);
  screenshot("picture-budget");

  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(clientErrors().find("Error:"), std::string::npos) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

// A progressive JPEG of 222 bytes claiming 5,600 x 5,600 pixels, within the budget: decoding it
// takes seconds and some hundreds of megabytes, once, on a thread of its own. A command typed as
// it arrives reaches the server at once, and the program, asked to end while it decodes, ends in
// order soon.
TEST_F(PictureBombs, ALargePictureAtTwentySizesHoldsNeitherTheKeysNorTheEnd) {
  const std::string images = folder() + "/portal/images/tfcontent";
  std::filesystem::create_directories(images);
  std::ofstream(images + "/j56.jpg", std::ios::binary) << test::progressiveJpeg(5600, 5600);
  const std::string portalAddress = startPortal(folder() + "/portal");
  FloodServer server;
  ASSERT_NE(server.port(), 0);
  startClient({switchesFor(server.port())}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  ASSERT_TRUE(server.greet("<mode id=\"GAME\"/>\n<app char=\"Tester\" title=\"Pictures Coming\"/>\n", kPatience))
      << clientErrors();
  ASSERT_TRUE(x.waitForWindow("Pictures Coming", kPatience).has_value()) << clientErrors();
  // Greeted already: the dialog goes out at once.
  ASSERT_TRUE(server.greet(twentySizesOf("j56.jpg", "one", "one", 21) + "\n", kPatience));
  const auto opened = reportWhen([](const ReportedWindows& r) {
    const ReportedWindow* w = r.window("FloatWin", "one");
    return w != nullptr && w->shown;
  });
  ASSERT_TRUE(opened.has_value() && opened->window("FloatWin", "one") != nullptr) << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << windowsNow();

  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (portalLog().find("GET /images/tfcontent/j56.jpg") == std::string::npos &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(10ms);
  ASSERT_NE(portalLog().find("GET /images/tfcontent/j56.jpg"), std::string::npos) << portalLog() << clientErrors();
  type("probe");
  press("Return");
  const auto pressed = std::chrono::steady_clock::now();
  const auto came = server.lineCame("<c>probe", kPatience);
  ASSERT_TRUE(came.has_value()) << "the command was lost" << clientErrors();
  EXPECT_LE(*came - pressed, 1000ms * kSanitizerSlowdown) << "the program held the command back";

  expectEndedInOrder(6s * kSanitizerSlowdown);
}

// A 1 x 1 BMP followed by 32 MB of padding (within a download's cap), in three dialogs one after
// the other, each showing it at twenty sizes of their own: the program's memory stays well below
// what sixty copies of the bytes would take, and each dialog shows the picture.
TEST_F(PictureBombs, APaddedPictureAtSixtySizesIsNotKeptSixtyTimes) {
  const std::string images = folder() + "/portal/images/tfcontent";
  std::filesystem::create_directories(images);
  // Its one pixel a colour of its own, to be seen.
  constexpr unsigned long kFatColor = 0x20d040;
  std::ofstream(images + "/fat.bmp", std::ios::binary) << test::paddedBmp(kFatColor, 32'000'000);
  const std::string portalAddress = startPortal(folder() + "/portal");
  const int port = startServer("paddedpicture.scn", {{"FAT1", twentySizesOf("fat.bmp", "f1", "Fat 1", 21)},
                                                     {"FAT2", twentySizesOf("fat.bmp", "f2", "Fat 2", 41)},
                                                     {"FAT3", twentySizesOf("fat.bmp", "f3", "Fat 3", 61)}});
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  ASSERT_TRUE(x.waitForWindow("Pictures Coming", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << windowsNow();

  long peak = 0;
  for (int d = 1; d <= 3; ++d) {
    const std::string title = "Fat " + std::to_string(d);
    const auto opened = reportWhen([&](const ReportedWindows& r) {
      const ReportedWindow* w = r.window("FloatWin", title);
      return w != nullptr && w->shown;
    });
    ASSERT_TRUE(opened.has_value() && opened->window("FloatWin", title) != nullptr) << serverErrors() << clientErrors();
    const bool shown = colorSoon(opened->window("FloatWin", title)->rect, kFatColor, 8);
    const std::optional<Memory> now = memory();
    ASSERT_TRUE(now.has_value()) << "the program has gone" << clientErrors();
    peak = now->peak;
    std::printf("after %d dialogs of the padded picture at twenty sizes: %ld MB, at most %ld MB\n", d, now->now / 1024,
                peak / 1024);
    if (peak > kMostKilobytes) client->terminate();
    ASSERT_LE(peak, kMostKilobytes) << "its memory peaked at " << peak / 1024 << " MB after " << d << " dialogs";
    EXPECT_TRUE(shown) << title << " does not show its picture";
    if (d == 3) screenshot("padded-picture");
    type("next");
    press("Return");
  }
  EXPECT_EQ(clientErrors().find("refused"), std::string::npos) << clientErrors();
  expectEndedInOrder();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
