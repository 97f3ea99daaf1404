// A dialog's map over the real downloads (libcurl) from a portal on loopback, through the dialog
// manager: the hotspot file and the picture come from the web server, a "zoom" that came first is
// applied when the picture arrives, and clicks on places send the raw "_map" lines.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kestrane/core/web/UrlReader.h"
#include "kestrane/platform/wx/CurlDownloads.h"
#include "support/kestrane/platform/LoopbackHttpServer.h"
#include "tests/kestrane/dialogs/map/MapFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// The portal is the loopback web server.
class LoopbackPortalLinks : public RecordingDialogLinks {
 public:
  explicit LoopbackPortalLinks(const platform::LoopbackHttpServer& server) : server_(server) {}
  std::string portalUrl(const std::string& path) override { return server_.url(path); }

 private:
  const platform::LoopbackHttpServer& server_;
};

class MapDownloads : public MapFixture {
 protected:
  MapDownloads()
      : curl(std::make_shared<platform::CurlDownloads>(*services.clock, *services.clock, 5000)),
        portalLinks_(std::make_shared<LoopbackPortalLinks>(server)),
        portalInstallation_(portalLinks_) {
    platform::Services::instance().install(std::shared_ptr<platform::DownloadService>(curl));
    server.serve("/gatehall/info/tfcontent/harbour.htm", kHotspotFile, "text/html");
    server.serve("/images/tfcontent/harbour.jpg", "PICTURE 600 400", "image/jpeg");
  }

  // Ticks the downloads until nothing is in flight.
  bool settle() {
    for (int step = 0; step < 2000; ++step) {
      if (UrlReader::requestsInFlight() == 0) return true;
      services.clock->advance(platform::CurlDownloads::kPollMillis);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return UrlReader::requestsInFlight() == 0;
  }

  platform::LoopbackHttpServer server;
  std::shared_ptr<platform::CurlDownloads> curl;

 private:
  std::shared_ptr<LoopbackPortalLinks> portalLinks_;
  DialogLinksInstallation portalInstallation_;
};

TEST_F(MapDownloads, AZoomBeforeThePictureAppliesAndClicksOnPlacesSendRawMapLines) {
  MapControl* m = openMap();
  ASSERT_NE(m, nullptr);
  serverLine("<mapInfo id='m' zoom='50' pos='inn'/>");
  EXPECT_FALSE(m->hasPicture());
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.requestsFor("/gatehall/info/tfcontent/harbour.htm"), 1u);
  EXPECT_EQ(server.requestsFor("/images/tfcontent/harbour.jpg"), 1u);
  ASSERT_TRUE(m->hasPicture());
  EXPECT_EQ(m->zoom(), 50);
  EXPECT_EQ(control("d", "m")->width, "300");
  EXPECT_EQ(m->position(), (MapPoint{120, 60}));
  sent();

  struct Case {
    int zoom;
    skin::Point point;
    Lines sent;
  };
  for (const Case& c : {Case{50, {10, 10}, {"_map dock"}}, Case{50, {15, 15}, {}}, Case{100, {20, 20}, {"_map dock"}},
                        Case{100, {10, 20}, {}}}) {
    serverLine("<mapInfo id='m' zoom='" + std::to_string(c.zoom) + "'/>");
    mapWindows->press(mapWindow(), c.point);
    mapWindows->leftUp(mapWindow());
    EXPECT_EQ(sent(), c.sent) << c.zoom << " at " << c.point.x << "," << c.point.y;
  }
}

TEST_F(MapDownloads, AMissingPictureLeavesTheLoadingObject) {
  platform::LoopbackHttpServer::Answer missing;
  missing.status = 404;
  missing.body = "gone";
  server.serve("/images/tfcontent/harbour.jpg", missing);
  MapControl* m = openMap();
  ASSERT_TRUE(settle());
  EXPECT_FALSE(m->hasPicture());
  EXPECT_NE(m->loadingElement(), nullptr);
  EXPECT_EQ(m->hotspots().size(), 3u);
}

}  // namespace
}  // namespace kestrane::test
