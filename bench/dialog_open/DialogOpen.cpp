// One "openDialog" of many labels, as the server sends it (one line), on real windows under Xvfb
// with the default skin: the time until the dialog stands and has been painted, the time of a
// layout pass over it once its windows stand, and the time to close it, for 500, 1,000, 2,000 and
// 10,000 labels (the target: 10,000 well under a second, the time growing with the labels, not
// faster). Report only: run it with xvfb-run -a or scripts/on-desktop.sh.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/dialogs/dynamic/wx/WxDialogWindows.h"
#include "tests/kestrane/link/streams/wx/WxStreamsFixture.h"

namespace kestrane::test {
namespace {

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class DialogOpenBench : public WxStreamsFixture {
 protected:
  void SetUp() override {
    WxStreamsFixture::SetUp();
    if (HasFatalFailure()) return;
    dialogs_.emplace(std::make_shared<WxDialogWindows>());
    DynamicDialogManager::instance();
    ServerInterface::instance().setMarkupMode(true);
  }
  void TearDown() override {
    DynamicDialogManager::release();
    settle();
    dialogs_.reset();
    WxStreamsFixture::TearDown();
  }
  static void send(const std::string& line) {
    const std::string bytes = line + "\r\n";
    ServerInterface::instance().dataReceived(bytes.data(), bytes.size());
  }

 private:
  std::optional<DialogWindowsInstallation> dialogs_;
};

TEST_F(DialogOpenBench, ThousandsOfLabels) {
  std::printf("%8s %10s %12s %14s %12s\n", "labels", "line (kB)", "open (s)", "relayout (s)", "close (s)");
  // KESTRANE_BENCH_LABELS="10000" runs only those counts (to profile one).
  std::vector<int> counts{500, 1000, 2000, 10000};
  if (const char* chosen = std::getenv("KESTRANE_BENCH_LABELS")) {
    counts.clear();
    for (std::istringstream in(chosen); in;) {
      int n = 0;
      if (in >> n && n > 0) counts.push_back(n);
    }
  }
  for (const int count : counts) {
    std::string line = "<openDialog id='big' title='Big' width='400' height='300'><d>";
    for (int i = 0; i < count; ++i)
      line += "<label id='l" + std::to_string(i) + "' value='Label number " + std::to_string(i) + "'/>";
    line += "</d></openDialog>";
    auto start = std::chrono::steady_clock::now();
    send(line);
    settle(2);
    const double opened = since(start);
    DynamicDialog* dialog = DynamicDialogManager::instance().findDialog("big");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->controls().size(),
              static_cast<std::size_t>(count) + (dialog->verticalBar() ? 1 : 0) + (dialog->horizontalBar() ? 1 : 0));
    // The layout pass alone (the windows stand where it puts them): the dialog resized to its size.
    start = std::chrono::steady_clock::now();
    dialog->layout("400", "300");
    const double relaid = since(start);
    start = std::chrono::steady_clock::now();
    send("<closeDialog id='big'/>");
    settle(2);
    const double closed = since(start);
    ASSERT_EQ(DynamicDialogManager::instance().findDialog("big"), nullptr);
    std::printf("%8d %10.1f %12.3f %14.3f %12.3f\n", count, static_cast<double>(line.size()) / 1000, opened, relaid,
                closed);
    std::fflush(stdout);
  }
}

}  // namespace
}  // namespace kestrane::test
