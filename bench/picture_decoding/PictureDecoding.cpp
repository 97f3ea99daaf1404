// A burst of 100 downloaded pictures (800x600 JPEG): the time decoding them on the UI thread would
// hold it, against the longest the UI thread is held while the picture windows decode them on
// their worker and hand them back. Then small files claiming 8,192 a side, as story pictures: the
// memory the process takes for them within the budget of decoded pictures. Report only.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kestrane/link/media/wx/WxPictureWindows.h"
#include "support/kestrane/core/ui/PictureBytes.h"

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

  WxPictureWindows windows;
  auto start = Clock::now();
  for (const std::string& bytes : pictures) ASSERT_NE(windows.decodeNow(bytes), nullptr);
  const double onUiThread = millis(Clock::now() - start);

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

// A field of this process's /proc status, in kilobytes.
long statusKilobytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  return 0;
}

TEST(PictureDecodingBench, PicturesClaiming8192ASideStayWithinTheBudget) {
  WxPictureWindows windows;
  const long before = statusKilobytes("VmRSS:");
  int refused = 0;
  int back = 0;
  const auto start = Clock::now();
  for (int i = 0; i < 20; ++i) {
    for (const std::string& bytes : {test::rle8Bomb(), test::jpegHeaderBytes(8192, 8192, 0xC2)}) {
      windows.decode(bytes, [&](std::shared_ptr<DecodedPicture> picture) {
        ++back;
        refused += picture ? 0 : 1;
      });
    }
  }
  long peak = before;
  while (back < 40 && millis(Clock::now() - start) < 60000) {
    wxYield();
    wxMilliSleep(1);
    peak = std::max(peak, statusKilobytes("VmRSS:"));
  }
  EXPECT_EQ(back, 40);
  std::printf(
      "20 RLE8 bitmaps (1,208 bytes, 8192x8190) and 20 progressive JPEGs (8192x8192) as story pictures: %d of 40 "
      "refused in %.1f ms; the process grew from %ld MB to at most %ld MB\n",
      refused, millis(Clock::now() - start), before / 1024, peak / 1024);
}

}  // namespace
}  // namespace kestrane
