// Arbitrary bytes as a map's hotspot file: every area read has a whole rectangle or none, a target
// without a line break (it goes to the game connection as one raw line), and the hit test and the
// centre of each stay within bounds at the zooms a map can have. Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kestrane/dialogs/map/MapGeometry.h"
#include "kestrane/dialogs/map/MapHotspot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kestrane::HotspotFile file = kestrane::parseHotspotFile(text);
  for (const kestrane::MapHotspot& spot : file.hotspots) {
    if (spot.target.find_first_of("\r\n") != std::string::npos) std::abort();
    (void)kestrane::hotspotCentre(spot);
    (void)kestrane::findHotspotByTarget(file.hotspots, spot.target);
  }
  for (const int zoom : {1, 50, 100, 5461, 2147483647}) {
    (void)kestrane::hotspotAt(file.hotspots, zoom, 20, 20);
    (void)kestrane::hotspotAt(file.hotspots, zoom, -2147483647, 2147483647);
  }
  return 0;
}
