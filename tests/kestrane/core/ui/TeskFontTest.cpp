/*
 * Checks how a font is built from an XML element's attributes, written back to one, copied, and
 * chosen through a dialog. Each test parses markup into a node, builds a TeskFont from it and
 * compares the result with what the scripted font service and the recorded reports hold. That
 * service must be installed before a font is made, since construction already asks it for one.
 */
#include <gtest/gtest.h>

#include "kestrane/core/ui/TeskFont.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/messages/RecordingReports.h"
#include "support/kestrane/platform/ScriptedFonts.h"

namespace kestrane {
namespace {

class TeskFontTest : public testing::Test {
 protected:
  // The members are built before this body runs, so fonts is set by now. The fixture keeps its own
  // reference, through which the tests script failures and read what was created.
  TeskFontTest() { platform::Services::instance().install(std::shared_ptr<platform::FontService>(fonts)); }

  // The child is detached because root dies on return. A test's *node(...) lives only to the end
  // of its statement, so the font has to copy what it needs while it is constructed.
  std::unique_ptr<TeskDomNode> node(std::string_view markup) {
    TeskDomNode root;
    root.parse(markup);
    return TeskDomNode::detach(root.firstChild());
  }

  test::ClientTestServices services;
  test::RecordingReports reports;
  std::shared_ptr<platform::ScriptedFonts> fonts = std::make_shared<platform::ScriptedFonts>();
};

TEST_F(TeskFontTest, ReadsAttributesOverDefaults) {
  TeskFont plain(*node("<font/>"));
  EXPECT_EQ(plain.logicalFont().height, -12);
  EXPECT_EQ(plain.faceName(), "Verdana");
  EXPECT_EQ(plain.logicalFont().charSet, 1);
  ASSERT_EQ(fonts->created.size(), 1u);

  TeskFont font(
      *node("<font charSet='0' face='Courier New' size='14' weight='bold' italic='t' strike='f' underline='t'/>"));
  const auto& lf = font.logicalFont();
  EXPECT_EQ(lf.charSet, 0);
  EXPECT_EQ(lf.faceName, "Courier New");
  // A positive size is stored as a negative height, which in a Windows logical font means
  // character height and not cell height.
  EXPECT_EQ(lf.height, -14);
  EXPECT_EQ(lf.weight, 700);
  EXPECT_TRUE(lf.italic);
  EXPECT_FALSE(lf.strikeOut);
  EXPECT_TRUE(lf.underline);

  // Absent attributes keep the defaults' values, but for the character set.
  TeskFont derived(*node("<font size='9'/>"), font);
  EXPECT_EQ(derived.logicalFont().faceName, "Courier New");
  EXPECT_EQ(derived.logicalFont().height, -9);
  EXPECT_EQ(derived.logicalFont().weight, 700);
  // font has character set 0, so the 1 here cannot have come from it.
  EXPECT_EQ(derived.logicalFont().charSet, 1);
  EXPECT_TRUE(reports.reported().empty());
}

TEST_F(TeskFontTest, RefusesBadValuesWithAPopup) {
  TeskFont font(*node("<font weight='heavy' face='" + std::string(32, 'F') + "'/>"));
  EXPECT_EQ(font.logicalFont().weight, 0);
  EXPECT_EQ(font.faceName(), "Verdana");
  // Face is reported before weight although the markup has them the other way round: attributes
  // are read in a fixed order. A refused value leaves the default standing.
  EXPECT_EQ(reports.reported(), (std::vector<test::RecordingReports::Report>{
                                    {"popup", "Error", "face [" + std::string(32, 'F') + "] too long"},
                                    {"popup", "Error", "weight [heavy] not found"}}));
  // 31 characters is the longest face name accepted; the 32 above are one too many.
  TeskFont longest(*node("<font face='" + std::string(31, 'F') + "'/>"));
  EXPECT_EQ(longest.faceName(), std::string(31, 'F'));
}

TEST_F(TeskFontTest, HeightIsCutAt100) {
  struct Case {
    const char* size;
    // The sign is flipped and the magnitude held to 100, so -300 gives 100. The smallest int has
    // no positive counterpart, so it must be cut without being negated as an int first. Text that
    // is no number gives 0.
    int height;
  } cases[] = {{"200", -100}, {"-300", 100}, {"100", -100}, {"-2147483648", 100}, {"junk", 0}};
  for (const auto& c : cases) {
    TeskFont font(*node(std::string("<f size='") + c.size + "'/>"));
    EXPECT_EQ(font.logicalFont().height, c.height) << c.size;
    EXPECT_EQ(fonts->created.back().height, c.height);
  }
}

TEST_F(TeskFontTest, WritesAttributesInOrder) {
  TeskFont font(*node("<font face='Arial' size='12' weight='bold' italic='t'/>"));
  auto out = TeskDomNode::createElement("font");
  // Attributes the markup left out are written too, and the height turns back into a size: -12
  // becomes 12.
  font.writeAttributes(*out);
  EXPECT_EQ(
      out->startTag(),
      "<font charSet=\"1\" face=\"Arial\" size=\"12\" weight=\"bold\" italic=\"t\" strike=\"f\" underline=\"f\"/>");
  // Round trip, and existing values are replaced in place.
  TeskFont again(*out);
  EXPECT_EQ(again.logicalFont(), font.logicalFont());
  again.writeAttributes(*out);
  EXPECT_EQ(
      out->startTag(),
      "<font charSet=\"1\" face=\"Arial\" size=\"12\" weight=\"bold\" italic=\"t\" strike=\"f\" underline=\"f\"/>");
}

TEST_F(TeskFontTest, HandlesAreOwnedPerCopy) {
  auto original = std::make_unique<TeskFont>(*node("<f size='20'/>"));
  EXPECT_EQ(*fonts->liveHandles, 1);
  {
    TeskFont copy(*original);
    EXPECT_EQ(*fonts->liveHandles, 1);  // the copy makes its own when used
    EXPECT_NE(copy.handle(), nullptr);
    // Each font has a handle of its own, so destroying the copy leaves the original's usable.
    EXPECT_NE(copy.handle(), original->handle());
    EXPECT_EQ(*fonts->liveHandles, 2);
    TeskFont assigned(*node("<f/>"));
    assigned = *original;
    EXPECT_EQ(assigned.logicalFont().height, -20);
  }
  EXPECT_EQ(*fonts->liveHandles, 1);
  EXPECT_EQ(original->textHeight(), 24);
  EXPECT_EQ(original->pointSize(), 15);  // 20 * 72 / 96
  original.reset();
  EXPECT_EQ(*fonts->liveHandles, 0);
}

TEST_F(TeskFontTest, FailedCreationIsReportedOnce) {
  fonts->failCreation = true;
  TeskFont font(*node("<f/>"));
  EXPECT_EQ(font.handle(), nullptr);
  EXPECT_EQ(font.textHeight(), 0);
  // The failure is remembered: neither handle() nor textHeight() asks the service again, so only
  // one box is shown.
  EXPECT_EQ(fonts->created.size(), 1u);
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_EQ(services.boxes->shown()[0].request.text.find("Windows error:\r\nCreateFontIndirect failed"), 0u);
}

TEST_F(TeskFontTest, ChooseTakesTheDialogsAnswer) {
  TeskFont font(*node("<f/>"));
  // With no choice scripted, the dialog is shown but gives no answer, and choose() returns false.
  EXPECT_FALSE(font.choose());
  platform::LogicalFont chosen = font.logicalFont();
  chosen.faceName = "Georgia";
  chosen.height = -18;
  fonts->nextChoice = chosen;
  EXPECT_TRUE(font.choose());
  EXPECT_EQ(font.faceName(), "Georgia");
  EXPECT_EQ(fonts->created.back().faceName, "Georgia");
  ASSERT_EQ(fonts->dialogs.size(), 2u);
  EXPECT_EQ(fonts->dialogs[0].minPoints, 2);
  EXPECT_EQ(fonts->dialogs[0].maxPoints, 72);
}

}  // namespace
}  // namespace kestrane
