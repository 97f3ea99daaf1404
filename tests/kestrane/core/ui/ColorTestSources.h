/*
 * Gives tests of colour lookup a ready fixture: a palette and presets parsed from a short XML
 * text, and skin objects kept in a map. The constructor fills both fakes and then installs them,
 * so the code under test reaches them through the installed lookups, while a test body can still
 * change them through the shared pointers.
 */
#pragma once
// Settings and skin colours for the colour tests: a palette, presets and skin objects.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "kestrane/core/ui/ColorSources.h"
#include "kestrane/core/ui/SkinObjects.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "support/kestrane/core/messages/RecordingReports.h"

namespace kestrane {

class FakeSettings : public SettingsLookup {
 public:
  TeskDomNode root;
  const TeskDomNode* findEntry(std::string_view section, std::string_view id) override {
    // A missing section gives null just as a missing id does.
    TeskDomNode* s = root.findChild(section);
    return s ? s->findChildByAttribute("id", id) : nullptr;
  }
  const TeskDomNode* paletteEntry(std::string_view indexText) override { return findEntry("palette", indexText); }
};

class FakeSkin : public SkinObjects {
 public:
  // The first colour of a pair is for text, the second for when text is false.
  std::map<std::string, std::pair<ColorRef, ColorRef>, std::less<>> objects;
  std::optional<ColorRef> objectColor(std::string_view name, bool text) override {
    auto it = objects.find(name);
    if (it == objects.end()) return std::nullopt;
    return text ? it->second.first : it->second.second;
  }
};

class ColorTest : public testing::Test {
 protected:
  ColorTest() {
    // Entry 2 refers to another entry and '@7' to none: two kinds of bad reference.
    settings->root.parse(
        "<palette><c id='1' color='#102030'/><c id='2' color='@1'/><c id='3' color='skin'/></palette>"
        "<presets><p id='link' color='skin'/><p id='whisper' color='#80FF40' bgcolor='@1' ulcolor='skin' line='y'/>"
        "<p id='plain' color='' bgcolor='' line='yes'/><p id='bad' color='@7'/></presets>");
    skin->objects["presetwhisperUnderline"] = {0x00010203, 0};
    skin->objects["presetlink"] = {0x0000FF, 0x00FF00};
    settingsInstallation = std::make_unique<SettingsLookupInstallation>(settings);
    skinInstallation = std::make_unique<SkinObjectsInstallation>(skin);
  }
  test::RecordingReports reports;
  std::shared_ptr<FakeSettings> settings = std::make_shared<FakeSettings>();
  std::shared_ptr<FakeSkin> skin = std::make_shared<FakeSkin>();
  // Declared after the fakes, so the installations are destroyed before them.
  std::unique_ptr<SettingsLookupInstallation> settingsInstallation;
  std::unique_ptr<SkinObjectsInstallation> skinInstallation;
};

}  // namespace kestrane
