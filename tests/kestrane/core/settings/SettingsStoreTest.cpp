#include <gtest/gtest.h>

#include <memory>

#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/ui/SkinObjects.h"
#include "tests/kestrane/core/settings/SettingsFixture.h"

namespace kestrane::test {
namespace {

class SettingsStoreTest : public SettingsFixture {
 protected:
  // A section as the server or an import would deliver it.
  static std::unique_ptr<TeskDomNode> section(const std::string& markup) {
    auto scratch = TeskDomNode::createElement("root");
    EXPECT_EQ(scratch->parse(markup), "");
    return TeskDomNode::detach(scratch->firstChild());
  }

  std::string markupOf(const std::string& name) { return Settings::instance()->findSection(name)->getMarkup(); }
};

TEST_F(SettingsStoreTest, AFreshStoreHoldsTheDefaultSectionsEachRecordedAsAnAdd) {
  Settings* s = Settings::instance();
  std::vector<std::string> names;
  std::string expected;
  for (TeskDomNode* c = s->root()->firstChild(); c != nullptr; c = c->nextSibling()) {
    names.push_back(c->getName());
    expected += "<<a>" + Settings::defaultSection(c->getName())->getMarkup() + "</<a>";
  }
  EXPECT_EQ(names, (std::vector<std::string>{"presets", "macros", "palette", "stream", "cmdline", "strings", "names",
                                             "ignores", "vars", "scripts", "dialog", "builtin", "panels", "toggles",
                                             "misc", "app", "display", "options"}));
  EXPECT_EQ(s->changes().text(), expected);
  EXPECT_TRUE(services.boxes->shown().empty());
  EXPECT_EQ(s->findSection("scripts")->getAttribute("prefix"), ".");
  EXPECT_EQ(s->findEntry("macros", "0")->childCount(), 63);
  EXPECT_EQ(s->findSection("palette")->childCount(), 110);
  EXPECT_EQ(s->getMisc("2chathelp"), "y");
  EXPECT_EQ(s->getMisc("nothing", "dflt"), "dflt");
}

TEST_F(SettingsStoreTest, EntriesAreFoundByTheirIdAsItReadsUnescaped) {
  Settings* s = Settings::instance();
  s->setMisc("plain", "1");
  s->setMisc("a&b", "2");
  s->setMisc("a", "3");
  s->setMisc("'q'", "4");
  EXPECT_EQ(s->getMisc("plain"), "1");
  EXPECT_EQ(s->getMisc("a&b"), "2");
  EXPECT_EQ(s->getMisc("a"), "3");
  EXPECT_EQ(s->getMisc("'q'"), "4");
  EXPECT_EQ(s->getMisc("a&amp;b", "none"), "none") << "the escaped spelling is not the id";
  EXPECT_EQ(s->getMisc("pla", "none"), "none");
  ASSERT_NE(s->findEntry("misc", "a&b"), nullptr);
  EXPECT_EQ(s->findEntry("misc", "a&b")->getAttribute("value"), "2");

  // However the id is spelled in the start tag, and wherever it stands.
  struct Case {
    const char* entry;
    const char* id;
    const char* value;
  };
  const Case cases[] = {
      {"<m value='5' id='later'/>", "later", "5"}, {"<m id=\"dq\" value='6'/>", "dq", "6"},
      {"<m  id='two' value='7'/>", "two", "7"},    {"<m id = 'sp' value='8'/>", "sp", "8"},
      {"<m idx='no' value='9'/>", "no", "none"},   {"<m id='&apos;e&apos;' value='10'/>", "'e'", "10"},
      {"<m id='' value='11'/>", "", "11"},
  };
  for (const Case& c : cases) s->addToSection("misc", section(c.entry));
  for (const Case& c : cases) EXPECT_EQ(s->getMisc(c.id, "none"), c.value) << c.entry;
}

TEST_F(SettingsStoreTest, TheLinkPresetGainsAnUnderlineColorOnceAndKeepsAChosenOne) {
  Settings* s = Settings::instance();
  s->changes().clear();
  s->apply(kSettingsAll);
  EXPECT_EQ(s->findEntry("presets", "link")->getAttribute("ulcolor"), "skin");
  EXPECT_EQ(s->changes().text(),
            "<presets><<m><p id='link' color='skin' bgcolor='skin'/><p id='link' color='skin' bgcolor='skin' "
            "ulcolor=\"skin\"/></<m></presets>");

  s->changes().clear();
  s->findEntry("presets", "link")->setAttribute("ulcolor", "#102030");
  s->apply(kSettingsAll);
  EXPECT_EQ(s->findEntry("presets", "link")->getAttribute("ulcolor"), "#102030");
  EXPECT_TRUE(s->changes().empty());
}

TEST_F(SettingsStoreTest, PaletteIdsOutsideTheTableAreReportedAndNeverReached) {
  Settings* s = Settings::instance();
  s->addToSection("palette", section("<i id='256' color='#010101'/>"));
  s->addToSection("palette", section("<i id='-1' color='#020202'/>"));
  s->addToSection("palette", section("<i id='6' color='#030303'/>"));  // a later duplicate wins
  s->apply(kSettingsPalette);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"bad id in palette setting <i id='256' color='#010101'/>",
                                                  "bad id in palette setting <i id='-1' color='#020202'/>"}));
  EXPECT_EQ(paletteEntry("256"), nullptr);
  EXPECT_EQ(paletteEntry("-1"), nullptr);
  EXPECT_EQ(paletteEntry("6")->getAttribute("color"), "#030303");
  EXPECT_EQ(paletteEntry("66")->getAttribute("color"), "#0000FF");
  EXPECT_EQ(parseColor("@66", "", true), 0xFF0000u);  // colour references resolve through the store

  // A palette replaced between two applies is what the next lookup sees, never the freed one.
  s->replaceSection(section("<palette><i id='6' color='#040404'/></palette>"));
  EXPECT_EQ(paletteEntry("6")->getAttribute("color"), "#040404");
  EXPECT_EQ(paletteEntry("66"), nullptr);
}

TEST_F(SettingsStoreTest, MergeChecksEveryIncomingChildBeforeMovingAny) {
  Settings* s = Settings::instance();
  struct Case {
    const char* incoming;
    const char* problem;
  } cases[] = {
      {"<macros><keys id='0' name='(default)'><k key='F1' action='a'/><k key='F2'/></keys></macros>",
       "missing required attribute"},
      {"<macros><keys id='0' name='(default)'><k key='F1' action='a'/><k key='F2' action='line\nfeed'/></keys></macros>",
       "carriage return not allowed"},
      {"<macros><keys id='5'/></macros>", "missing required attribute"},
      {"<macros><keys id='5' name='x\ny'/></macros>", "carriage return not allowed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s->mergeSection(section(c.incoming), true), c.problem) << c.incoming;
    EXPECT_EQ(s->findSection("macros")->childCount(), 10) << c.incoming;
    EXPECT_EQ(s->findEntry("macros", "0")->childCount(), 63) << c.incoming;
    EXPECT_EQ(s->findEntry("macros", "0")->findChildByAttribute("key", "F1"), nullptr) << c.incoming;
  }
}

TEST_F(SettingsStoreTest, MergeMatchesByKeyAttributesAndFollowsTheChildRule) {
  Settings* s = Settings::instance();
  s->addToSection("strings", section("<h text='orc' color='#FF0000'/>"));
  s->changes().clear();

  // Line feeds between the bindings of a key set are content, which a key set may hold.
  EXPECT_EQ(s->mergeSection(section("<macros><keys id='3' name='Fights'>\n<k key='F1' action='kill\\r'/>\n</keys>"
                                    "</macros>"),
                            true),
            "");
  const TeskDomNode* set = s->findEntry("macros", "3");
  EXPECT_EQ(set->getAttribute("name"), "Fights");
  EXPECT_EQ(set->findChildByAttribute("key", "F1")->getAttribute("action"), "kill\\r");

  // Without overwrite a matched entry stays, an unmatched one is added.
  EXPECT_EQ(
      s->mergeSection(section("<strings><h text='orc' color='#00FF00'/><h text='orc' word='y'/></strings>"), false),
      "");
  EXPECT_EQ(markupOf("strings"), "<strings><h text='orc' color='#FF0000'/><h text='orc' word='y'/></strings>");
  // With overwrite the matched entry takes the incoming attributes.
  EXPECT_EQ(s->mergeSection(section("<strings><h text='orc' color='#00FF00'/></strings>"), true), "");
  EXPECT_EQ(markupOf("strings"), "<strings><h text=\"orc\" color=\"#00FF00\"/><h text='orc' word='y'/></strings>");

  // Windows replace their children wholesale.
  EXPECT_EQ(s->mergeSection(section("<stream><w id='sSpells' frame='float'><font face='Arial'/></w></stream>"), true),
            "");
  EXPECT_EQ(s->findEntry("stream", "sSpells")->getMarkup(),
            "<w id=\"sSpells\" frame=\"float\"><font face='Arial'/></w>");

  // "app" is only ever replaced whole.
  s->changes().clear();
  EXPECT_EQ(s->mergeSection(section("<app x='10'/>"), false), "");
  EXPECT_EQ(markupOf("app"), "<app x='10'/>");
  EXPECT_EQ(s->changes().text(), "<<r><app maximized='t'></app><app x='10'/></<r>");

  // A merged server-kept section goes to the server whole.
  s->changes().clear();
  s->mergeSection(section("<vars><v name='a' value='1'/></vars>"), true);
  EXPECT_EQ(s->changes().text(), "<<r><vars></vars><vars><v name='a' value='1'/></vars></<r>");
}

TEST_F(SettingsStoreTest, UsersOfNegativeOrderHearFirstAndChangesDuringThePassAreSafe) {
  std::vector<std::string> heard;
  struct User : SettingUser {
    User(std::vector<std::string>& h, std::string n, int order) : SettingUser(order), heard(h), name(std::move(n)) {}
    void settingsChanged(std::uint32_t flags) override {
      heard.push_back(name + ":" + std::to_string(flags));
      if (onChange) onChange();
    }
    std::vector<std::string>& heard;
    std::string name;
    std::function<void()> onChange;
  };
  User first(heard, "plain", 0);
  auto late = std::make_unique<User>(heard, "late", 5);
  User panel(heard, "panel", -10);
  std::unique_ptr<User> born;
  // A user that destroys another and creates a new one while being told.
  first.onChange = [&] {
    late.reset();
    if (!born) born = std::make_unique<User>(heard, "born", 0);
  };
  notifySettingUsers(kSettingsMacros);
  EXPECT_EQ(heard, (std::vector<std::string>{"panel:2", "plain:2"}));
  heard.clear();
  notifySettingUsers(kSettingsAll);
  EXPECT_EQ(heard, (std::vector<std::string>{"panel:255", "plain:255", "born:255"}));
}

TEST_F(SettingsStoreTest, ApplySetsTheSkinsTogglesAndDropsThoseTheSkinDoesNotHave) {
  std::vector<std::string> seen;
  struct Skin : SkinObjects {
    explicit Skin(std::vector<std::string>& seen) : seen(seen) {}
    std::optional<bool> setToggle(const std::string& id, bool checked) override {
      seen.push_back("toggle " + id + (checked ? " on" : " off"));
      return id != "gone";
    }
    std::vector<std::string>& seen;
  };
  SkinObjectsInstallation skin(std::make_shared<Skin>(seen));
  Settings* s = Settings::instance();
  seen.clear();
  s->addToSection("toggles", section("<t id='kept' state='t'/>"));
  s->addToSection("toggles", section("<t id='gone' state='f'/>"));
  s->apply(kSettingsPalette);
  EXPECT_EQ(seen, (std::vector<std::string>{"toggle kept on", "toggle gone off"}));
  EXPECT_EQ(markupOf("toggles"), "<toggles><t id='kept' state='t'/></toggles>");
  EXPECT_TRUE(debugSaid("discarding unused setting <t id='gone' state='f'/>"));
}

TEST_F(SettingsStoreTest, OlderSettingsAreBroughtForwardByTheVersionThatWroteThem) {
  struct Case {
    const char* client;
    bool defaultsMerged;
    bool shiftEsc;
  } cases[] = {{"1.0.1.5", true, true},
               {"1.0.1.12", false, true},
               {"1.0.1.20", false, false},
               {"2.0.0.0", false, false},
               {"", true, true}};
  for (const auto& c : cases) {
    writeText(userFolder() / "GS4" / "4711.xml",
              std::string("<settings") + (*c.client ? std::string(" client='") + c.client + "'" : "") +
                  "><macros><keys id='0' name='(default)'><k key='F1' action='hi'/></keys></macros></settings>");
    serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>");
    const TeskDomNode* set = Settings::instance()->findEntry("macros", "0");
    EXPECT_EQ(Settings::instance()->root()->getAttribute("client"), Settings::clientVersion);
    EXPECT_NE(set->findChildByAttribute("key", "F1"), nullptr) << c.client;
    EXPECT_EQ(set->findChildByAttribute("key", "Alt-C") != nullptr, c.defaultsMerged) << c.client;
    EXPECT_EQ(set->findChildByAttribute("key", "Shift-Esc") != nullptr, c.shiftEsc) << c.client;
    Settings::destroyInstance();
  }
}

TEST_F(SettingsStoreTest, SettingsThisClientWroteAreNeverBroughtForwardAgain) {
  // This version writes the file, after the player dropped a default binding.
  serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>");
  Settings* s = Settings::instance();
  s->removeNode(s->findEntry("macros", "0")->findChildByAttribute("key", "Alt-C"));
  Settings::destroyInstance();
  const fs::path file = userFolder() / "GS4" / "4711.xml";
  EXPECT_NE(readText(file).find("client=\"" + Settings::clientVersion + "\""), std::string::npos);

  // A later release reads it: the binding stays dropped.
  struct LaterRelease {
    std::string running = Settings::clientVersion;
    LaterRelease() { Settings::clientVersion = "99.0.0.0"; }
    ~LaterRelease() { Settings::clientVersion = running; }
  } later;
  serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>");
  EXPECT_EQ(Settings::instance()->findEntry("macros", "0")->findChildByAttribute("key", "Alt-C"), nullptr);
  EXPECT_EQ(Settings::instance()->root()->getAttribute("client"), "99.0.0.0");
}

TEST_F(SettingsStoreTest, KeysFromBeforeKeySetsBecomeTheFirstSet) {
  writeText(userFolder() / "GS4" / "4711.xml",
            "<settings client='1.0.0.3'><keys><k key='F1' action='hi'/><k key='Ctrl-R' action='sleep'/></keys>"
            "</settings>");
  serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>");
  Settings* s = Settings::instance();
  EXPECT_EQ(s->findSection("keys"), nullptr);
  const TeskDomNode* set = s->findEntry("macros", "0");
  EXPECT_EQ(set->getAttribute("name"), "(default)");
  EXPECT_EQ(set->findChildByAttribute("key", "F1")->getAttribute("action"), "hi");
  EXPECT_EQ(set->findChildByAttribute("key", "Ctrl-R")->getAttribute("action"), "sleep");
  EXPECT_EQ(set->childCount(), 64);
  EXPECT_EQ(s->findSection("macros")->childCount(), 10);
}

TEST_F(SettingsStoreTest, NarrowScreensStartFromTheLowResolutionLayout) {
  struct Narrow : ScreenInfo {
    std::optional<int> primaryScreenWidth() override { return 800; }
  };
  ScreenInfoInstallation narrow(std::make_shared<Narrow>());
  Settings* s = Settings::instance();
  EXPECT_EQ(s->findEntry("panels", "Left")->getMarkup(), "<group id='Left' open='f'></group>");
  EXPECT_EQ(s->findEntry("dialog", "expr"), nullptr);
  EXPECT_EQ(s->findEntry("stream", "smain")->getAttribute("y"), "134");
  EXPECT_EQ(s->findEntry("builtin", "windows")->getAttribute("panel"), "Right");
  EXPECT_EQ(s->findSection("palette")->childCount(), 110);  // the rest is as usual
}

}  // namespace
}  // namespace kestrane::test
