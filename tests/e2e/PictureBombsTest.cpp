// Pictures from the portal whose headers claim sizes no decoder should make (a negative width, a
// height of -2,147,483,647, 30,000 a side in RLE8 or GIF), as a map's picture and icon and as
// dialog images: the program refuses them, no toolkit assertion is reached (its box would ignore
// the signal to end, and a second one would end the program), and it ends in order when asked.
// Small files claiming sizes a decoder can make, 8,192 x 8,190 in RLE8, twenty in the story, one
// in each of twenty-four dialogs and twenty in one more: the program's memory stays within its one
// budget of decoded pictures. A picture whose decoding takes seconds, shown at twenty sizes, holds
// neither the player's keys nor the end; one padded to 32 MB, shown at sixty, is not kept sixty
// times.
#include <algorithm>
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
  // The sockets the program holds now.
  int sockets() const {
    int found = 0;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(client->pid()) + "/fd", ec)) {
      if (std::filesystem::read_symlink(entry.path(), ec).string().starts_with("socket:")) ++found;
    }
    return found;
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

// Sixteen story pictures whose bodies are each some 32 MB (a header the budget refuses, and
// padding), asked for all at once: more than the program may hold, were they all on their way
// together. It fetches a few at a time, with a few connections, holds no more than its budget of
// bodies on their way, and gives the memory back once they are done. (bench/fat_pictures times
// sixty pictures of a picture that decodes.)
TEST_F(PictureBombs, FatStoryPicturesComeAFewAtATimeAndTheirMemoryGoesBack) {
  constexpr int kPictures = 16;
  // The transfers the program runs at once; each is a connection.
  constexpr int kDownloadsAtOnce = 6;
  // What the address sanitizer keeps of the memory freed, to find late uses of it (its default).
  constexpr long kQuarantineKilobytes = testsupport::kSanitizerBuild ? 256 * 1024 : 0;
  // Beyond what the program held before: the bodies on their way (64 MB, and the oldest one's 32),
  // and a body or two handed on to be decoded; far less than the pictures together.
  constexpr long kMostMoreKilobytes = 320 * 1024 + kQuarantineKilobytes;
  constexpr long kMostMoreAfterKilobytes = 100 * 1024 + kQuarantineKilobytes;
  const std::string art = folder() + "/portal/pnx/DEMO-art";
  std::filesystem::create_directories(art);
  std::string fat = test::bmpBytes(30000, 30000);
  fat.resize((32u << 20) - 4096, '\0');
  std::ofstream(art + "/fat.jpg", std::ios::binary) << fat;
  fat.clear();
  fat.shrink_to_fit();
  std::string pictures;
  for (int i = 0; i < kPictures; ++i) {
    const std::string name = "fat" + std::to_string(i);
    std::filesystem::create_symlink(art + "/fat.jpg", art + "/" + name + "_t.jpg");
    pictures += "send <resource picture=\"" + name + "\"/>\nsend A fat picture, number " + std::to_string(i) + ".\n";
  }
  const std::string portalAddress = startPortal(folder() + "/portal");
  const int port = startServer("fatpictures.scn", {{"PICTURES", pictures}});
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  ASSERT_TRUE(x.waitForWindow("Pictures Coming", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();

  // The memory and sockets (the display's, the server's) before the pictures come; the most while
  // they do.
  const std::optional<Memory> start = memory();
  ASSERT_TRUE(start.has_value()) << "the program has gone" << clientErrors();
  const long mostPeak = start->now + kMostMoreKilobytes;
  const int before = sockets();
  int most = before;
  type("pictures\n");
  std::optional<Memory> seen;
  const auto allRefused = [&] { return count(clientErrors(), "Story picture refused: ") >= kPictures; };
  // Moving half a gigabyte through the program takes a while on a loaded machine.
  const auto end = std::chrono::steady_clock::now() + 4 * kSanitizerSlowdown * kPatience;
  while (!allRefused() && std::chrono::steady_clock::now() < end) {
    seen = memory();
    if (!seen || seen->peak > mostPeak) break;
    most = std::max(most, sockets());
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(seen.has_value()) << "the program has gone" << clientErrors();
  if (seen->peak > mostPeak) client->terminate();
  ASSERT_LE(seen->peak, mostPeak) << "its memory peaked at " << seen->peak / 1024 << " MB, from " << start->now / 1024
                                  << " MB";
  ASSERT_TRUE(allRefused()) << portalLog() << clientErrors();
  EXPECT_EQ(count(portalLog(), "GET /pnx/DEMO-art/fat"), kPictures) << portalLog();
  EXPECT_LE(most - before, kDownloadsAtOnce + 2) << "sockets: " << before << " before, " << most << " at most";

  // Done: the bodies' memory goes back.
  const long mostAfter = start->now + kMostMoreAfterKilobytes;
  const auto after = std::chrono::steady_clock::now() + kPatience;
  while ((seen = memory()) && seen->now > mostAfter && std::chrono::steady_clock::now() < after)
    std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(seen.has_value()) << "the program has gone" << clientErrors();
  std::printf(
      "%d story pictures of 32 MB: the program's memory went from %ld MB to %ld MB at the peak and back to "
      "%ld MB\n",
      kPictures, start->now / 1024, seen->peak / 1024, seen->now / 1024);
  EXPECT_LE(seen->peak, mostPeak) << "its memory peaked at " << seen->peak / 1024 << " MB";
  EXPECT_LE(seen->now, mostAfter) << "its memory stayed at " << seen->now / 1024 << " MB";
  ASSERT_TRUE(report().has_value()) << "the program does not answer" << clientErrors();

  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(clientErrors().find("Error:"), std::string::npos) << clientErrors();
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
  // The last "next" has reached the game before the program is told to end: a loaded machine may
  // let the program hear of the end before the keys.
  EXPECT_TRUE(x.waitForWindow("Pictures Seen", kPatience).has_value()) << serverErrors();
  EXPECT_EQ(clientErrors().find("refused"), std::string::npos) << clientErrors();
  expectEndedInOrder();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
