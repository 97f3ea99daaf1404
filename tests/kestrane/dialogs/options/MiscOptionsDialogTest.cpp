// The advanced options on the default skin: rows from the settings store and from the server's
// "flag" tags, check boxes and number fields worked through the skin engine and the faked
// pop-up's fields, the description under the pointer, and Okay's writes and "_flag " commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/dialogs/options/MiscOptionsDialog.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// The default settings' rows, in their order.
const Lines kDefaultTitles = {
    "Story Window Auto-hide", "Make URL Links", "Tip of the Day", "Show Links", "Local Echo",
    "Scroll Back Buffer",     "Music",          "Sound",          "Images",     "Think to Shortcut"};

class MiscOptionsDialogTest : public PopupFixture {
 protected:
  MiscOptionsDialogTest() {
    MediaSwitches& media = MediaSwitches::instance();
    media.musicOff = true;
    media.soundsOff = false;
    media.imagesOff = false;
    sent();
    streams->shown.clear();
  }
  ~MiscOptionsDialogTest() override {
    MiscOptionsDialog::destroyInstance();
    // What closed itself is freed after its event.
    services.clock->advance(1);
  }

  MiscOptionsDialog& dialog() {
    MiscOptionsDialog* open = MiscOptionsDialog::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  MiscOptionsDialog& opened() {
    MiscOptionsDialog* made = MiscOptionsDialog::instance();
    EXPECT_NE(made, nullptr);
    return *made;
  }
  // The server sends a "flag" tag.
  void serverFlag(const std::string& markup) {
    auto root = std::make_unique<TeskDomNode>();
    ASSERT_EQ(root->parse(markup), "");
    ServerCommandHandler* handler = ServerCommandRegistry::find("flag");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->handle(root->firstChild(), root.get()), nullptr);
  }
  Lines slotTitles() {
    Lines titles;
    for (int i = 1; i <= MiscOptionsDialog::kSlots; ++i)
      titles.push_back(textOf(dialog().popup(), ("MiscSlot" + std::to_string(i) + "Lbl").c_str()));
    return titles;
  }
  SkinElement* part(const std::string& name) { return dialog().popup().form()->findChild(name, false); }
  bool shown(const std::string& name) {
    SkinElement* element = part(name);
    return element != nullptr && element->visible();
  }
  std::string field(int slot) { return popups->text(dialog().editBox(slot)); }
  bool fieldShown(int slot) {
    const FakePopupWindows::Window* w = popups->find(dialog().editBox(slot));
    return w != nullptr && w->shown;
  }
  void scroll(skin::ScrollCode code, int position = 0) { dialog().onScroll(part("MiscVScrollBar"), code, position); }
  // The centre of a part of the dialog on the screen (the fake's windows lie at its origin).
  skin::Point centreOf(const std::string& name) {
    EdgeRect r;
    part(name)->position(dialog().popup().form(), r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  const TeskDomNode* option(const std::string& id) { return Settings::instance()->findEntry("options", id); }
};

TEST_F(MiscOptionsDialogTest, OpeningAsksTheServerAndShowsTheSettingsRows) {
  opened();
  EXPECT_EQ(sent(), Lines{"_settings"});
  EXPECT_EQ(popups->find(dialog().popup().window())->title, "Advanced Options");
  ASSERT_EQ(dialog().rows().size(), 10u);
  EXPECT_EQ(slotTitles(), Lines(kDefaultTitles.begin(), kDefaultTitles.begin() + 8));
  // Row 3 ("tod") is a check box, checked; row 6 a number in its field.
  EXPECT_TRUE(shown("MiscCheck3"));
  EXPECT_TRUE(part("MiscCheck3")->isChecked());
  EXPECT_FALSE(part("MiscCheck1")->isChecked());
  EXPECT_FALSE(shown("MiscCheck6"));
  EXPECT_TRUE(shown("upDownEditBox6"));
  EXPECT_TRUE(fieldShown(6));
  EXPECT_FALSE(fieldShown(5));
  EXPECT_EQ(field(6), "2000");
  EXPECT_EQ(dialog().selected(), -1);
  EXPECT_EQ(textOf(dialog().popup(), "MiscDescription"), "");
}

TEST_F(MiscOptionsDialogTest, ListScrollsAtMostToTheLastPageAndArrowsWorkOnTheRowShownInTheirSlot) {
  opened();
  scroll(skin::ScrollCode::PageDown);
  EXPECT_EQ(dialog().top(), 3);
  EXPECT_EQ(slotTitles(), Lines(kDefaultTitles.begin() + 2, kDefaultTitles.end()));
  scroll(skin::ScrollCode::LineDown);
  EXPECT_EQ(dialog().top(), 3);
  scroll(skin::ScrollCode::LineUp);
  EXPECT_EQ(dialog().top(), 2);
  scroll(skin::ScrollCode::ThumbTrack, 3);
  // "Scroll Back Buffer" is in slot 4 now.
  EXPECT_TRUE(fieldShown(4));
  EXPECT_FALSE(fieldShown(6));
  click(dialog().popup(), "UpArrow4");
  EXPECT_EQ(field(4), "2001");
  click(dialog().popup(), "DownArrow4");
  click(dialog().popup(), "DownArrow4");
  EXPECT_EQ(dialog().rows()[5].value, "1999");
  scroll(skin::ScrollCode::PageUp);
  EXPECT_EQ(dialog().top(), 1);
  EXPECT_EQ(field(6), "1999");
}

TEST_F(MiscOptionsDialogTest, TypedNumbersAreKeptInRangeAtOnce) {
  opened();
  const std::pair<const char*, const char*> cases[] = {
      {"0", "1"}, {"", "1"}, {"350", "350"}, {"21474837", "21474836"}, {"99999999999", "21474836"}};
  for (const auto& [typed, kept] : cases) {
    popups->type(dialog().editBox(6), typed);
    EXPECT_EQ(field(6), kept) << typed;
    EXPECT_EQ(dialog().rows()[5].value, kept) << typed;
  }
}

TEST_F(MiscOptionsDialogTest, AServerRowThatIsUncheckedSendsItsFlagOnOkay) {
  opened();
  sent();
  serverFlag("<flag id='pvp' desc='Let other players fight you.' status='on'/>");
  serverFlag("<flag id='quiet' desc='Hide the chatter.' status='off'/>");
  ASSERT_EQ(dialog().rows().size(), 12u);
  scroll(skin::ScrollCode::PageDown);
  EXPECT_EQ(dialog().top(), 5);
  // The divider follows the last settings row (row 10, slot 6).
  EXPECT_TRUE(shown("MiscSlot6Divider"));
  EXPECT_EQ(textOf(dialog().popup(), "MiscSlot7Lbl"), "pvp");
  EXPECT_TRUE(part("MiscCheck7")->isChecked());
  EXPECT_FALSE(part("MiscCheck8")->isChecked());
  click(dialog().popup(), "MiscCheck7");
  EXPECT_FALSE(dialog().rows()[10].checked);
  click(dialog().popup(), "Okay");
  EXPECT_EQ(sent(), Lines{"_flag pvp 0"});
  EXPECT_EQ(MiscOptionsDialog::existing(), nullptr);
}

TEST_F(MiscOptionsDialogTest, OkayStoresTheRowsAndSwitchesTheMediaAtOnce) {
  opened();
  click(dialog().popup(), "MiscCheck8");  // "Sound"
  click(dialog().popup(), "MiscCheck5");  // "Local Echo"
  popups->type(dialog().editBox(6), "500");
  // Nothing changes before Okay.
  EXPECT_EQ(option("sound")->getAttribute("checked"), "1");
  click(dialog().popup(), "Okay");
  EXPECT_EQ(MiscOptionsDialog::existing(), nullptr);
  EXPECT_EQ(option("sound")->getAttribute("checked"), "0");
  EXPECT_EQ(option("localEcho")->getAttribute("checked"), "0");
  EXPECT_EQ(option("scrollBackSize")->getAttribute("value"), "500");
  EXPECT_TRUE(MediaSwitches::instance().soundsOff);
  EXPECT_EQ(streams->shown, Lines{"[smain] Sound off."});
  EXPECT_EQ(ServerCommandRegistry::find("flag"), nullptr);
}

TEST_F(MiscOptionsDialogTest, CancelAndCloseKeepTheSettingsAndLetTheFlagTagGo) {
  for (const char* button : {"Cancel", "close"}) {
    opened();
    click(dialog().popup(), "MiscCheck8");
    click(dialog().popup(), button);
    EXPECT_EQ(MiscOptionsDialog::existing(), nullptr) << button;
    EXPECT_EQ(ServerCommandRegistry::find("flag"), nullptr) << button;
    EXPECT_EQ(popups->first(FakePopupWindows::Kind::Popup), 0u) << button;
    EXPECT_EQ(option("sound")->getAttribute("checked"), "1") << button;
    services.clock->advance(1);
  }
  EXPECT_TRUE(streams->shown.empty());
}

TEST_F(MiscOptionsDialogTest, AMissingOptionsSectionShowsEmptySlotsAndArrowsBeyondTheRowsDoNothing) {
  Settings::instance()->removeNode(Settings::instance()->findSection("options"));
  opened();
  EXPECT_TRUE(dialog().rows().empty());
  EXPECT_EQ(slotTitles(), Lines(8, ""));
  EXPECT_EQ(part("MiscSlot1Lbl")->getTag(), "-1");
  for (const char* arrow : {"UpArrow1", "DownArrow8", "Thumb3"}) {
    dialog().onClick(part(arrow));
    dialog().onMouseDown(part(arrow), 1, 0, 0);
    dialog().onMouseUp(part(arrow), 1, 0, 0);
  }
  EXPECT_FALSE(dialog().dragging());
  scroll(skin::ScrollCode::PageDown);
  EXPECT_EQ(dialog().top(), 1);
  click(dialog().popup(), "Okay");
  EXPECT_EQ(MiscOptionsDialog::existing(), nullptr);
  EXPECT_NE(Settings::instance()->findSection("options"), nullptr);
}

TEST_F(MiscOptionsDialogTest, ThePointerOverARowDescribesItAndOverAThumbDragsItsNumber) {
  opened();
  popups->movePointer(dialog().popup().window(), centreOf("MiscSlot3ClickCatcher"));
  EXPECT_EQ(dialog().selected(), 3);
  EXPECT_TRUE(shown("MiscArrow3"));
  EXPECT_FALSE(shown("MiscArrow1"));
  EXPECT_EQ(textOf(dialog().popup(), "MiscDescription"), "Show a Tip Of The Day each time Kestrane is started.");

  const skin::Point thumb = centreOf("Thumb6");
  popups->movePointer(dialog().popup().window(), thumb);
  EXPECT_EQ(popups->find(dialog().popup().window())->pointer, WindowCursor::SizeNorthSouth);
  popups->movePointer(dialog().popup().window(), centreOf("UpArrow6"));
  EXPECT_EQ(popups->find(dialog().popup().window())->pointer, WindowCursor::Hand);

  // Pressed on the thumb, the number follows the pointer: one per pixel upwards.
  popups->cursor = thumb;
  EXPECT_EQ(dialog().onMouseDown(part("Thumb6"), 1, 0, 0), 1);
  EXPECT_TRUE(dialog().dragging());
  popups->movePointer(dialog().popup().window(), {thumb.x, thumb.y - 25}, true);
  EXPECT_EQ(field(6), "2025");
  popups->movePointer(dialog().popup().window(), {thumb.x, thumb.y + 5000}, true);
  EXPECT_EQ(field(6), "1");
  dialog().onMouseUp(part("Thumb6"), 1, 0, 0);
  EXPECT_FALSE(dialog().dragging());
  EXPECT_EQ(dialog().rows()[5].value, "1");

  popups->movePointer(dialog().popup().window(), {0, 0});
  EXPECT_EQ(dialog().selected(), -1);
  EXPECT_EQ(textOf(dialog().popup(), "MiscDescription"), "");
}

TEST_F(MiscOptionsDialogTest, ADraggedNumberIsThePointersHeightAboveItsBoxAndThePointerWrapsAtTheScreenEdges) {
  popups->screen = 800;
  opened();
  EXPECT_EQ(dialog().rows()[5].value, "2000");
  const int centre = centreOf("upDownEditBox6").y;
  const int x = centreOf("Thumb6").x;
  // Pressed near the thumb's top: the number is measured from the box's middle, not from the press.
  popups->cursor = {x, centre - 8};
  dialog().onMouseDown(part("Thumb6"), 1, 0, 0);
  const struct {
    int y;
    std::string value;
    std::vector<skin::Point> warps;  // where the pointer was sent since the last move
  } moves[] = {
      {centre - 8, "2008", {}},
      {centre + 30, "1970", {}},
      // At the top edge the pointer comes back at the bottom, a screen's height further on.
      {0, std::to_string(2000 + centre), {{x, 798}}},
      {798, std::to_string(2000 + 800 - 798 + centre), {}},
      // And back over the bottom edge to the top.
      {799, std::to_string(2000 + 800 - 799 + centre), {{x, 1}}},
      {1, std::to_string(2000 - 1 + centre), {}},
  };
  for (const auto& move : moves) {
    popups->warps.clear();
    popups->movePointer(dialog().popup().window(), {x, move.y}, true);
    EXPECT_EQ(field(6), move.value) << move.y;
    EXPECT_EQ(popups->warps.size(), move.warps.size()) << move.y;
    for (std::size_t i = 0; i < std::min(popups->warps.size(), move.warps.size()); ++i) {
      EXPECT_EQ(popups->warps[i].x, move.warps[i].x) << move.y;
      EXPECT_EQ(popups->warps[i].y, move.warps[i].y) << move.y;
    }
  }
  // Below the smallest value the number stays at it and the pointer goes back by the excess (on a
  // screen tall enough to go that far below the box).
  popups->screen = 0;
  popups->warps.clear();
  popups->movePointer(dialog().popup().window(), {x, centre + 2100}, true);
  EXPECT_EQ(field(6), "1");
  ASSERT_EQ(popups->warps.size(), 1u);
  EXPECT_EQ(popups->warps[0].y, centre + 1999);
  dialog().onMouseUp(part("Thumb6"), 1, 0, 0);
  EXPECT_FALSE(dialog().dragging());
}

TEST_F(MiscOptionsDialogTest, OkayWritesAValueOnEveryRowOfTheSettings) {
  opened();
  click(dialog().popup(), "Okay");
  const TeskDomNode* options = Settings::instance()->findSection("options");
  ASSERT_NE(options, nullptr);
  int rows = 0;
  for (const TeskDomNode* o = options->firstChild(); o != nullptr; o = o->nextSibling()) {
    if (!o->isElement()) continue;
    ++rows;
    EXPECT_TRUE(o->queryAttribute("value").has_value()) << o->getMarkup();
  }
  EXPECT_EQ(rows, static_cast<int>(kDefaultTitles.size()));
  EXPECT_EQ(option("sound")->getAttribute("value"), "");
  EXPECT_EQ(option("scrollBackSize")->getAttribute("value"), "2000");
}

TEST_F(MiscOptionsDialogTest, TheWheelScrollsTheListAndTheRowUnderThePointerIsDescribed) {
  opened();
  const skin::WindowId popup = dialog().popup().window();
  popups->movePointer(popup, centreOf("MiscSlot1ClickCatcher"));
  ASSERT_EQ(dialog().selected(), 1);
  // Towards the user: the list moves up by a row a notch, kept within its last page.
  popups->turnWheel(popup, -1);
  EXPECT_EQ(dialog().top(), 2);
  EXPECT_EQ(slotTitles().front(), kDefaultTitles[1]);
  EXPECT_EQ(dialog().selected(), 2);
  EXPECT_EQ(textOf(dialog().popup(), "MiscDescription"),
            "Scan all text for web addresses and provide them as hyperlinks.");
  popups->turnWheel(popup, -5);
  EXPECT_EQ(dialog().top(), 3);
  popups->turnWheel(popup, 4);
  EXPECT_EQ(dialog().top(), 1);
  EXPECT_EQ(dialog().selected(), 1);
}

TEST_F(MiscOptionsDialogTest, TheKeyboardStaysOutOfTheNumberFieldUntilThePlayerTypesThere) {
  opened();
  const skin::WindowId sink = dialog().keySink();
  ASSERT_NE(sink, 0u);
  // Opening: the window side gives the keyboard to the first control made, which is not a field.
  EXPECT_EQ(popups->focused, sink);
  EXPECT_EQ(popups->fields(dialog().popup().window()).front(), dialog().editBox(1));
  EXPECT_LT(sink, dialog().editBox(1));
  // A click on a row takes it back from a field being typed into.
  popups->focus(dialog().editBox(6));
  popups->setSelection(dialog().editBox(6), 0, 4);
  EXPECT_EQ(dialog().onMouseDown(part("MiscSlot2ClickCatcher"), 1, 0, 0), 1);
  EXPECT_EQ(dialog().onMouseUp(part("MiscSlot2ClickCatcher"), 1, 0, 0), 1);
  EXPECT_EQ(popups->focused, sink);
  EXPECT_EQ(dialog().selected(), 2);
  const FakePopupWindows::Window& field = *popups->find(dialog().editBox(6));
  EXPECT_EQ(field.selectionStart, 4);
  EXPECT_EQ(field.selectionEnd, 4);
}

TEST_F(MiscOptionsDialogTest, TheListAndItsNumberFieldsTakeTheSkinsColours) {
  opened();
  SkinElement* inner = part("upDownEditBox6")->findChild("InnerEditBox", false);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->backgroundColor(), 0x000000u);
  const auto look = popups->looks.find(dialog().editBox(6));
  ASSERT_NE(look, popups->looks.end());
  EXPECT_EQ(look->second.background, inner->backgroundColor());
  EXPECT_EQ(look->second.text, inner->textColor());
  // The rows leave the list's own fill showing.
  for (int slot = 1; slot <= MiscOptionsDialog::kSlots; ++slot)
    EXPECT_NE(part("MiscSlot" + std::to_string(slot) + "Lbl")->backgroundColor(), 0x000000u) << slot;
}

}  // namespace
}  // namespace kestrane::test
