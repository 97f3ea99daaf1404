/*
 * Checks how markup becomes a tree of TeskDomNode and what parse() returns when the markup is
 * malformed. Each test parses into a fresh root, then compares the returned error text or reads
 * the tree back through its markup, text and sibling links. An empty string means no errors;
 * several errors are joined by a full stop and a space, with an inner unclosed element before the
 * outer one.
 */
#include <gtest/gtest.h>

#include "kestrane/core/xml/TeskDomNode.h"
#include "support/kestrane/core/messages/RecordingReports.h"

namespace kestrane {
namespace {

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The offset depends on the error. A missing end tag is placed just after its start tag, so "<a>"
// gives 3; a tag without ">" is placed at its "<", so "ab<c d='1'" gives 2.
TEST(TeskDomNodeParse, ErrorTexts) {
  struct Case {
    const char* markup;
    const char* errors;
  } cases[] = {
      {"<a><b/></a>", ""},
      {"text only", ""},
      {"<a>", "error at offset 3: Ending tag not found for <a>"},
      {"<a></b>", "error at offset 3: Closing tag mismatch close=</b> open=<a>"},
      {"x</a>y", "error at offset 1: Closing tag mismatch close=</a> open=. error at offset 5: Close without open"},
      {"<a><b>t", "error at offset 6: Ending tag not found for <b>. error at offset 3: Ending tag not found for <a>"},
      {"ab<c d='1'", "error at offset 2: No closing > for <c d='1'"},
      {"<a><b", "error at offset 3: No closing > for <b. error at offset 3: Ending tag not found for <a>"},
      {"<x>0123456789012345678901234567890123456789<",
       "error at offset 43: No closing > for <. error at offset 3: Ending tag not found for <x>"},
      // No comments or declarations: they are start tags without end tags.
      {"<?xml v='1'?><r/>", "error at offset 13: Ending tag not found for <?xml v='1'?>"},
      // A ">" inside a value ends the tag.
      {"<a b='>'/>", "error at offset 7: Ending tag not found for <a b='>"},
  };
  for (const auto& c : cases) {
    test::RecordingReports reports;
    TeskDomNode root;
    EXPECT_EQ(root.parse(c.markup), c.errors) << c.markup;
    // The parser returns its errors; it reports nothing itself.
    EXPECT_TRUE(reports.reported().empty()) << c.markup;
  }
  // The quoted markup is cut to 30 characters: the "<" and 29 of the 40 letters after it.
  TeskDomNode root;
  EXPECT_EQ(root.parse(std::string(40, 'x') + "<" + std::string(40, 'y')),
            "error at offset 40: No closing > for <" + std::string(29, 'y'));
}

TEST(TeskDomNodeParse, KeepsMarkupAsWritten) {
  const char* lines[] = {
      "<pushBold/>A <a exist=\"1\" noun='x &amp; y'>tall man</a> &lt;here&gt;.\r\n",
      "  <d cmd='look'>look</d>  ",
      "<settings><group id=\"a\"><e id='1' vis='t'/></group><misc/></settings>",
      "<a>&#65;&bogus;</a>",
  };
  for (const char* line : lines) {
    TeskDomNode root;
    EXPECT_EQ(root.parse(line), "") << line;
    EXPECT_EQ(root.getMarkup(), line);
    // getText() on the root gives the markup too, with tags kept and entities not decoded, unlike
    // getInnerText().
    EXPECT_EQ(root.getText(), line);
  }
}

TEST(TeskDomNodeParse, BuildsTheTree) {
  TeskDomNode root;
  ASSERT_EQ(root.parse("hi <a x='1'>one<b/>two</a>\n"), "");
  // The three are the text "hi ", the element and the newline after it, which stays a text node of
  // its own.
  ASSERT_EQ(root.childCount(), 3);
  TeskDomNode* text = root.firstChild();
  EXPECT_TRUE(text->isText());
  EXPECT_EQ(text->rawText(), "hi ");
  TeskDomNode* a = text->nextSibling();
  EXPECT_EQ(a->getName(), "a");
  EXPECT_EQ(a->startTag(), "<a x='1'>");
  EXPECT_EQ(a->endTag(), "</a>");
  EXPECT_EQ(a->childCount(), 3);
  EXPECT_EQ(a->findChild("b")->getMarkup(), "<b/>");
  EXPECT_EQ(a->findChild("b")->endTag(), "");
  // Joins the text on both sides of the empty element, which adds nothing.
  EXPECT_EQ(a->getInnerText(), "onetwo");
  EXPECT_EQ(root.lastChild()->rawText(), "\n");
  EXPECT_EQ(root.lastChild()->previousSibling(), a);
  EXPECT_TRUE(root.isRoot());
}

// Exactly kMaxDepth levels parse cleanly. One more fails at 3 * max, because each "<a>" takes
// three characters and max of them precede the refused tag. The text is the same for 200000
// levels, so parsing stops there and adds no missing end tag error for the elements still open.
TEST(TeskDomNodeParse, CapsNestingDepth) {
  const int max = TeskDomNode::kMaxDepth;
  {
    TeskDomNode root;
    EXPECT_EQ(root.parse(repeat("<a>", max) + repeat("</a>", max)), "");
  }
  for (int levels : {max + 1, 200000}) {
    TeskDomNode root;
    std::string error = root.parse(repeat("<a>", levels) + repeat("</a>", levels));
    EXPECT_EQ(error, "error at offset " + std::to_string(3 * max) + ": Nesting deeper than " + std::to_string(max) +
                         " levels at <a>");
  }
}

}  // namespace
}  // namespace kestrane
