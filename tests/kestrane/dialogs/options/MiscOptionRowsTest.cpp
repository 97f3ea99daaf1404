// The advanced options' rows: the descriptions of the built-in options, the rows read from the
// settings and from "flag" tags, the numbers kept in range and the "_flag " commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/options/MiscOptionRows.h"

namespace kestrane::test {
namespace {

// The markup's elements become children of the returned node, so callers reach the element they
// wrote through firstChild(). A parse error is recorded as a failure with the markup, but the node
// is still returned and the test goes on.
std::unique_ptr<TeskDomNode> parsed(const std::string& markup) {
  auto node = std::make_unique<TeskDomNode>();
  EXPECT_EQ(node->parse(markup), "") << markup;
  return node;
}

TEST(MiscOptionRowsTest, SettingsRowsTakeTheirDescriptionAndTheLastIsMarked) {
  auto options = parsed(
      "<options><o id='tod' checked='1'/><o id='scrollBackSize' value='2000'/>"
      "<o id='mystery' checked='1'/></options>");
  TeskDomNode* section = options->firstChild();
  // Each row can point back into the parsed tree, as the node check on the third row shows, so the
  // tree has to outlive the rows.
  auto rows = readOptionRows(*section);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].title, "Tip of the Day");
  EXPECT_TRUE(rows[0].checked);
  EXPECT_EQ(rows[0].kind, MiscRowKind::Check);
  EXPECT_EQ(rows[1].title, "Scroll Back Buffer");
  EXPECT_EQ(rows[1].kind, MiscRowKind::Number);
  EXPECT_EQ(rows[1].value, "2000");
  EXPECT_EQ(rows[1].min, 1);
  EXPECT_EQ(rows[1].max, 21474836);
  EXPECT_EQ(rows[1].description,
            "The number of lines a text window can scroll back.  High values can slow the program down.");
  EXPECT_EQ(rows[2].title, "unknown setting");
  // An id without a built-in description still gets a row, with placeholder texts, and its
  // checked='1' does not turn it into a check box.
  EXPECT_EQ(rows[2].kind, MiscRowKind::Unknown);
  EXPECT_EQ(rows[2].description, "No description availible.");
  EXPECT_EQ(rows[2].node, section->firstChild()->nextSibling()->nextSibling());
  EXPECT_FALSE(rows[0].last || rows[1].last);
  EXPECT_TRUE(rows[2].last);

  // A section without entries gives no rows at all, so there is none to mark as last.
  auto empty = parsed("<options/>");
  EXPECT_TRUE(readOptionRows(*empty->firstChild()).empty());
}

TEST(MiscOptionRowsTest, NumbersAreTheirLeadingDigitsKeptInRange) {
  MiscOptionRow scrollBack;
  scrollBack.min = 1;
  scrollBack.max = 21474836;
  // Text without a leading digit, such as "-5", ends at the minimum, and "12ab" stops at the first
  // letter. The twenty-digit case is too big for a 64-bit integer and must still end at the
  // maximum instead of wrapping round.
  const std::pair<const char*, int> cases[] = {
      {"0", 1},
      {"", 1},
      {"abc", 1},
      {"-5", 1},
      {"250", 250},
      {"12ab", 12},
      {"21474836", 21474836},
      {"21474837", 21474836},
      {"99999999999999999999", 21474836},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(clampedNumber(scrollBack, text), number) << text;
}

TEST(MiscOptionRowsTest, AServerRowSendsAFlagOnlyWhenItsStateDiffersFromItsStatus) {
  struct Case {
    const char* status;
    bool checked;
    const char* command;
  } cases[] = {
      {"on", true, ""},
      {"on", false, "_flag pvp 0"},
      {"off", false, ""},
      {"off", true, "_flag pvp 1"},
      {"maybe", true, "_flag pvp 1"},
      {"maybe", false, "_flag pvp 0"},
  };
  for (const Case& c : cases) {
    auto flag = parsed(std::string("<flag id='pvp' desc='Fights' status='") + c.status + "'/>");
    MiscOptionRow row = flagRow(*flag->firstChild());
    EXPECT_EQ(row.checked, std::string(c.status) == "on");
    EXPECT_TRUE(row.server);
    EXPECT_EQ(row.title, "pvp");
    EXPECT_EQ(row.description, "Fights");
    // The player's choice replaces the state read from the status, which therefore has to be
    // checked first.
    row.checked = c.checked;
    EXPECT_EQ(flagCommand(row), c.command) << c.status << " " << c.checked;
  }
  // A settings row never sends one; a flag without attributes gives a row without id.
  MiscOptionRow settingsRow;
  EXPECT_EQ(flagCommand(settingsRow), "");
  auto bare = parsed("<flag/>");
  EXPECT_EQ(flagRow(*bare->firstChild()).id, "");
}

}  // namespace
}  // namespace kestrane::test
