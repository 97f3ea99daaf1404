// Every row of the advanced options and of the settings location, clicked through the real program
// under the window manager: each row's check box or radio flips, Okay stores every row, and the
// dialogs opened again show what was stored; the options panel's switches follow the media rows.
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

constexpr const char* kOptionRowsReady = "Buttons Ready";
constexpr const char* kAdvanced = "MiscOptionsDialog";
constexpr const char* kLocation = "SettingsLocationDialog";
const DialogRoute kAdvancedRoute{DialogWay::Panel, "MiscellaneousButton", kAdvanced, "Okay", "Advanced Options"};
const DialogRoute kLocationRoute{DialogWay::Panel, "LocationSettingsButton", kLocation, "Okay", "Settings Location"};
constexpr int kSlots = 8;

// The rows of the settings location dialog, one per group of settings.
const char* const kLocationRows[] = {"CustomOptions",    "NamesOptions",   "IgnoresOptions", "MacrosOptions",
                                     "VariablesOptions", "ScriptsOptions", "WindowOptions",  "PaletteOptions"};

class OptionRows : public EndToEnd {
 protected:
  const ReportedWindow* in(const ReportedWindows& r, const char* dialog, const std::string& object) {
    return r.object(object, r.window(dialog));
  }

  // The advanced options' rows in view: title and check state of each slot whose check box shows.
  std::map<std::string, bool> checksInView(const ReportedWindows& r) {
    std::map<std::string, bool> rows;
    for (int slot = 1; slot <= kSlots; ++slot) {
      const ReportedWindow* label = in(r, kAdvanced, "MiscSlot" + std::to_string(slot) + "Lbl");
      const ReportedWindow* check = in(r, kAdvanced, "MiscCheck" + std::to_string(slot));
      if (label != nullptr && !label->text.empty() && check != nullptr && check->shown && check->checked)
        rows[label->text] = *check->checked;
    }
    return rows;
  }

  // Every check row of the advanced options, scrolled through with the wheel; none when a scroll
  // does not come.
  std::optional<std::map<std::string, bool>> everyCheckRow(const std::function<void(int slot)>& eachSlot = {}) {
    std::map<std::string, bool> rows;
    for (int page = 0; page < 2; ++page) {
      const auto r = reportWhen([&](const ReportedWindows& now) { return !checksInView(now).empty(); });
      if (!r) return std::nullopt;
      if (eachSlot) {
        for (int slot = 1; slot <= kSlots; ++slot) eachSlot(slot);
      }
      const auto shown = report();
      if (!shown) return std::nullopt;
      for (const auto& [title, checked] : checksInView(*shown)) rows[title] = checked;
      if (page == 0) {
        // Two notches down over the list bring its last rows into view.
        const ReportedWindow* label = in(*shown, kAdvanced, "MiscSlot4Lbl");
        if (label == nullptr) return std::nullopt;
        const std::string first = in(*shown, kAdvanced, "MiscSlot1Lbl")->text;
        player.click(centreX(label->rect), centreY(label->rect), 5);
        player.click(centreX(label->rect), centreY(label->rect), 5);
        const auto scrolled = reportWhen([&](const ReportedWindows& now) {
          const ReportedWindow* top = in(now, kAdvanced, "MiscSlot1Lbl");
          return top != nullptr && top->text != first;
        });
        if (!scrolled) return std::nullopt;
      }
    }
    return rows;
  }

  // Clicks the check box of a slot whose row has not been flipped yet, and waits for it to flip.
  void flipSlot(int slot, std::set<std::string>& flipped) {
    const auto r = report();
    ASSERT_TRUE(r.has_value());
    const ReportedWindow* label = in(*r, kAdvanced, "MiscSlot" + std::to_string(slot) + "Lbl");
    const ReportedWindow* check = in(*r, kAdvanced, "MiscCheck" + std::to_string(slot));
    if (label == nullptr || label->text.empty() || check == nullptr || !check->shown || !check->checked) return;
    if (!flipped.insert(label->text).second) return;
    const bool was = *check->checked;
    const std::string name = check->name;
    click(centreX(check->rect), centreY(check->rect));
    const auto now = reportWhen([&](const ReportedWindows& after) {
      const ReportedWindow* c = in(after, kAdvanced, name);
      return c != nullptr && c->checked == !was;
    });
    const ReportedWindow* after = now ? in(*now, kAdvanced, name) : nullptr;
    EXPECT_TRUE(after != nullptr && after->checked == !was) << label->text << " stays " << (was ? "on" : "off");
  }

  // The checked radio of each settings location row: "Server" or "Local".
  std::map<std::string, std::string> locations(const ReportedWindows& r) {
    std::map<std::string, std::string> chosen;
    const ReportedWindow* dialog = r.window(kLocation);
    if (dialog == nullptr) return chosen;
    for (const char* rowName : kLocationRows) {
      const ReportedWindow* row = r.object(rowName, dialog);
      if (row == nullptr) continue;
      for (const ReportedWindow& o : r.entries()) {
        if (!o.object || o.parent != dialog->id || !row->rect.contains(o.rect) || o.checked != true) continue;
        if (o.name == "Server" || o.name == "Local") chosen[rowName] = o.name;
      }
    }
    return chosen;
  }

  // The other radio of the row, clicked until it is the checked one.
  void flipRow(const char* rowName) {
    const auto r = report();
    ASSERT_TRUE(r.has_value());
    const std::string was = locations(*r)[rowName];
    ASSERT_FALSE(was.empty()) << rowName << " has no checked radio\n" << r->text();
    const std::string other = was == "Server" ? "Local" : "Server";
    const ReportedWindow* dialog = r->window(kLocation);
    const ReportedWindow* row = r->object(rowName, dialog);
    const ReportedWindow* radio = nullptr;
    for (const ReportedWindow& o : r->entries())
      if (o.object && o.parent == dialog->id && o.name == other && row->rect.contains(o.rect)) radio = &o;
    ASSERT_NE(radio, nullptr) << rowName << "\n" << r->text();
    click(centreX(radio->rect), centreY(radio->rect));
    const auto now = reportWhen([&](const ReportedWindows& after) { return locations(after)[rowName] == other; });
    EXPECT_TRUE(now && locations(*now)[rowName] == other) << rowName << " stays " << was;
  }
};

TEST_F(OptionRows, EveryRowOfTheAdvancedOptionsAndTheSettingsLocationFlipsAndIsStored) {
  const int port = startServer("dialogbuttons.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow(kOptionRowsReady, kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();

  // Every check row flipped, then kept by Okay.
  ASSERT_TRUE(openDialog(kAdvancedRoute, kOptionRowsReady)) << clientErrors();
  std::set<std::string> flipped;
  const auto before = everyCheckRow([&](int slot) { flipSlot(slot, flipped); });
  ASSERT_TRUE(before.has_value()) << windowsNow();
  // Nine rows are check boxes; the tenth, the scroll-back size, is a number.
  EXPECT_EQ(flipped.size(), 9u) << windowsNow();
  screenshot("advanced-options-flipped");
  ASSERT_TRUE(clickUntilGone(kAdvanced, "Okay")) << clientErrors();

  ASSERT_TRUE(openDialog(kAdvancedRoute, kOptionRowsReady)) << clientErrors();
  const auto stored = everyCheckRow();
  ASSERT_TRUE(stored.has_value()) << windowsNow();
  EXPECT_EQ(*stored, *before) << "the rows opened again are not the rows kept";
  ASSERT_TRUE(clickUntilGone(kAdvanced, "Cancel")) << clientErrors();

  // The media rows switch the panel's toggles: a new player has music off, sound and images on.
  const auto panel = clickUntilShown("", "Options Button", "Options", "soundToggle");
  ASSERT_TRUE(panel.has_value()) << clientErrors();
  for (const auto& [toggle, row] : std::vector<std::pair<std::string, std::string>>{
           {"musicToggle", "Music"}, {"soundToggle", "Sound"}, {"imagesToggle", "Images"}}) {
    const ReportedWindow* t = panel->object(toggle, panel->window("Options"));
    ASSERT_TRUE(t != nullptr && t->checked.has_value()) << panel->text();
    ASSERT_EQ(stored->count(row), 1u) << row;
    EXPECT_EQ(*t->checked, stored->at(row)) << toggle << " does not follow the row " << row;
  }
  press("Escape");
  ASSERT_TRUE(gone("Options")) << clientErrors();

  // Every row of the settings location flipped to its other place, then kept by Okay.
  ASSERT_TRUE(openDialog(kLocationRoute, kOptionRowsReady)) << clientErrors();
  auto r = report();
  ASSERT_TRUE(r.has_value());
  const std::map<std::string, std::string> places = locations(*r);
  ASSERT_EQ(places.size(), std::size(kLocationRows)) << r->text();
  for (const char* row : kLocationRows) ASSERT_NO_FATAL_FAILURE(flipRow(row));
  r = report();
  ASSERT_TRUE(r.has_value());
  const std::map<std::string, std::string> chosen = locations(*r);
  screenshot("settings-location-flipped");
  ASSERT_TRUE(clickUntilGone(kLocation, "Okay")) << clientErrors();
  ASSERT_TRUE(openDialog(kLocationRoute, kOptionRowsReady)) << clientErrors();
  r = reportWhen([&](const ReportedWindows& now) { return !locations(now).empty(); });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(locations(*r), chosen) << "the places opened again are not the places kept";
  for (const auto& [row, place] : places) EXPECT_NE(chosen.at(row), place) << row;
  ASSERT_TRUE(clickUntilGone(kLocation, "Cancel")) << clientErrors();

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
