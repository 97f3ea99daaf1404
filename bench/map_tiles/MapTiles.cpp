// A 4,000 x 4,000 map picture at zoom 200 (an 8,004 x 8,004 map): every piece of tile work one
// tick of the map's tile timer does (a band of a tile resampled and made a bitmap), timed one by
// one, and a paint of the window's visible part while the tiles are not ready yet. Report only.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/dialogs/map/MapTiles.h"
#include "kestrane/dialogs/map/wx/WxMapWindows.h"

namespace kestrane {
namespace {

using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The UI thread's own processor time, which a loaded machine's other work does not add to.
double threadMillis() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string bigPicture() {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxInitAllImageHandlers();
  wxImage image(4000, 4000);
  unsigned char* data = image.GetData();
  for (int y = 0; y < 4000; ++y)
    for (int x = 0; x < 4000; ++x, data += 3) {
      data[0] = static_cast<unsigned char>(x / 16);
      data[1] = static_cast<unsigned char>(y / 16);
      data[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
    }
  wxMemoryOutputStream stream;
  image.SaveFile(stream, wxBITMAP_TYPE_JPEG);
  std::string bytes(stream.GetSize(), '\0');
  stream.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

class NoEvents : public MapWindowEvents {
 public:
  WindowCursor onPointer(skin::Point, bool) override { return WindowCursor::Arrow; }
  void onDragTo(skin::Point) override {}
  void onLeftUp() override {}
  void onMiddleDown() override {}
  void onRightUp(skin::Point) override {}
  void onWheel(int) override {}
  std::string tooltipAt(skin::Point) override { return {}; }
  void onFrameFailed() override {}
};

TEST(MapTilesBench, A4000PicturesTilesAtZoom200KeepEveryTickShort) {
  const std::string bytes = bigPicture();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "map", wxPoint(0, 0), wxSize(800, 600));
  frame->Show();
  WxMapWindows windows;
  NoEvents events;
  const WindowId map = windows.createMap(idOf(frame), &events);
  ASSERT_NE(map, 0u);

  auto start = Clock::now();
  const std::optional<MapSize> picture = windows.setMapPicture(map, bytes, MapPictureFormat::Jpeg);
  const double decoding = millis(Clock::now() - start);
  ASSERT_TRUE(picture.has_value());
  const std::optional<MapSize> control = mapControlSize(*picture, 200);
  ASSERT_TRUE(control.has_value());

  TileSchedule schedule;
  std::vector<double> ticks;
  double longestWork = 0;
  start = Clock::now();
  while (auto step = schedule.next()) {
    const std::optional<TilePlan> plan = planTile(*picture, 200, *control, step->row, step->column);
    ASSERT_TRUE(plan.has_value());
    const auto tick = Clock::now();
    const double work = threadMillis();
    windows.makeTileBand(map, step->tile, *plan, step->band);
    ticks.push_back(millis(Clock::now() - tick));
    longestWork = std::max(longestWork, threadMillis() - work);
    schedule.advance(plan->bands());
  }
  const double total = millis(Clock::now() - start);
  std::sort(ticks.begin(), ticks.end());
  const double longest = ticks.back();
  const double median = ticks[ticks.size() / 2];
  const double p99 = ticks[ticks.size() * 99 / 100];

  // The visible part painted from the whole picture, as it is until the tiles are made.
  MapView view;
  view.zoom = 200;
  windows.setRect(map, {0, 0, control->width, control->height});
  windows.setView(map, view);
  for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
  start = Clock::now();
  windowOf(map)->Refresh(false);
  windowOf(map)->Update();
  wxTheApp->Yield(true);
  const double paint = millis(Clock::now() - start);

  std::printf(
      "map tiles of a 4000x4000 picture at zoom 200 (%dx%d): %zu ticks, longest %.2f ms (of it the "
      "thread's own work at most %.2f ms), 99th percentile %.2f ms, median %.2f ms, all %.0f ms; decoding %.0f ms (once, when the picture arrives); a paint of the scaled picture "
      "%.2f ms\n",
      control->width, control->height, ticks.size(), longest, longestWork, p99, median, total, decoding, paint);
  EXPECT_GT(ticks.size(), 36u);
  frame->Destroy();
}

}  // namespace
}  // namespace kestrane
