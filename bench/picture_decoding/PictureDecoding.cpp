// A burst of 100 downloaded pictures (800x600 JPEG): the time decoding them on the UI thread would
// hold it, against the longest the UI thread is held while the picture windows decode them on
// their worker and hand them back. Report only.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kestrane/link/media/wx/WxPictureWindows.h"

namespace kestrane {
namespace {

using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::vector<std::string> jpegs(int count) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxInitAllImageHandlers();
  std::mt19937 random(7);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    wxImage image(800, 600);
    unsigned char* data = image.GetData();
    for (int p = 0; p < 800 * 600 * 3; ++p)
      data[p] = static_cast<unsigned char>((p / 3 % 800 + i * 7 + random() % 32) & 0xFF);
    wxMemoryOutputStream stream;
    image.SaveFile(stream, wxBITMAP_TYPE_JPEG);
    std::string bytes(stream.GetSize(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    out.push_back(std::move(bytes));
  }
  return out;
}

TEST(PictureDecodingBench, ABurstOf100PicturesKeepsTheUiThreadFree) {
  const std::vector<std::string> pictures = jpegs(100);

  auto start = Clock::now();
  for (const std::string& bytes : pictures) ASSERT_NE(WxPictureWindows::decodeNow(bytes), nullptr);
  const double onUiThread = millis(Clock::now() - start);

  WxPictureWindows windows;
  int decoded = 0;
  start = Clock::now();
  for (const std::string& bytes : pictures)
    windows.decode(bytes, [&decoded](std::shared_ptr<DecodedPicture> picture) { decoded += picture ? 1 : 0; });
  const double handingOver = millis(Clock::now() - start);
  // The UI thread's own turns: the longest gap between two is how long text would wait.
  double longestTurn = 0;
  auto last = Clock::now();
  while (decoded < 100 && millis(Clock::now() - start) < 60000) {
    wxYield();
    wxMilliSleep(1);
    const auto now = Clock::now();
    longestTurn = std::max(longestTurn, millis(now - last) - 1.0);
    last = now;
  }
  const double allDone = millis(Clock::now() - start);
  EXPECT_EQ(decoded, 100);
  std::printf(
      "100 pictures 800x600: decoded on the UI thread %.1f ms (%.2f ms each); on the worker: handed over in "
      "%.2f ms, all back after %.1f ms, the UI thread held at most %.2f ms at a time\n",
      onUiThread, onUiThread / 100, handingOver, allDone, longestTurn);
}

}  // namespace
}  // namespace kestrane
