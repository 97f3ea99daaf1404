/*
 * Reads and writes the main window's place in the settings. Reading goes through fixed stages:
 * sizes first, then the offsets that centre them, then limits on the size, and last the move into
 * the work area, each stage using the result of the one before. Offsets are stored relative to the
 * work area and turned into screen coordinates only at the end.
 */
#include "kestrane/app/MainPlacement.h"

#include <algorithm>
#include <string>

#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// Three quarters of the work area's side, or all of it when that is under the floor.
int defaultSide(int workSide, int floor) {
  // A work width of 1920 gives 1440; a width of 1000 gives 750, under the floor of 800, so the
  // whole 1000 is used. The floor itself is never returned.
  const int threeQuarters = workSide * 3 / 4;
  return threeQuarters < floor ? workSide : threeQuarters;
}

int valueOr(const TeskDomNode* app, const char* name, int fallback) {
  const std::optional<std::string> value = app != nullptr ? app->queryAttribute(name) : std::nullopt;
  return value ? stringToInt(*value) : fallback;
}

}  // namespace

MainPlacement storedMainPlacement(const TeskDomNode* app, const EdgeRect& workArea, skin::Size minimum) {
  const int workWidth = workArea.width();
  const int workHeight = workArea.height();
  int height = valueOr(app, "height", defaultSide(workHeight, 600));
  int width = valueOr(app, "width", defaultSide(workWidth, 800));
  // Centring uses the size before it is limited, so an oversized stored width gives a negative
  // offset, which the limits below bring back to the work area's edge.
  const int top = valueOr(app, "y", (workHeight - height) / 2);
  const int left = valueOr(app, "x", (workWidth - width) / 2);

  // At least the minimum, at most the work area (but never under the minimum).
  width = std::max(std::min(width, workWidth), minimum.width);
  height = std::max(std::min(height, workHeight), minimum.height);
  MainPlacement placement;
  placement.maximized = app == nullptr || app->getAttribute("maximized") == "t";
  // The outer max wins: a window wider than the work area keeps its left edge visible and runs
  // over on the right.
  const int x = std::max(std::min(workArea.left + left, workArea.right - width), workArea.left);
  const int y = std::max(std::min(workArea.top + top, workArea.bottom - height), workArea.top);
  placement.normal = {x, y, x + width, y + height};
  return placement;
}

void writeMainPlacement(TeskDomNode& app, const MainPlacement& placement, const EdgeRect& workArea) {
  // While maximized only the flag is written, so the normal place stored earlier stays for a later
  // restore.
  if (placement.maximized) {
    app.setAttribute("maximized", "t");
    return;
  }
  app.removeAttribute("maximized");
  app.setAttribute("x", std::to_string(placement.normal.left - workArea.left));
  app.setAttribute("y", std::to_string(placement.normal.top - workArea.top));
  app.setAttribute("width", std::to_string(placement.normal.width()));
  app.setAttribute("height", std::to_string(placement.normal.height()));
}

}  // namespace kestrane
