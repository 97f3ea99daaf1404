/*
 * Follows a script from markup to a run: token-coded and plain markup are read into CR LF lines,
 * written back, extended at an insertion point and run by name. The tests that start from markup
 * get their node from parseOne, while the others build a script from text or store it through the
 * fixture. Faults surface as message boxes that the fixture records, so a test looks at them after
 * the call that raised them.
 */
#include <gtest/gtest.h>

#include "tests/kestrane/automation/scripts/ScriptFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class ScriptTest : public ScriptFixture {};

std::unique_ptr<TeskDomNode> parseOne(const std::string& markup) {
  auto root = TeskDomNode::createElement("root");
  EXPECT_EQ(root->parse(markup), "");
  // Detaching moves ownership to the caller, so the node outlives the temporary root.
  return TeskDomNode::detach(root->firstChild());
}

TEST_F(ScriptTest, ReadsTheTokenFormOnceAndWritesItBack) {
  auto element = parseOne("<s name='hunt' comment='rats' fmt='tok'>AL\\get coin\\.\\say hi\\.</s>");
  Script script(*element);
  EXPECT_EQ(script.name(), "hunt");
  EXPECT_EQ(script.getComment(), "rats");
  EXPECT_EQ(script.getText(), "move n\r\nput get coin\r\nsay hi\r\n");
  // Equal addresses show that a second call returns the same stored string, not a new decoding.
  EXPECT_EQ(&script.getText(), &script.getText());
  EXPECT_EQ(script.node(), element.get());

  auto saved = TeskDomNode::createElement("s");
  script.save(*saved);
  EXPECT_EQ(saved->getMarkup(), "<s name=\"hunt\" comment=\"rats\" fmt=\"tok\">AL\\get coin\\.\\say hi\\.</s>");
  // Saving a script never decoded keeps its tokens as they are.
  Script untouched(*element);
  auto again = TeskDomNode::createElement("s");
  untouched.save(*again);
  EXPECT_EQ(again->getMarkup(), saved->getMarkup());
}

TEST_F(ScriptTest, TheExportFormReadsBackAsTheSameScript) {
  Script script("a&b", "c<d", "say <hi>\r\nmove n\r\n");
  const std::string exported = script.toNode();
  // The line break after the start tag belongs to the markup only: reading it back gives no blank
  // first line.
  EXPECT_EQ(exported, "<s name=\"a&amp;b\" comment=\"c&lt;d\">\r\nsay &lt;hi&gt;\r\nmove n\r\n</s>");
  auto element = parseOne(exported);
  Script back(*element);
  EXPECT_EQ(back.name(), "a&b");
  EXPECT_EQ(back.getComment(), "c<d");
  EXPECT_EQ(back.getText(), "say <hi>\r\nmove n\r\n");
  EXPECT_EQ(Script("e", "", "").toNode(), "<s name=\"e\" comment=\"\">\r\n</s>");
}

TEST_F(ScriptTest, ABadTokenShowsItsFaultAndRunsWhatCameBefore) {
  // Counted from 1, the first literal fills positions 1 to 12, so the unknown M is at 13 and the
  // second echo is lost.
  auto element = parseOne("<s name='b' fmt='tok'>\\echo part\\.M\\echo lost\\.</s>");
  Script script(*element);
  EXPECT_EQ(script.getText(), "echo part\r\n");
  ASSERT_EQ(boxTexts().size(), 1u);
  // Searching from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(boxTexts()[0].rfind("token not found at 13", 0), 0u);
  EXPECT_EQ(services.boxes->shown()[0].request.title, "Error");
}

TEST_F(ScriptTest, RecordedTextGoesToTheInsertionPointOrTheEnd) {
  Script script("r", "", "a\r\nb\r\n");
  script.insertText("put x\r\n");  // no point set: the end
  EXPECT_EQ(script.getText(), "a\r\nb\r\nput x\r\n");
  // Set to the very start (an editor caret at 0): lines go there, not to the end.
  script.setInsertionPoint(0);
  script.insertText("put y\r\n");
  script.insertText("put z\r\n");
  EXPECT_EQ(script.getText(), "put y\r\nput z\r\na\r\nb\r\nput x\r\n");
  // Each insertion moves the point past its own text, 7 characters with the line end, so two calls
  // give 14 and keep their order.
  EXPECT_EQ(script.insertionPoint(), 14u);
  script.set("r", "", "new");
  EXPECT_EQ(script.insertionPoint(), std::nullopt);
}

TEST_F(ScriptTest, RunNamedFindsTheNameExactlyThenIgnoringCase) {
  store("hunt", "echo lower %0%");
  store("Hunt", "echo upper %0%");
  store("other", "echo other [%1%]");
  Script::runNamed("Hunt a b");
  // No stored name equals HUNT, so case is ignored and the earlier of the two, hunt, runs with
  // empty arguments.
  Script::runNamed("HUNT");
  Script::runNamed("other");
  Script::runNamed("missing x");
  EXPECT_EQ(shown(), (Lines{"upper a b", "[script done]", "lower ", "[script done]", "other []", "[script done]"}));
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(boxTexts()[0].rfind("Script [missing] not found", 0), 0u);
}

}  // namespace
}  // namespace kestrane::test
