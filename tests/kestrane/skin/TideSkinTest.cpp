// The default skin holds every object the client looks up, each of the kind the client needs, found
// by the lookups the client uses (data/tide-names.txt lists them as lookup paths), so the client
// never reports a missing object with it.
#include "kestrane/skin/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kestrane::skin {
namespace {

// These tests load the shipped skin into a new engine and query it through binding and name
// lookup, with no window on screen. The largest one reads the name list into entries, follows each
// path to an object and tests that object against every kind listed for it. The smaller ones pin
// down particular results: which form a name resolves to, where areas lie, how a disabled button
// looks and how radio buttons group. Forms are bound before anything that addresses their window,
// such as resizing or moving the pointer.
const std::string kTideSkin = std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn";

// One usable line of the name list. A line holding "A/B", a tab and "static,highlight" becomes the
// path {A, B} and two kinds, both of which the object must satisfy.
struct Entry {
  std::vector<std::string> path;
  std::set<std::string> kinds;
  int line = 0;
};

// Empty parts in the middle are kept, but a trailing separator adds none: "a//b" gives three
// parts, "a/b/" gives two and an empty text gives none.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// A file that cannot be opened yields an empty list, not an error, so the caller has to check the
// size.
std::vector<Entry> readNames() {
  std::ifstream in(std::string(KESTRANE_SOURCE_DIR) + "/tests/kestrane/skin/data/tide-names.txt");
  std::vector<Entry> entries;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank lines and "#" lines are skipped, so that failure messages give the
    // position in the file itself.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    auto fields = split(line, '\t');
    // A malformed line fails the test but is left out, so the remaining lines are still checked.
    if (fields.size() != 2) {
      ADD_FAILURE() << "tide-names.txt:" << number << ": expected a path and a kind";
      continue;
    }
    auto kinds = split(fields[1], ',');
    entries.push_back({split(fields[0], '/'), {kinds.begin(), kinds.end()}, number});
  }
  return entries;
}

// The root-level form an object belongs to (in the engine's root copy).
const Object* formOf(const Object* o) {
  while (o && o->parent() && o->parent()->kind() != ObjectKind::Root) o = o->parent();
  // Null for a null object; an object without a parent is returned itself.
  return o;
}

// Takes in the object's own states as well as those of everything beneath it; a name that occurs
// several times is kept once.
void collectStates(const Object& o, std::set<std::string>& names) {
  for (const auto& s : o.states()) names.insert(s.name);
  for (const auto& c : o.children()) collectStates(*c, names);
}

class TideSkinTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on an engine without a
  // skin.
  void SetUp() override {
    auto error = engine.load(kTideSkin);
    ASSERT_FALSE(error) << error->message;
  }
  // Binds like the client: a window of its own for the form named first in a path.
  Object* bindForm(const std::string& name) { return engine.bind(nextWindow++, name); }

  Engine engine;
  // Grows with each bindForm, so binding a form twice uses two windows. The first form a test
  // binds is in window 1.
  WindowId nextWindow = 1;
};

TEST_F(TideSkinTest, EveryNameTheClientLooksUpIsThereAndOfTheRightKind) {
  const std::vector<Entry> entries = readNames();
  // Without this, an unreadable or nearly empty list would let the loop below pass having checked
  // little or nothing.
  ASSERT_GT(entries.size(), 1000u);
  // The states the client applies to each kind of frame.
  const std::map<std::string, std::set<std::string>> states{
      {"FloatWin", {"Activate", "Deactivate", "FrameCollapse", "FrameExpand"}},
      {"PanelFrame", {"Activate", "Deactivate", "PanelExpand", "PanelCollapse"}},
      {"PanelFrameText", {"Activate", "Deactivate", "PanelExpand", "PanelCollapse"}},
      {"PanelFrameDialog", {"Activate", "Deactivate", "PanelExpand", "PanelCollapse"}}};

  std::set<std::string> names;
  for (const Entry& e : entries) {
    const std::string where = "tide-names.txt:" + std::to_string(e.line) + " " + e.path.back();
    // Only the last part of the path counts, so the same name under two forms adds one to the
    // total checked at the end.
    names.insert(e.path.back());
    Object* o = nullptr;
    if (e.kinds.count("form")) {
      ASSERT_EQ(e.path.size(), 1u) << where;
      EXPECT_TRUE(engine.skin()->form(e.path[0])) << where << ": not a form at the root";
      o = bindForm(e.path[0]);
    } else if (e.path.size() == 1) {
      // A lone name that is not a form is searched for across the engine, with no form given to
      // start from.
      o = engine.findObject(e.path[0]);
    } else {
      o = bindForm(e.path[0]);
      // Each part is searched for beneath the object found for the part before it, and the walk
      // stops at the first one missing.
      for (std::size_t i = 1; o && i < e.path.size(); ++i) o = o->findDescendant(e.path[i]);
    }
    // Fatal, because the kind checks below dereference the object.
    ASSERT_TRUE(o) << where << ": missing";

    for (const std::string& kind : e.kinds) {
      // "form" was dealt with above, and "visual" asks only that the object exists.
      if (kind == "form" || kind == "visual") continue;
      bool ok = false;
      if (kind == "freeform")
        ok = isFreeForm(o->kind());
      else if (kind == "button")
        ok = o->kind() == ObjectKind::Button;
      else if (kind == "static")
        ok = hasStaticText(o->kind());
      else if (kind == "check")
        ok = o->kind() == ObjectKind::Check;
      else if (kind == "radio")
        ok = o->kind() == ObjectKind::Radio;
      else if (kind == "checkable")
        ok = isCheckable(o->kind());
      else if (kind == "scrollbar")
        ok = o->kind() == ObjectKind::ScrollBar;
      else if (kind == "highlight")
        ok = o->isHighlight();
      else if (kind == "states") {
        std::set<std::string> found;
        collectStates(*o, found);
        // The wanted states depend on the form that begins the path. A form absent from the table
        // ends the test instead of passing unchecked.
        auto wanted = states.find(e.path[0]);
        ASSERT_NE(wanted, states.end()) << where;
        // std::includes needs both ranges sorted, which std::set guarantees. States beyond the
        // wanted ones do no harm.
        ok = std::includes(found.begin(), found.end(), wanted->second.begin(), wanted->second.end());
      } else {
        ADD_FAILURE() << where << ": unknown kind " << kind;
        continue;
      }
      EXPECT_TRUE(ok) << where << ": not of kind " << kind << " (is " << kindName(o->kind()) << ")";
    }
  }
  // The catalogue's count of distinct names, forms included.
  EXPECT_EQ(names.size(), 624u);
}

TEST_F(TideSkinTest, NamesFoundFromTheRootAreTheIntendedOnes) {
  // Looked up from the root or among all bound forms: the first match must be the one meant.
  const std::map<std::string, std::string> home{{"AnnotationColor", "Form"},
                                                {"AnnotationColor2", "Form"},
                                                {"skin_version", "Form"},
                                                {"PresetStreamWindow", "Form"},
                                                {"PresetRoundTime", "Form"},
                                                {"PresetCastTime", "Form"},
                                                {"presetroomName", "Form"},
                                                {"presetlink", "Form"},
                                                {"presetlinkUnderline", "Form"},
                                                {"presetselectedLinkUnderline", "Form"},
                                                {"TopArea", "Form"},
                                                {"Options Button", "Form"},
                                                {"MacrosDropDownBox", "Form"},
                                                {"MacroSetSelection", "Form"},
                                                {"PresetInputBox", "BottomBar"},
                                                {"CommandInputMode", "BottomBar"},
                                                {"StatBar", "BottomBar"},
                                                {"IconDEAD", "BottomBar"},
                                                {"IconSTANDING", "BottomBar"},
                                                {"musicToggle", "Options"},
                                                {"soundToggle", "Options"},
                                                {"imagesToggle", "Options"},
                                                {"InnerRunPrefixEditBox", "Scripts"}};
  for (const auto& [name, form] : home) {
    // No form is bound in this test, so the lookup works on the loaded skin alone.
    const Object* o = engine.findObject(name);
    ASSERT_TRUE(o) << name;
    EXPECT_EQ(formOf(o)->name(), form) << name;
  }

  std::set<std::string> forms;
  for (const auto& f : engine.skin()->root().children)
    EXPECT_TRUE(forms.insert(f->name).second) << "two forms named " << f->name;
  ASSERT_TRUE(engine.skin()->defaultForm());
  EXPECT_EQ(engine.skin()->defaultForm()->name, "DefaultDialog");
}

TEST_F(TideSkinTest, PlacesTheClientRelies) {
  Object* form = bindForm("Form");
  ASSERT_TRUE(form);
  EXPECT_GT(form->minimumSize().width, 0);
  EXPECT_GT(form->minimumSize().height, 0);
  // The options panel is placed through "TopArea" in main-window coordinates.
  Rect top = form->findDescendant("TopArea")->rectRelativeTo(*form);
  EXPECT_EQ(top.x, 0);
  EXPECT_EQ(top.y, 0);
  // The client area is the whole client area, at any size.
  engine.resize(1, Size{1280, 800});
  // The parentheses around Rect keep the macro from taking the commas inside the braces as
  // argument separators.
  EXPECT_EQ(form->findDescendant("ClientArea")->rectRelativeTo(*form), (Rect{0, 0, 1280, 800}));
  // The on-switches must stay visible while their group window is hidden: outside the groups.
  EXPECT_EQ(formOf(engine.findObject("LeftPanelOnSwitch"))->name(), "Form");

  for (const char* splash : {"Splash", "TMWSplash"}) {
    Object* s = bindForm(splash);
    ASSERT_TRUE(s);
    EXPECT_NE(s->findDescendant("SplashCopyright")->text().find("YYYY"), std::string::npos) << splash;
  }
}

TEST_F(TideSkinTest, AFramesButtonTheClientDisablesLooksUnavailableAndDoesNotLightUp) {
  // The close button and the auto-hide pin of a window that cannot close or hide itself.
  for (const char* name : {"Close", "AutoHide"}) {
    // Read before bindForm advances the counter, so this is the id the frame is about to get; the
    // pointer move below needs it.
    const WindowId window = nextWindow;
    Object* frame = bindForm("FloatWin");
    ASSERT_TRUE(frame);
    Object* button = frame->findDescendant(name);
    ASSERT_TRUE(button) << name;
    // A copy taken while the button is enabled, to compare with once it is disabled.
    const Appearance live = button->appearance();
    button->setEnabled(false);
    const Appearance off = button->appearance();
    EXPECT_NE(off.image, live.image) << name << ": disabled, it looks like a live one";
    const Rect at = button->windowRect();
    // The middle of the button in window coordinates: at x 100 with width 20, the pointer goes to
    // 110.
    engine.mouseMove(window, {at.x + at.width / 2, at.y + at.height / 2});
    EXPECT_EQ(button->appearance(), off) << name << ": disabled, it lights up under the pointer";
  }
}

TEST_F(TideSkinTest, EachSettingsRowIsARadioGroupOfItsOwn) {
  Object* dialog = bindForm("SettingsLocationDialog");
  ASSERT_TRUE(dialog);
  Object* custom = dialog->findDescendant("CustomOptions");
  Object* names = dialog->findDescendant("NamesOptions");
  // Both rows have a "Server" and a "Local", so each lookup starts from its row. Checking "Local"
  // in the second row comes last: were the rows one group, it would clear "Server" in the first.
  custom->findDescendant("Server")->setChecked(true);
  names->findDescendant("Local")->setChecked(true);
  EXPECT_FALSE(custom->findDescendant("Local")->checked());
  EXPECT_TRUE(custom->findDescendant("Server")->checked());
  EXPECT_TRUE(names->findDescendant("Local")->checked());
  EXPECT_FALSE(names->findDescendant("Server")->checked());
}

}  // namespace
}  // namespace kestrane::skin
