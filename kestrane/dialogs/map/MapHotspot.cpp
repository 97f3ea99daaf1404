#include "kestrane/dialogs/map/MapHotspot.h"

#include <optional>

namespace kestrane {
namespace {

// The double-quoted value written after key + "=\"", or nothing when the key or the closing quote
// is missing.
std::optional<std::string_view> quotedValue(std::string_view area, std::string_view key) {
  std::string opening(key);
  opening += "=\"";
  const std::size_t at = area.find(opening);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + opening.size();
  const std::size_t end = area.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  return area.substr(start, end - start);
}

// A number read from its leading decimal digits (after blanks and a sign); nothing when there are
// none. Values beyond the int range are held at its ends.
std::optional<int> leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) value = INT32_MAX + std::int64_t{1};
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<int>(value);
}

// Four comma-separated numbers, or nothing when fewer can be read.
bool readRectangle(std::string_view coords, MapHotspot& spot) {
  int* fields[] = {&spot.left, &spot.top, &spot.right, &spot.bottom};
  std::size_t start = 0;
  for (int* field : fields) {
    if (start > coords.size()) return false;
    const std::size_t comma = coords.find(',', start);
    const std::string_view part =
        coords.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::optional<int> number = leadingNumber(part);
    if (!number) return false;
    *field = *number;
    start = comma == std::string_view::npos ? coords.size() + 1 : comma + 1;
  }
  return true;
}

std::size_t nextArea(std::string_view text, std::size_t from) {
  std::size_t at = text.find("<area", from);
  if (at == std::string_view::npos) at = text.find("<AREA", from);
  return at;
}

}  // namespace

std::string tooltipText(std::string_view alt) {
  static constexpr std::string_view kEscape = "\\r\\n";
  std::string out;
  out.reserve(alt.size());
  for (std::size_t i = 0; i < alt.size();) {
    if (alt.substr(i, kEscape.size()) == kEscape) {
      out += "\r\n";
      i += kEscape.size();
    } else {
      out += alt[i++];
    }
  }
  return out;
}

HotspotFile parseHotspotFile(std::string_view text) {
  HotspotFile file;
  for (std::size_t at = nextArea(text, 0); at != std::string_view::npos; at = nextArea(text, at + 1)) {
    const std::size_t close = text.find('>', at);
    const std::string_view area =
        text.substr(at, close == std::string_view::npos ? std::string_view::npos : close - at + 1);
    const auto coords = quotedValue(area, "coords");
    const auto href = quotedValue(area, "href");
    const auto shape = quotedValue(area, "shape");
    if (!coords || !href || !shape) {
      file.notes.push_back("Incomplete map hotspot skipped: " + std::string(area));
      continue;
    }
    MapHotspot spot;
    if (*shape == "rect" || *shape == "RECT") {
      if (!readRectangle(*coords, spot)) {
        file.notes.push_back("Invalid hotspot coordinates: " + std::string(*coords));
        continue;
      }
    } else {
      file.notes.push_back("Invalid hotspot shape: " + std::string(*shape));
      spot.shape = MapHotspot::kOtherShape;
    }
    // The first character of the reference (its "#") is not part of the target, and a target ends
    // at a line break: it goes to the game connection as one raw line.
    std::string_view target = href->empty() ? std::string_view{} : href->substr(1);
    target = target.substr(0, target.find_first_of("\r\n"));
    spot.target = std::string(target);
    if (const auto alt = quotedValue(area, "alt")) spot.tooltip = tooltipText(*alt);
    spot.id = static_cast<std::uint32_t>(file.hotspots.size() + 1);
    file.hotspots.push_back(std::move(spot));
  }
  return file;
}

const MapHotspot* findHotspotByTarget(const std::vector<MapHotspot>& hotspots, std::string_view target) {
  for (const MapHotspot& spot : hotspots) {
    if (spot.target == target) return &spot;
  }
  return nullptr;
}

const MapHotspot* findHotspotById(const std::vector<MapHotspot>& hotspots, std::uint32_t id) {
  for (const MapHotspot& spot : hotspots) {
    if (spot.id == id) return &spot;
  }
  return nullptr;
}

}  // namespace kestrane
