#include <memory>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/Palette.h"
#include "kestrane/core/skinhost/PaletteColors.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "support/kestrane/platform/ScriptedColorDialogs.h"
#include "tests/kestrane/core/skinhost/SkinHostFixture.h"

namespace kestrane::test {
namespace {

// A picker form: every cell, the special cells and two target cells with their marks; the
// optional target cells are left out.
std::string pickerSkin(int cells) {
  std::string text = R"(<skin><form name="Picker" size="400,400"><container name="Palette" rect="0,0,400,400">)";
  for (int i = 0; i < cells; ++i) {
    text += "<static name=\"pal-" + std::to_string(i) + "\" rect=\"" + std::to_string(i % 11 * 20) + "," +
            std::to_string(i / 11 * 20) + ",18,18\" fill=\"#000000\"/>";
  }
  text += R"(<static name="pal-transparent" rect="0,300,18,18"/><static name="pal-skin" rect="20,300,18,18"/>)";
  for (const char* target : {"backgroundColor", "foregroundColor"}) {
    text += std::string("<container name=\"") + target + "\" rect=\"" + (target[0] == 'b' ? "0" : "30") +
            R"(,340,20,20">)" +
            R"(<container name="selected" rect="0,0,5,5"/><container name="notSelected" rect="5,0,5,5"/></container>)";
  }
  return text + "</container></form></skin>";
}

struct Picker : Palette {
  std::vector<std::string> calls;
  void note(const char* what, int index, const std::string& color) {
    calls.push_back(std::string(what) + " " + std::to_string(index) + " " + color);
  }
  void onPaletteChanged(int i, const std::string& c) override { note("changed", i, c); }
  void applyForeground(int i, const std::string& c) override { note("fg", i, c); }
  void applyBackground(int i, const std::string& c) override { note("bg", i, c); }
};

class PaletteTest : public SkinHostTest {
 protected:
  void SetUp() override {
    colors = std::make_shared<platform::ScriptedColorDialogs>();
    platform::Services::instance().install(std::shared_ptr<platform::ColorDialogService>(colors));
    setPalette("<palette><i id='0' color='#FF0000'/><i id='1' color='#00FF00'/><i id='2' color='@0'/></palette>");
  }
  void TearDown() override { Settings::destroyInstance(); }

  // Puts this palette section into the settings, unrecorded.
  void setPalette(const std::string& markup) {
    auto root = TeskDomNode::createElement("x");
    ASSERT_EQ(root->parse(markup), "");
    Settings::instance()->replaceSection(TeskDomNode::detach(root->firstChild()));
    Settings::instance()->changes().clear();
  }
  SkinElement* bind(Picker& picker, int cells = PaletteColors::kEntries) {
    useSkin(pickerSkin(cells));
    SkinElement* formElement = form().getElement(7, "Picker");
    SkinElement* container = formElement->findChild("Palette", true);
    picker.bindSkinElements(container, 7);
    return container;
  }
  SkinElement* cell(SkinElement* container, const std::string& name) { return container->findChild(name, true); }
  std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  std::shared_ptr<platform::ScriptedColorDialogs> colors;
};

TEST_F(PaletteTest, AShortUnorderedPaletteColorsCellsByIdAndReportsMissingCells) {
  setPalette("<palette><i id='5' color='#0000FF'/>text<i id='0' color='#FF0000'/></palette>");
  Picker picker;
  SkinElement* container = bind(picker, 108);  // the skin lacks "pal-108" and "pal-109"
  EXPECT_EQ(reports(), (std::vector<std::string>{"Unable to locate skin element [pal-108] in [Palette].",
                                                 "Unable to locate skin element [pal-109] in [Palette]."}));
  EXPECT_EQ(cell(container, "pal-5")->backgroundColor(), 0xFF0000u);
  EXPECT_EQ(cell(container, "pal-0")->backgroundColor(), 0x0000FFu);
  EXPECT_EQ(cell(container, "pal-5")->object()->toolTip(), "Color: #0000FF");
  EXPECT_EQ(picker.entryColor(1), "");
  EXPECT_EQ(picker.resolveColor("@5", "", true), 0xFF0000u);
  EXPECT_EQ(picker.resolveColor("@110", "", true), kNoColor);
  EXPECT_EQ(picker.resolveColor("@-1", "", true), kNoColor);
  // A pick on a cell whose entry is missing gives an empty colour.
  engine().click(*cell(container, "pal-1")->object());
  EXPECT_EQ(picker.calls, (std::vector<std::string>{"fg 1 "}));
}

TEST_F(PaletteTest, ADuplicateIdShowsTheEntryTheSettingsResolve) {
  // The settings take the later entry of an id: so do the cells and the picks.
  setPalette("<palette><i id='3' color='#0000FF'/><i id='03' color='#00FF00'/><i id='3' color='#FF0000'/></palette>");
  Picker picker;
  SkinElement* container = bind(picker);
  EXPECT_EQ(paletteEntry("3")->getAttribute("color"), "#FF0000");
  EXPECT_EQ(picker.entryColor(3), "#FF0000");
  EXPECT_EQ(cell(container, "pal-3")->backgroundColor(), 0x0000FFu);
  EXPECT_EQ(picker.resolveColor("@3", "", true), parseColor("@3", "", true));
  engine().click(*cell(container, "pal-3")->object());
  EXPECT_EQ(picker.calls, (std::vector<std::string>{"fg 3 #FF0000"}));
}

TEST_F(PaletteTest, PicksGoToTheSelectedTargetAndRightClicksToTheBackground) {
  Picker picker;
  SkinElement* container = bind(picker);
  auto press = [&](const char* name, int button) {
    skin::Object* object = cell(container, name)->object();
    skin::Rect r = object->windowRect();
    engine().mouseDown(7, button, {r.x + 1, r.y + 1});
    engine().mouseUp(7, button, {r.x + 1, r.y + 1});
  };
  press("pal-1", skin::button::kLeft);
  press("pal-1", skin::button::kRight);
  press("pal-skin", skin::button::kLeft);
  press("pal-transparent", skin::button::kLeft);  // refused for the foreground
  press("backgroundColor", skin::button::kLeft);
  press("pal-transparent", skin::button::kLeft);
  press("pal-0", skin::button::kLeft);
  EXPECT_EQ(picker.calls,
            (std::vector<std::string>{"fg 1 #00FF00", "bg 1 #00FF00", "fg -2 skin", "bg -1 ", "bg 0 #FF0000"}));
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_EQ(services.boxes->shown()[0].request.text, "Cannot use a transparent foreground color.");
  EXPECT_TRUE(cell(container, "backgroundColor")->findChild("selected", true)->object()->visible());
  EXPECT_FALSE(cell(container, "foregroundColor")->findChild("selected", true)->object()->visible());
  EXPECT_TRUE(cell(container, "foregroundColor")->findChild("notSelected", true)->object()->visible());
}

TEST_F(PaletteTest, AnEditReachesEveryPickerAndIsSentOnceWhenCommitted) {
  Picker first, second;
  SkinElement* container = bind(first);
  SkinElement* firstCell = cell(container, "pal-1");
  second.loadColors();
  colors->answerNext(0x563412);
  engine().doubleClick(7, skin::button::kLeft, {21, 1});  // "pal-1"
  EXPECT_EQ(colors->initialColors(), (std::vector<std::uint32_t>{0x00FF00}));
  EXPECT_EQ(firstCell->backgroundColor(), 0x563412u);
  EXPECT_EQ(first.entryColor(1), "#123456");
  EXPECT_EQ(second.entryColor(1), "#123456");
  EXPECT_EQ(second.calls, (std::vector<std::string>{"changed 1 #123456"}));

  // Control and a left click edits too; a cancelled dialog writes the cell's colour back.
  windows.control = true;
  engine().click(*cell(container, "pal-0")->object());
  EXPECT_EQ(first.entryColor(0), "#FF0000");
  EXPECT_EQ(second.calls.back(), "changed 0 #FF0000");

  Palette::reloadColors();
  const std::string sent = Settings::instance()->changes().text();
  EXPECT_EQ(count(sent, "#123456"), 1u) << sent;
  EXPECT_TRUE(PaletteColors::instance()->changes().empty());
  Palette::reloadColors();
  EXPECT_EQ(Settings::instance()->changes().text(), sent);
  EXPECT_EQ(Settings::instance()->findEntry("palette", "1")->getAttribute("color"), "#123456");
}

TEST(ColorToString, WritesRedGreenBlueInUpperCaseAndNoColourAsNoText) {
  const struct {
    ColorRef color;
    const char* text;
  } cases[] = {
      {rgb(255, 128, 0), "#FF8000"},      {0, "#000000"}, {0xFFFFFF, "#FFFFFF"},
      {rgb(0x0a, 0xb0, 0xc1), "#0AB0C1"}, {kNoColor, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(colorToString(c.color), c.text) << c.color;
}

TEST_F(PaletteTest, TheSharedTableGoesWithTheLastPicker) {
  {
    Picker a;
    Picker b;
    EXPECT_EQ(PaletteColors::existing()->pickers().size(), 2u);
  }
  EXPECT_EQ(PaletteColors::existing(), nullptr);
}

}  // namespace
}  // namespace kestrane::test
