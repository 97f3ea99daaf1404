// The highlights dialog over 10,000 entries on real windows under Xvfb with the default skin: the
// time until it stands and has been painted, and the time to close it (target: open under
// 200 ms). Report only: run it with xvfb-run -a or scripts/on-desktop.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"
#include "kestrane/dialogs/skinned/wx/WxPopupWindows.h"
#include "tests/kestrane/link/streams/wx/WxStreamsFixture.h"

namespace kestrane::test {
namespace {

double wxMillisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Set-up and tear-down mirror each other: the popup windows come after the base fixture is up and
// go before it is taken down, with the dialog closed first.
class HighlightsDialogWxBench : public WxStreamsFixture {
 protected:
  void SetUp() override {
    WxStreamsFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the set-up would carry on.
    if (HasFatalFailure()) return;
    popups_.emplace(std::make_shared<WxPopupWindows>());
  }
  void TearDown() override {
    HighlightsDialog::closeDialog();
    settle();
    popups_.reset();
    WxStreamsFixture::TearDown();
  }

 private:
  // Optional, so that its lifetime can start and end inside SetUp and TearDown, not with the
  // fixture object.
  std::optional<PopupWindowsInstallation> popups_;
};

TEST_F(HighlightsDialogWxBench, OpenAndClose) {
  std::printf("%8s %12s %12s\n", "entries", "open (ms)", "close (ms)");
  for (int entries : {0, 1000, 10000}) {
    Settings* settings = Settings::instance();
    const char* const sections[] = {"strings", "names", "ignores"};
    // Emptied for each size, or the 1,000 entries would still be there when the 10,000 are added.
    for (const char* name : sections) settings->findSection(name)->deleteChildren();
    for (int i = 0; i < entries; ++i) {
      auto entry = TeskDomNode::createElement("h");
      entry->setAttribute("text", "word" + std::to_string(i));
      if (i % 3 != 2) entry->setAttribute("color", "@" + std::to_string(i % 110));
      // Dealt out in turn: 10,000 entries give 3,334 strings, 3,333 names and 3,333 ignores, the
      // last without a colour.
      settings->findSection(sections[i % 3])->appendChild(std::move(entry));
    }
    std::vector<double> opens, closes;
    for (int run = 0; run < 5; ++run) {
      auto start = std::chrono::steady_clock::now();
      ASSERT_NE(HighlightsDialog::instance(), nullptr);
      // Inside the timed span, so the cost of settling counts in the figure.
      settle(2);
      opens.push_back(wxMillisSince(start));
      start = std::chrono::steady_clock::now();
      HighlightsDialog::closeDialog();
      settle(2);
      closes.push_back(wxMillisSince(start));
    }
    std::sort(opens.begin(), opens.end());
    std::sort(closes.begin(), closes.end());
    // Index 2 of five sorted runs is the median, so one slow run does not move it much.
    std::printf("%8d %12.1f %12.1f   (median of 5)\n", entries, opens[2], closes[2]);
    std::fflush(stdout);
  }
}

}  // namespace
}  // namespace kestrane::test
