#pragma once
// A server dialog holding a map, headless: the dialogs' fixture with the map's fake window side
// and the program's map maker installed. The portal is "https://portal.test".
#include <memory>
#include <string>

#include "kestrane/dialogs/map/MapControl.h"
#include "support/kestrane/dialogs/map/FakeMapWindows.h"
#include "tests/kestrane/dialogs/dynamic/DialogFixture.h"

namespace kestrane::test {

class MapFixture : public DialogFixture {
 protected:
  static constexpr const char* kHotspots = "https://portal.test/gatehall/info/tfcontent/harbour.htm";
  static constexpr const char* kPicture = "https://portal.test/images/tfcontent/harbour.jpg";
  // Three places: the dock (10,10 - 30,30), the inn (100,40 - 140,80), the lighthouse (700,500 -
  // 740,540).
  static constexpr const char* kHotspotFile =
      R"(<map name="harbour"><area shape="rect" coords="10,10,30,30" href="#dock" alt="The dock\r\nBoats">)"
      R"(<area shape="rect" coords="100,40,140,80" href="#inn">)"
      R"(<area shape="rect" coords="700,500,740,540" href="#lighthouse"></map>)";

  MapFixture()
      : mapWindows(std::make_shared<FakeMapWindows>(*windows)),
        mapWindowsInstallation_(mapWindows),
        mapControlsInstallation_(std::make_shared<MapControlMaker>()) {}

  // Opens dialog "d" with map "m" of that size (resident when asked).
  MapControl* openMap(const std::string& size = "width='300' height='200'", const std::string& dialogAttributes = "") {
    open("d", "<map id='m' mapId='harbour' " + size + "/>", dialogAttributes);
    return map();
  }
  MapControl* map() {
    DynamicControl* c = control("d", "m");
    return c != nullptr ? dynamic_cast<MapControl*>(c->mapControl.get()) : nullptr;
  }
  WindowId mapWindow() { return map()->window(); }
  void arrive(const std::string& picture = "PICTURE 600 400") {
    ASSERT_TRUE(downloads->complete(kHotspots, kHotspotFile, "text/html"));
    ASSERT_TRUE(downloads->complete(kPicture, picture, "image/jpeg"));
  }

  std::shared_ptr<FakeMapWindows> mapWindows;

 private:
  MapWindowsInstallation mapWindowsInstallation_;
  MapControlsInstallation mapControlsInstallation_;
};

}  // namespace kestrane::test
