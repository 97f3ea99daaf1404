// Pictures from the portal whose headers claim sizes no decoder should make (a negative width, a
// height of -2,147,483,647, 30,000 a side in RLE8 or GIF), as a map's picture and icon and as
// dialog images: the program refuses them, no toolkit assertion is reached (its box would ignore
// the signal to end, and a second one would end the program), and it ends in order when asked.
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"
#include "support/kestrane/core/ui/PictureBytes.h"

namespace kestrane::e2e {
namespace {

class PictureBombs : public EndToEnd {};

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

}  // namespace
}  // namespace kestrane::e2e
