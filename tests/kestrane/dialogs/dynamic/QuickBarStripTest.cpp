// The quick-button strip over the server's quick bars, opened through the manager: the strip in the
// bottom bar, its menu of the open bars, the server's switch, exposing a bar, and a bar that goes
// while it is listed or shown.
#include "kestrane/dialogs/dynamic/QuickButton.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/dialogs/dynamic/QuickButtonWindows.h"
#include "tests/kestrane/dialogs/dynamic/DialogFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// The dialogs' window side that also logs, in order, a quick bar's window shown or hidden.
class BarWindows : public FakeDialogWindows {
 public:
  using FakeDialogWindows::FakeDialogWindows;
  void show(WindowId window, bool shown) override {
    FakeDialogWindows::show(window, shown);
    const auto bar = barIds.find(window);
    if (bar != barIds.end()) events.push_back((shown ? "show " : "hide ") + bar->second);
  }
  std::map<WindowId, std::string> barIds;  // the quick bars' client windows, kept after they close
  Lines events;
};

// Each layout joins the bars' log, then goes on to the fixture's count; the rest is the fixture's.
class LayoutLog : public ClientHooks {
 public:
  LayoutLog(Lines& events, ClientHooks& next) : events_(events), next_(next) {}
  void globalLayout() override {
    events_.push_back("layout");
    next_.globalLayout();
  }
  skin::WindowId barWindow() override { return next_.barWindow(); }

 private:
  Lines& events_;
  ClientHooks& next_;
};

class StripWindows : public QuickButtonWindows {
 public:
  skin::WindowId makeStrip(skin::WindowId parent, int x, int y, int width, int height) override {
    made = {static_cast<int>(parent), x, y, width, height};
    return kStrip;
  }
  void showStrip(skin::WindowId /*strip*/, bool s) override { shown = s; }
  bool stripShown(skin::WindowId /*strip*/) const override { return shown; }
  skin::Point cursorPosition() const override { return {300, 700}; }

  static constexpr skin::WindowId kStrip = 0x30;
  std::vector<int> made;
  bool shown = false;
};

class QuickBarStripTest : public DialogFixture {
 protected:
  QuickBarStripTest()
      : DialogFixture([](skin::Engine* engine) { return std::make_shared<BarWindows>(engine); }),
        strip(std::make_shared<StripWindows>()),
        stripInstallation_(strip),
        layoutInstallation_(std::make_shared<LayoutLog>(barWindows().events, *hooks)) {
    QuickButton::instance(kBottomBar);
  }
  ~QuickBarStripTest() override { QuickButton::destroyInstance(); }

  QuickButton& quick() { return QuickButton::instance(); }
  BarWindows& barWindows() { return static_cast<BarWindows&>(*windows); }
  Lines& events() { return barWindows().events; }
  DynamicDialog* bar(const std::string& id) { return manager().findDialog(id); }
  // A quick bar shows and hides by its client window; its frame is shown from the start.
  bool shown(const std::string& id) { return windows->isShown(bar(id)->clientWindow()); }

  void openBar(const std::string& id, const std::string& title) {
    serverLine("<openDialog id='" + id + "' title='" + title + "' location='quickBar'><d/></openDialog>");
    if (DynamicDialog* opened = bar(id)) barWindows().barIds[opened->clientWindow()] = id;
  }
  // Three bars, in this order; the log starts after them.
  void openThreeBars() {
    openBar("qb1", "Combat");
    openBar("qb2", "Spells");
    openBar("qb3", "Trade");
    events().clear();
  }
  // Opens the menu; the player picks the item (0: dismisses it).
  void pick(int item) {
    skinWindows.menuAnswers.push_back(item);
    skinHost->engine().click(*quick().skinElement()->findChild("menuButton", true)->object());
  }

  static constexpr skin::WindowId kBottomBar = 0x20;
  std::shared_ptr<StripWindows> strip;

 private:
  QuickButtonWindowsInstallation stripInstallation_;
  ClientHooksInstallation layoutInstallation_;
};

TEST_F(QuickBarStripTest, TheStripSitsInTheBottomBarAtTheSkinsSize) {
  EXPECT_EQ(strip->made, (std::vector<int>{static_cast<int>(kBottomBar), 4, 4, 20, 24}));
  EXPECT_TRUE(strip->shown);
  EXPECT_EQ(quick().currentBar(), nullptr);
}

TEST_F(QuickBarStripTest, TheServersBarsAreTheStripsAndAClosedCurrentBarIsForgotten) {
  openBar("q1", "One");
  openBar("q2", "Two");
  serverLine("<switchQuickBar id='q2'/>");
  ASSERT_NE(quick().currentBar(), nullptr);
  EXPECT_EQ(quick().currentBar(), manager().findDialog("q2"));
  EXPECT_GT(hooks->layouts, 0);

  // Exposing the other bar switches to it.
  serverLine("<exposeDialog id='q1'/>");
  EXPECT_EQ(quick().currentBar(), manager().findDialog("q1"));
  EXPECT_EQ(links->shownBars, std::vector<std::string>{"q1"});

  DynamicDialogManager::instance().closeDialog("q1");
  EXPECT_EQ(quick().currentBar(), nullptr);
  serverLine("<switchQuickBar id='q1'/>");
  EXPECT_EQ(sent(), std::vector<std::string>{"<c>_error quick bar not found for <switchQuickBar id='q1'/>"});

  serverLine("<switchQuickBar id='q2'/>");
  DynamicDialogManager::release();
  EXPECT_EQ(quick().currentBar(), nullptr);
}

TEST_F(QuickBarStripTest, TheMenuListsTheOpenBarsInOrderAndTheChoiceGoesToTheServer) {
  openThreeBars();
  pick(2);
  ASSERT_EQ(skinWindows.shownMenus.size(), 1u);
  const auto& items = skinWindows.shownMenus[0].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "Combat");
  EXPECT_EQ(items[1].id, 2);
  EXPECT_EQ(items[2].text, "Trade");
  EXPECT_EQ(quick().currentBar(), bar("qb2"));
  EXPECT_EQ(sent(), Lines{"<c>_qlink change qb2"});
  EXPECT_EQ(events(), (Lines{"layout", "show qb2"}));

  // The bar already shown: told again, nothing changes on screen.
  events().clear();
  pick(2);
  EXPECT_EQ(sent(), Lines{"<c>_qlink change qb2"});
  EXPECT_EQ(events(), Lines{});

  pick(1);
  EXPECT_EQ(events(), (Lines{"hide qb2", "layout", "show qb1"}));
  EXPECT_FALSE(shown("qb2"));
  pick(0);  // dismissed
  EXPECT_EQ(quick().currentBar(), bar("qb1"));
  EXPECT_EQ(sent(), Lines{"<c>_qlink change qb1"});
}

TEST_F(QuickBarStripTest, WithNoQuickBarsTheMenuIsEmpty) {
  pick(1);
  ASSERT_EQ(skinWindows.shownMenus.size(), 1u);
  EXPECT_TRUE(skinWindows.shownMenus[0].items.empty());
  EXPECT_EQ(sent(), Lines{});
  EXPECT_EQ(quick().currentBar(), nullptr);
}

// The server closes the chosen bar while the menu is up: neither it nor the bar that took its place
// in the list is chosen.
TEST_F(QuickBarStripTest, ABarClosedWhileItsMenuIsUpIsNotChosen) {
  openThreeBars();
  skinWindows.onMenu = [this] { serverLine("<closeDialog id='qb2'/>"); };
  pick(2);
  EXPECT_EQ(quick().currentBar(), nullptr);
  EXPECT_EQ(sent(), Lines{});
}

TEST_F(QuickBarStripTest, TheServerSwitchesByIdWithoutTellingItselfAndItsFaultsAreReported) {
  openThreeBars();
  serverLine("<switchQuickBar id='qb3'/>");
  EXPECT_EQ(quick().currentBar(), bar("qb3"));
  EXPECT_TRUE(shown("qb3"));
  EXPECT_EQ(sent(), Lines{});

  serverLine("<switchQuickBar id=''/>");
  EXPECT_TRUE(debugSaid("Told to switch QuickBars but no ID was specified!"));
  serverLine("<switchQuickBar id='nosuch'/>");
  EXPECT_EQ(sent(), Lines{"<c>_error quick bar not found for <switchQuickBar id='nosuch'/>"});
  EXPECT_EQ(quick().switchQuickBar(nullptr, nullptr), nullptr);
  EXPECT_TRUE(debugSaid("Bad command sent to QuickButton!"));
  EXPECT_EQ(quick().currentBar(), bar("qb3"));
}

TEST_F(QuickBarStripTest, AHiddenStripStillSwitchesAndShowsTheBarWhenItComesBack) {
  openThreeBars();
  quick().show(false);
  EXPECT_FALSE(strip->shown);
  EXPECT_FALSE(quick().barShown());
  serverLine("<switchQuickBar id='qb1'/>");
  EXPECT_EQ(quick().currentBar(), bar("qb1"));
  EXPECT_FALSE(shown("qb1"));
  quick().show(true);
  EXPECT_TRUE(strip->shown);
  EXPECT_TRUE(shown("qb1"));
}

TEST_F(QuickBarStripTest, TheCurrentBarClosedIsForgottenSoNothingLaterTouchesIt) {
  openThreeBars();
  serverLine("<switchQuickBar id='qb2'/>");
  serverLine("<closeDialog id='qb2'/>");
  EXPECT_EQ(quick().currentBar(), nullptr);
  events().clear();
  quick().show(false);
  quick().show(true);
  serverLine("<switchQuickBar id='qb1'/>");
  EXPECT_EQ(events(), (Lines{"layout", "show qb1"}));  // no hide of the closed bar
}

}  // namespace
}  // namespace kestrane::test
