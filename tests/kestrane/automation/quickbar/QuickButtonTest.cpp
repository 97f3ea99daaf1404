// The quick-button strip headless, over stand-in quick bars: its menu, the server's switch, and
// a bar that goes while it is listed or shown.
#include "kestrane/automation/quickbar/QuickButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/automation/quickbar/QuickBarHooks.h"
#include "kestrane/automation/quickbar/QuickButtonWindows.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "support/kestrane/core/linkseam/RecordingServerLines.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/skinhost/FakeSkinWindows.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// A quick bar as the strip sees it: only its pointer travels, the hooks read it back.
struct Bar {
  std::string id;
  std::string title;
  bool shown = false;
  // No DynamicDialog lives at this address, so calling a member through the pointer would be
  // undefined behaviour. Code under test may only compare it or pass it back to the hooks.
  DynamicDialog* handle() { return reinterpret_cast<DynamicDialog*>(this); }
  // Valid only for a reference that came from handle().
  static Bar& of(DynamicDialog& d) { return *reinterpret_cast<Bar*>(&d); }
};

// One object serves both hook interfaces so that layouts, shows and hides land in a single list,
// where their order can be checked.
class StandInBars : public QuickBarHooks, public LayoutHooks {
 public:
  std::vector<DynamicDialog*> quickBars() override {
    std::vector<DynamicDialog*> out;
    for (Bar* b : open) out.push_back(b->handle());
    return out;
  }
  DynamicDialog* findDialog(const std::string& id) override {
    for (Bar* b : all) {
      if (b->id == id) return b->handle();
    }
    return nullptr;
  }
  std::string dialogId(DynamicDialog& bar) override { return Bar::of(bar).id; }
  std::string dialogLabel(DynamicDialog& bar) override { return Bar::of(bar).title; }
  void showWindows(DynamicDialog& bar, bool shown) override {
    Bar::of(bar).shown = shown;
    events.push_back((shown ? "show " : "hide ") + Bar::of(bar).id);
  }
  void globalLayout() override { events.push_back("layout"); }

  // The menu is built from this list, while lookup by id goes through the next one, so a test that
  // closes a bar for good must erase it from both.
  std::vector<Bar*> open;  // the quick bars, in the order they opened
  std::vector<Bar*> all;   // every open dialog
  Lines events;
};

class StripWindows : public QuickButtonWindows {
 public:
  skin::WindowId makeStrip(skin::WindowId parent, int x, int y, int width, int height) override {
    // Kept in the order parent, x, y, width, height, which the first test compares as a whole.
    made = {static_cast<int>(parent), x, y, width, height};
    return kStrip;
  }
  void showStrip(skin::WindowId, bool s) override { shown = s; }
  bool stripShown(skin::WindowId) const override { return shown; }
  skin::Point cursorPosition() const override { return {300, 700}; }

  static constexpr skin::WindowId kStrip = 0x30;
  std::vector<int> made;
  bool shown = false;
};

// Menus answer from the script; what happens while one is up runs first.
class MenuSkinWindows : public FakeSkinWindows {
 public:
  int showPopupMenu(skin::WindowId window, const skin::Menu& menu, skin::Point screen) override {
    shownMenus.push_back(menu);
    // onMenu is emptied before it is called, so it runs for one menu only. The menu has been
    // recorded by then and the answer is taken afterwards, which places the callback between
    // listing and choosing.
    if (onMenu) std::exchange(onMenu, nullptr)();
    return FakeSkinWindows::showPopupMenu(window, menu, screen);
  }
  std::vector<skin::Menu> shownMenus;
  std::function<void()> onMenu;
};

class QuickButtonTest : public ::testing::Test {
 protected:
  // The hooks are installed by the member initializers, before the body creates the strip that
  // calls them. The skin must also be loaded before QuickButton::instance gets its parent window,
  // because the strip takes its size from it; later calls pass no parent.
  QuickButtonTest()
      : bars(std::make_shared<StandInBars>()),
        strip(std::make_shared<StripWindows>()),
        barsInstallation_(bars),
        layoutInstallation_(bars),
        stripInstallation_(strip) {
    // Needed for the debug messages that debugSaid looks for.
    clientFlags().debugOutput = true;
    ServerInterface::instance().setLineWriter(&lines);
    Settings::instance();
    host = std::make_unique<SkinHost>(&skinWindows, skinWindows);
    EXPECT_TRUE(host->form().loadSkin(std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn"));
    QuickButton::instance(kBottomBar);
    for (Bar* b : {&one, &two, &three}) {
      bars->open.push_back(b);
      bars->all.push_back(b);
    }
  }
  // Takes things down in reverse: the strip goes while its skin host and hooks still exist, as the
  // installations are members and end only after this body. The line writer is cleared last
  // because the server interface outlives the fixture and would keep a pointer to lines.
  ~QuickButtonTest() override {
    QuickButton::destroyInstance();
    host.reset();
    Settings::destroyInstance();
    ServerInterface::instance().setLineWriter(nullptr);
  }

  QuickButton& quick() { return QuickButton::instance(); }
  // Opens the menu; the player picks the item (0: dismisses it).
  void pick(int item) {
    // The answer has to be queued before the click, since the menu opens and is answered within
    // it.
    skinWindows.menuAnswers.push_back(item);
    host->engine().click(*quick().skinElement()->findChild("menuButton", true)->object());
  }
  // Takes the path of a real server command: parse the markup, find the handler registered under
  // the tag, hand it the node. A failed ASSERT leaves only this helper, and the calling test goes
  // on.
  void serve(const std::string& markup) {
    TeskDomNode root;
    ASSERT_EQ(root.parse(markup), "");
    ServerCommandHandler* handler = ServerInterface::instance().findHandler("switchQuickBar");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->handle(root.firstChild(), &root), nullptr);
  }
  // What the link sent since the last call; it paces commands, so it has its ticks first.
  std::vector<std::string> sent() {
    for (int tick = 0; tick < 20; ++tick) ServerInterface::instance().pumpTick();
    std::vector<std::string> out;
    // Drops three leading characters and one trailing one, so a line of 21 characters leaves the
    // 17 of "_qlink change qb2". A line shorter than three characters would make substr throw.
    for (std::string l : lines.take()) out.push_back(l.substr(3, l.size() - 4));
    return out;
  }
  bool debugSaid(const std::string& text) const { return services.debug->text().find(text) != std::string::npos; }

  static constexpr skin::WindowId kBottomBar = 0x20;
  ClientTestServices services;
  RecordingServerLines lines;
  MenuSkinWindows skinWindows;
  std::unique_ptr<SkinHost> host;
  std::shared_ptr<StandInBars> bars;
  std::shared_ptr<StripWindows> strip;
  Bar one{"qb1", "Combat"}, two{"qb2", "Spells"}, three{"qb3", "Trade"};

 private:
  QuickBarHooksInstallation barsInstallation_;
  LayoutHooksInstallation layoutInstallation_;
  QuickButtonWindowsInstallation stripInstallation_;
};

// Creating the strip is enough to place and show it, but no bar is current until one is chosen.
TEST_F(QuickButtonTest, TheStripSitsInTheBottomBarAtTheSkinsSize) {
  EXPECT_EQ(strip->made, (std::vector<int>{static_cast<int>(kBottomBar), 4, 4, 20, 24}));
  EXPECT_TRUE(strip->shown);
  EXPECT_EQ(quick().currentBar(), nullptr);
}

TEST_F(QuickButtonTest, TheMenuListsTheOpenBarsInOrderAndTheChoiceGoesToTheServer) {
  pick(2);
  ASSERT_EQ(skinWindows.shownMenus.size(), 1u);
  // Refers into shownMenus, which grows with each menu, so it must not be used after the next
  // pick.
  const auto& items = skinWindows.shownMenus[0].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "Combat");
  EXPECT_EQ(items[1].id, 2);
  EXPECT_EQ(items[2].text, "Trade");
  EXPECT_EQ(quick().currentBar(), two.handle());
  EXPECT_EQ(sent(), Lines{"_qlink change qb2"});
  EXPECT_EQ(bars->events, (Lines{"layout", "show qb2"}));

  // The bar already shown: told again, nothing changes on screen.
  bars->events.clear();
  pick(2);
  EXPECT_EQ(sent(), Lines{"_qlink change qb2"});
  EXPECT_EQ(bars->events, Lines{});

  // The old bar is hidden before the layout and the new one is shown after it.
  pick(1);
  EXPECT_EQ(bars->events, (Lines{"hide qb2", "layout", "show qb1"}));
  EXPECT_FALSE(two.shown);
  pick(0);  // dismissed
  EXPECT_EQ(quick().currentBar(), one.handle());
  // sent() was not called after pick(1), so this one line covers both picks: the dismissed menu
  // sent nothing.
  EXPECT_EQ(sent(), Lines{"_qlink change qb1"});
}

// The menu still opens, and an answer that matches no item must change nothing.
TEST_F(QuickButtonTest, WithNoQuickBarsTheMenuIsEmpty) {
  bars->open.clear();
  pick(1);
  ASSERT_EQ(skinWindows.shownMenus.size(), 1u);
  EXPECT_TRUE(skinWindows.shownMenus[0].items.empty());
  EXPECT_EQ(sent(), Lines{});
  EXPECT_EQ(quick().currentBar(), nullptr);
}

TEST_F(QuickButtonTest, ABarClosedWhileItsMenuIsUpIsNotChosen) {
  // The menu listed three bars, and afterwards open holds only one and three. Reading answer 2 as
  // a position in the new list would choose three by mistake, so the choice has to stay with the
  // bar that was listed.
  skinWindows.onMenu = [this] { std::erase(bars->open, &two); };
  pick(2);
  EXPECT_EQ(quick().currentBar(), nullptr);
  EXPECT_EQ(sent(), Lines{});
}

TEST_F(QuickButtonTest, TheServerSwitchesByIdWithoutTellingItselfAndItsFaultsAreReported) {
  serve("<switchQuickBar id='qb3'/>");
  EXPECT_EQ(quick().currentBar(), three.handle());
  EXPECT_TRUE(three.shown);
  // The server asked for this switch, so no change line goes back, unlike a choice from the menu.
  EXPECT_EQ(sent(), Lines{});

  serve("<switchQuickBar id=''/>");
  EXPECT_TRUE(debugSaid("Told to switch QuickBars but no ID was specified!"));
  serve("<switchQuickBar id='nosuch'/>");
  // The unknown id is answered with its own markup. This is the only line since the last call, so
  // the empty id before it went to the debug output alone.
  EXPECT_EQ(sent(), Lines{"_error quick bar not found for <switchQuickBar id='nosuch'/>"});
  EXPECT_EQ(quick().switchQuickBar(nullptr, nullptr), nullptr);
  EXPECT_TRUE(debugSaid("Bad command sent to QuickButton!"));
  EXPECT_EQ(quick().currentBar(), three.handle());
}

// While the strip is hidden a switch only records the current bar; showing it is put off until
// show(true).
TEST_F(QuickButtonTest, AHiddenStripStillSwitchesAndShowsTheBarWhenItComesBack) {
  quick().show(false);
  EXPECT_FALSE(strip->shown);
  EXPECT_FALSE(quick().barShown());
  serve("<switchQuickBar id='qb1'/>");
  EXPECT_EQ(quick().currentBar(), one.handle());
  EXPECT_FALSE(one.shown);
  quick().show(true);
  EXPECT_TRUE(strip->shown);
  EXPECT_TRUE(one.shown);
}

TEST_F(QuickButtonTest, TheCurrentBarClosedIsForgottenSoNothingLaterTouchesIt) {
  serve("<switchQuickBar id='qb2'/>");
  std::erase(bars->open, &two);
  std::erase(bars->all, &two);
  // The strip keeps the bar by pointer and is not told by the lists, so whoever closes a bar has
  // to call this. Otherwise the next switch would try to hide a bar that is gone.
  quick().forgetBar(two.handle());
  EXPECT_EQ(quick().currentBar(), nullptr);
  // Clears what the first switch logged. Hiding and showing the strip with no current bar then
  // adds nothing, so the list below comes from the last switch alone.
  bars->events.clear();
  quick().show(false);
  quick().show(true);
  serve("<switchQuickBar id='qb1'/>");
  EXPECT_EQ(bars->events, (Lines{"layout", "show qb1"}));  // no hide of the closed bar
}

}  // namespace
}  // namespace kestrane::test
