// The highlights dialog with many entries, headless on the default skin (the window side faked, so
// the figures are the dialog's own work: copying the sections, filling the lists, drawing the
// rows): the time to open it over 10,000 entries (target: under 200 ms), the time of its Okay
// (which rebuilds the highlight table), and then the highlight table built from what Okay saved, 1,000 entries matched
// against game lines (target: at least 1,000,000 lines/s). Report only.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "kestrane/automation/highlights/HighlightTable.h"
#include "kestrane/automation/hooks/AutomationInstallation.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

double millisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class HighlightsDialogBench : public PopupFixture {
 protected:
  // Entries spread over the three sections, with colours, flags and sounds as players keep them.
  static void fill(int entries) {
    Settings* settings = Settings::instance();
    const char* const sections[] = {"strings", "names", "ignores"};
    for (const char* name : sections) settings->findSection(name)->deleteChildren();
    for (int i = 0; i < entries; ++i) {
      auto entry = TeskDomNode::createElement("h");
      entry->setAttribute("text", "word" + std::to_string(i * 7919 % 100000));
      if (i % 3 != 2) {
        entry->setAttribute("color", "@" + std::to_string(i % 110));
        entry->setAttribute("bgcolor", i % 5 == 0 ? "@3" : "");
      }
      if (i % 4 == 0) entry->setAttribute("case", "y");
      if (i % 10 == 0) entry->setAttribute("sound", "/sounds/ding.wav");
      settings->findSection(sections[i % 3])->appendChild(std::move(entry));
    }
  }
};

TEST_F(HighlightsDialogBench, OpenOkayAndMatch) {
  // Okay applies the settings again, which rebuilds the table of the installed automation.
  AutomationInstallation automation;
  std::printf("%8s %12s %12s %10s\n", "entries", "open (ms)", "okay (ms)", "table");
  for (int entries : {1000, 10000}) {
    fill(entries);
    std::vector<double> opens, okays;
    for (int run = 0; run < 5; ++run) {
      auto start = std::chrono::steady_clock::now();
      HighlightsDialog* dialog = HighlightsDialog::instance();
      opens.push_back(millisSince(start));
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->tab(kCustomTab).items.size() + dialog->tab(kNamesTab).items.size() +
                    dialog->tab(kIgnoreTab).items.size(),
                static_cast<std::size_t>(entries));
      skin::Object* okay = dialog->popup().form()->object()->findDescendant("PresetOkay");
      start = std::chrono::steady_clock::now();
      skinHost->engine().click(*okay);
      okays.push_back(millisSince(start));
      ASSERT_EQ(HighlightsDialog::existing(), nullptr);
    }
    std::sort(opens.begin(), opens.end());
    std::sort(okays.begin(), okays.end());
    std::printf("%8d %12.1f %12.1f %10zu   (median of 5)\n", entries, opens[2], okays[2],
                automation.highlights().size());
  }

  // The table as the settings build it after Okay, over 1,000 entries.
  fill(1000);
  HighlightsDialog::instance();
  skinHost->engine().click(*HighlightsDialog::existing()->popup().form()->object()->findDescendant("PresetOkay"));
  HighlightTable table;
  HighlightSettings build(table);
  build.settingsChanged(0);
  const std::vector<std::string> lines = {
      "Boats knock against the stones of the quay, and a gull cries overhead.",
      "Mira says, \"The word4711 tide turns at dusk, meet me by the nets.\"",
      "You also see <a exist='1' noun='lantern'>a brass lantern</a> and a coil of rope.",
      "[Saltmere, Harbour Road] word123 word99 Obvious paths: north, east, out.",
  };
  constexpr int kLines = 1000000;
  std::size_t spans = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kLines; ++i) {
    HighlightResult result;
    table.apply(lines[static_cast<std::size_t>(i) % lines.size()], result);
    spans += result.markedUp.size();
  }
  const double seconds = millisSince(start) / 1000.0;
  std::printf("matcher after Okay, 1000 entries: %.0f lines/s (%zu bytes out)\n", kLines / seconds, spans);
}

}  // namespace
}  // namespace kestrane::test
