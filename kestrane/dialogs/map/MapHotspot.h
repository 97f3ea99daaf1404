#pragma once
// One clickable region of a map, and the reader of the hotspot file (an HTML image map from the
// portal) that yields them. The file is outside input: it is searched with plain substring searches,
// never trusted, and what cannot be read whole is left out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

struct MapHotspot {
  // Only rectangles are hit-tested; an area of any other shape is kept but can never be hit.
  static constexpr int kRectangle = 0;
  static constexpr int kOtherShape = 1;

  int shape = kRectangle;
  // In unzoomed picture pixels, as the area's "coords" say.
  int left = 0, top = 0, right = 0, bottom = 0;
  // Sent to the server on a click ("_map " + target) and matched against location ids; holds no
  // line break.
  std::string target;
  std::string tooltip;
  // The hotspot's number in its map (1 for the first), the key of its tooltip.
  std::uint32_t id = 0;
};

struct HotspotFile {
  std::vector<MapHotspot> hotspots;
  // What was wrong with the file, one debug line each.
  std::vector<std::string> notes;
};

// Reads the areas of an image map: "<area" (or, where none follows, "<AREA") up to its ">", with the
// double-quoted values of "coords", "href", "alt" and "shape". An area lacking one of "coords",
// "href" or "shape", or whose rectangle has fewer than four numbers, is skipped.
HotspotFile parseHotspotFile(std::string_view text);

// The area's "alt" text as a tooltip: each written "\r\n" becomes a line break.
std::string tooltipText(std::string_view alt);

// The first hotspot with exactly that target, or null.
const MapHotspot* findHotspotByTarget(const std::vector<MapHotspot>& hotspots, std::string_view target);
const MapHotspot* findHotspotById(const std::vector<MapHotspot>& hotspots, std::uint32_t id);

}  // namespace kestrane
