#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "kestrane/core/xml/TeskDomNode.h"
#include "support/kestrane/core/messages/RecordingReports.h"

namespace kestrane {
namespace {

std::unique_ptr<TeskDomNode> element(std::string_view markup) {
  // Start tags alone are enough here; their missing end tags do not matter.
  TeskDomNode root;
  root.parse(markup);
  return TeskDomNode::detach(root.firstChild());
}

TEST(TeskDomNodeAttributes, ReadsValues) {
  test::RecordingReports reports;
  auto a = element("<a b='1' c=\"2\"  d = 'x &amp; &lt;y&gt;' e=''/>");
  EXPECT_EQ(a->getAttribute("b"), "1");
  EXPECT_EQ(a->getAttribute("c"), "2");
  EXPECT_EQ(a->getAttribute("d"), "x & <y>");
  EXPECT_EQ(a->getAttribute("B"), "");
  EXPECT_EQ(a->queryAttribute("e"), std::optional<std::string>(""));
  EXPECT_EQ(a->queryAttribute("missing"), std::nullopt);
  EXPECT_EQ(element("<a>")->queryAttribute("b"), std::nullopt);
  // Values may hold "=" and the other quote.
  EXPECT_EQ(element("<a t=\"x='1'\" u='y'/>")->getAttribute("u"), "y");

  // Read where it stands: a value with no entity is the tag's own bytes; one with entities is
  // made in the scratch, whatever it held before.
  const std::string tag = a->startTag();
  std::string scratch = "left over";
  const std::optional<std::string_view> b = TeskDomNode::queryAttributeIn(tag, "b", scratch);
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, "1");
  EXPECT_TRUE(b->data() >= tag.data() && b->data() < tag.data() + tag.size());
  EXPECT_EQ(TeskDomNode::queryAttributeIn(tag, "d", scratch), std::optional<std::string_view>("x & <y>"));
  EXPECT_EQ(scratch, "x & <y>");
  EXPECT_EQ(TeskDomNode::queryAttributeIn(tag, "e", scratch), std::optional<std::string_view>(""));
  EXPECT_EQ(TeskDomNode::queryAttributeIn(tag, "missing", scratch), std::nullopt);
  EXPECT_TRUE(reports.reported().empty());
}

TEST(TeskDomNodeAttributes, MalformedStartTags) {
  struct Case {
    const char* tag;
    const char* wanted;
    const char* error;
  } cases[] = {
      {"<a b=1>", "b", "Unexpected character parsing attribute"},
      {"<a b='1>", "b", "missing ending quote"},
      {"<a ='1'>", "b", "missing attribute name"},
      {"<a b='1' ='2'>", "c", "missing attribute name"},
      {"<a b='1'c='2'>", "c", "missing space before attribute name"},
  };
  for (const auto& c : cases) {
    test::RecordingReports reports;
    auto a = element(c.tag);
    EXPECT_EQ(a->getAttribute(c.wanted), "bad attribute XML") << c.tag;
    // Reported for the pop-up question; the box and its question are the policy's.
    EXPECT_EQ(reports.reported(),
              (std::vector<test::RecordingReports::Report>{{"popup", "Error", std::string("bad XML: ") + c.tag}}));
    EXPECT_EQ(a->queryAttribute(c.wanted), std::optional<std::string>("bad attribute XML"));
    std::string scratch;
    EXPECT_EQ(TeskDomNode::queryAttributeIn(c.tag, c.wanted, scratch),
              std::optional<std::string_view>("bad attribute XML"));
    try {
      a->setAttribute(c.wanted, "v");
      ADD_FAILURE() << c.tag;
    } catch (const AttributeSyntaxError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.tag;
    }
    EXPECT_THROW(a->removeAttribute(c.wanted), AttributeSyntaxError);
    EXPECT_EQ(a->startTag(), c.tag);
  }
  // The scan stops at the first match, before a later fault.
  test::RecordingReports reports;
  EXPECT_EQ(element("<a b='1'c='2'>")->getAttribute("b"), "1");
}

TEST(TeskDomNodeAttributes, SetAndRemove) {
  auto a = TeskDomNode::createElement("a");
  a->setAttribute("c", "x<y");
  EXPECT_EQ(a->startTag(), "<a c=\"x&lt;y\"/>");
  a->removeAttribute("c");
  EXPECT_EQ(a->startTag(), "<a/>");

  auto b = element("<b  x='1' y=\"2\">t</b>");
  b->setAttribute("x", "it's");  // replaced in place, inside its own quotes
  EXPECT_EQ(b->startTag(), "<b  x='it&apos;s' y=\"2\">");
  EXPECT_EQ(b->getAttribute("x"), "it's");
  b->setAttribute("z", "&");
  EXPECT_EQ(b->startTag(), "<b  x='it&apos;s' y=\"2\" z=\"&amp;\">");
  b->removeAttribute("x");
  EXPECT_EQ(b->startTag(), "<b y=\"2\" z=\"&amp;\">");
  b->removeAttribute("absent");
  b->removeAttribute("z");
  EXPECT_EQ(b->startTag(), "<b y=\"2\">");

  TeskDomNode root;  // nothing to carry attributes
  root.setAttribute("x", "1");
  EXPECT_EQ(root.getMarkup(), "");
}

TEST(TeskDomNodeAttributes, CopyAttributes) {
  auto from = element("<a x='1&amp;2' y=\"q\"/>");
  auto to = element("<b y='old'/>");
  from->copyAttributes(*to);
  EXPECT_EQ(to->startTag(), "<b y='q' x=\"1&amp;2\"/>");
}

TEST(TeskDomNodeEntities, EscapeAndUnescape) {
  EXPECT_EQ(TeskDomNode::escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"&lt;&bogus;&amp;", "<&bogus;&"},
      {"&quot;&apos;&gt;", "\"'>"},
      {"&#65;", "&#65;"},
      {"a&b", "a&b"},
      {"&amp", "&amp"},
      {"&&lt;", "&<"},
      {"&amp;lt;", "&lt;"},
      {"&lt &gt;", "&lt >"},
      {"&quote;&", "&quote;&"},
  };
  for (const auto& c : cases) EXPECT_EQ(TeskDomNode::unescape(c.in), c.out) << c.in;
  // Linear on a long run of ampersands before one far semicolon.
  std::string many(200000, '&');
  EXPECT_EQ(TeskDomNode::unescape(many + ";"), many + ";");
}

}  // namespace
}  // namespace kestrane
