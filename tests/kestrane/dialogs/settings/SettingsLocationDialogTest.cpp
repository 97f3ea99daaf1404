// The settings location dialog on the default skin: its rows show each group's size and place,
// and "Okay" moves the groups whose place the player changed, which the server hears of at the
// next flush.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/dialogs/settings/SettingsGroups.h"
#include "tests/kestrane/dialogs/settings/SettingsDialogsFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class SettingsLocationDialogTest : public SettingsDialogsFixture {
 protected:
  // Looks the dialog up afresh on each call, so a test that closes and reopens it holds no stale
  // reference. Call it only while the dialog is open.
  SettingsLocationDialog& dialog() {
    SettingsLocationDialog* open = SettingsLocationDialog::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  // The server copy in use, and nothing pending for it.
  void useServerCopy() {
    Settings* s = Settings::instance();
    s->setPlayerId("4711");
    s->activate();
    // A whole interval lets a pending flush go out now, and take() then drops the lines recorded
    // so far, so a later lines.take() holds only what the test itself caused.
    services.clock->advance(Settings::kFlushInterval);
    lines.take();
    s->changes().clear();
  }
  // The attribute's presence counts, not its value, which is empty in the markers. A section the
  // store lacks gives false, the same as one kept on the server.
  static bool isLocal(const char* name) {
    const TeskDomNode* s = Settings::instance()->findSection(name);
    return s != nullptr && s->queryAttribute("local").has_value();
  }
};

TEST(SettingsGroupSize, BytesUpToAThousandThenWholeKilobytes) {
  // The divisor is 1000 with the fraction dropped: 1001 shows 1 KB where 1024 would give 0, and
  // 1999 is not rounded up to 2.
  const struct {
    std::size_t bytes;
    const char* shown;
  } cases[] = {{0, "0 B"}, {1000, "1000 B"}, {1001, "1 KB"}, {1999, "1 KB"}, {25600, "25 KB"}};
  for (const auto& c : cases) EXPECT_EQ(groupSizeText(c.bytes), c.shown) << c.bytes;
}

TEST_F(SettingsLocationDialogTest, RowsShowEachGroupsSizeAndWhereItsLastSectionIsKept) {
  Settings* s = Settings::instance();
  s->setSectionStorage("names", false);
  // The window row follows "app", its last section, whatever the others are.
  s->setSectionStorage("stream", false);
  // PaletteOptions must read Local because of this section; no call here moves "palette" itself.
  s->setSectionStorage("presets", false);
  openSettingsLocationDialog();
  ASSERT_NE(SettingsLocationDialog::existing(), nullptr);
  EXPECT_FALSE(popups->mainEnabled);
  const SkinnedPopup& popup = dialog().popup();
  const struct {
    const char* row;
    bool server;
  } rows[] = {{"CustomOptions", true},
              {"NamesOptions", false},
              {"WindowOptions", true},
              {"PaletteOptions", false},
              {"ScriptsOptions", true}};
  for (const auto& r : rows) {
    EXPECT_EQ(checkedIn(popup, r.row, "Server"), r.server) << r.row;
    EXPECT_EQ(checkedIn(popup, r.row, "Local"), !r.server) << r.row;
  }
  // The group's bytes are added up first and turned into text once: two sections of 600 bytes
  // would make 1 KB.
  std::size_t window = 0;
  for (const char* name : {"builtin", "dialog", "stream", "panels", "app"}) window += section(name).size();
  EXPECT_EQ(textIn(popup, "WindowOptions", "Size"), groupSizeText(window));
  EXPECT_EQ(textIn(popup, "VariablesOptions", "Size"), groupSizeText(section("vars").size()));
  EXPECT_EQ(textIn(popup, "MacrosOptions", "Size"), groupSizeText(section("macros").size()));
}

TEST_F(SettingsLocationDialogTest, OkayWithTheWindowsKeptLocallySendsOneReplaceRecordPerSection) {
  useServerCopy();
  openSettingsLocationDialog();
  clickIn(dialog().popup(), "WindowOptions", "Local");
  EXPECT_TRUE(checkedIn(dialog().popup(), "WindowOptions", "Local"));
  EXPECT_FALSE(checkedIn(dialog().popup(), "WindowOptions", "Server"));
  click(dialog().popup(), "Okay");
  EXPECT_EQ(SettingsLocationDialog::existing(), nullptr);
  EXPECT_TRUE(popups->mainEnabled);
  for (const char* name : {"builtin", "dialog", "stream", "panels", "app"}) EXPECT_TRUE(isLocal(name)) << name;
  EXPECT_FALSE(isLocal("palette"));

  services.clock->advance(Settings::kFlushInterval);
  std::string records;
  for (const char* name : {"builtin", "dialog", "stream", "panels", "app"}) {
    const TeskDomNode* now = Settings::instance()->findSection(name);
    // The old half of each expected record is the section's present start tag without the nine
    // characters of the local marker, closed at once with no entries between. erase() throws when
    // the marker is not found, so the sections must already be local here.
    std::string before = now->startTag();
    before.erase(before.find(" local"), std::string(" local=\"\"").size());
    records += "<<r>" + before + now->endTag() + "<" + std::string(name) + " local=\"\"/></<r>";
  }
  EXPECT_EQ(lines.take(), Lines{"<stgupd>" + records + "\n"});

  // Back to the server: the server's markers become the whole sections again.
  openSettingsLocationDialog();
  EXPECT_TRUE(checkedIn(dialog().popup(), "WindowOptions", "Local"));
  clickIn(dialog().popup(), "WindowOptions", "Server");
  click(dialog().popup(), "Okay");
  for (const char* name : {"builtin", "dialog", "stream", "panels", "app"}) EXPECT_FALSE(isLocal(name)) << name;
  services.clock->advance(Settings::kFlushInterval);
  const Lines sentBack = lines.take();
  ASSERT_EQ(sentBack.size(), 1u);
  // The way back has the marker first and the whole section after it, the reverse of the record
  // sent before.
  EXPECT_NE(sentBack[0].find("<<r><app local=\"\"/>" + section("app") + "</<r>"), std::string::npos) << sentBack[0];
}

TEST_F(SettingsLocationDialogTest, CancelCloseAndTheWindowManagerLeaveEveryGroupWhereItWas) {
  useServerCopy();
  const std::string before = Settings::instance()->root()->getMarkup();
  // Way 0 is the Cancel button, 1 the close button and 2 the window manager. Each round changes
  // two rows first, so there is something to discard.
  for (int way = 0; way < 3; ++way) {
    openSettingsLocationDialog();
    clickIn(dialog().popup(), "MacrosOptions", "Local");
    clickIn(dialog().popup(), "PaletteOptions", "Local");
    if (way == 0) click(dialog().popup(), "Cancel");
    if (way == 1) click(dialog().popup(), "close");
    if (way == 2) popups->closeByWindowManager(dialog().popup().window());
    EXPECT_EQ(SettingsLocationDialog::existing(), nullptr) << way;
  }
  EXPECT_EQ(Settings::instance()->root()->getMarkup(), before);
  // useServerCopy() emptied this list, so an entry here would mean a discarded choice was still
  // waiting to go to the server.
  EXPECT_TRUE(Settings::instance()->changes().empty());
  EXPECT_TRUE(popups->mainEnabled);
}

}  // namespace
}  // namespace kestrane::test
