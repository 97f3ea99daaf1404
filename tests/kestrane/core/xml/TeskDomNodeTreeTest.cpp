/*
 * Checks how TeskDomNode trees are built, edited, copied, searched and written back as text. A
 * test typically parses a short piece of markup, changes the tree through raw node pointers and
 * compares the serialized result, so one comparison covers links, order and tag form together. The
 * tree owns its nodes: the calls that add a child take a new node or move one that already has a
 * parent, while detach, replaceChild and clone hand a node back for the caller to hold.
 */
#include <gtest/gtest.h>

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

TEST(TeskDomNodeTree, CreateAndAppendMakesContainers) {
  auto a = TeskDomNode::createElement("a");
  EXPECT_EQ(a->getMarkup(), "<a/>");
  a->appendChild(TeskDomNode::createText("x < y"));
  EXPECT_EQ(a->getMarkup(), "<a>x &lt; y</a>");
  EXPECT_EQ(a->getInnerText(), "x < y");
  EXPECT_EQ(a->firstChild()->getUnescapedText(), "x < y");

  TeskDomNode root;
  ASSERT_EQ(root.parse("<b k='a/b'/>"), "");
  // The slash inside the value 'a/b' must survive: only the slash that closes <b/> goes when the
  // element gets its first child.
  root.firstChild()->appendChild(TeskDomNode::createElement("c"));
  EXPECT_EQ(root.getMarkup(),
            "<b k='a/b'>"
            "<c/></b>");
  // A root stays a root: it gets no tags.
  root.appendChild(TeskDomNode::createElement("d"));
  EXPECT_EQ(root.getMarkup(), "<b k='a/b'><c/></b><d/>");
}

TEST(TeskDomNodeTree, MoveInsertReplaceDetach) {
  TeskDomNode root;
  ASSERT_EQ(root.parse("<p><x/><y/></p><q/>"), "");
  TeskDomNode* p = root.findChild("p");
  TeskDomNode* q = root.findChild("q");
  TeskDomNode* x = p->findChild("x");
  TeskDomNode* y = p->findChild("y");

  q->appendChild(x);  // moves
  EXPECT_EQ(root.getMarkup(), "<p><y/></p><q><x/></q>");
  p->insertBefore(x, y);
  // q has lost its only child but keeps the two-tag form, so it prints as <q></q> and not as the
  // <q/> it was parsed from.
  EXPECT_EQ(root.getMarkup(), "<p><x/><y/></p><q></q>");
  p->insertBefore(TeskDomNode::createElement("z"), q);  // not a child of p: appended
  EXPECT_EQ(p->getMarkup(), "<p><x/><y/><z/></p>");

  // q moves from beside p into y's place, and old now holds y, which keeps y valid for the checks
  // below.
  auto old = p->replaceChild(q, y);
  ASSERT_EQ(old.get(), y);
  EXPECT_EQ(y->parent(), nullptr);
  EXPECT_EQ(root.getMarkup(), "<p><x/><q></q><z/></p>");
  EXPECT_EQ(p->replaceChild(x, x), nullptr);

  auto detached = TeskDomNode::detach(x);
  EXPECT_EQ(p->firstChild(), q);
  EXPECT_EQ(q->previousSibling(), nullptr);
  EXPECT_EQ(TeskDomNode::detach(nullptr), nullptr);

  // Deleting a child unlinks it.
  delete p->lastChild();
  EXPECT_EQ(root.getMarkup(), "<p><q></q></p>");
  EXPECT_EQ(p->lastChild(), q);
  p->deleteChildren();
  EXPECT_EQ(p->childCount(), 0);
}

TEST(TeskDomNodeTree, RefusesCycles) {
  TeskDomNode root;
  ASSERT_EQ(root.parse("<a><b><c/></b></a>"), "");
  TeskDomNode* a = root.firstChild();
  TeskDomNode* c = a->firstChild()->firstChild();
  // Putting a node under itself or under its own descendant would cut the branch off from the root
  // and close it into a ring, so these calls must leave the tree unchanged.
  c->appendChild(a);
  c->insertBefore(a, nullptr);
  EXPECT_EQ(c->replaceChild(a, nullptr), nullptr);
  a->appendChild(a);
  EXPECT_EQ(root.getMarkup(), "<a><b><c/></b></a>");
  EXPECT_TRUE(c->isDescendantOf(a));
  EXPECT_TRUE(c->isDescendantOf(&root));
  EXPECT_FALSE(c->isDescendantOf(c));
  EXPECT_FALSE(c->isDescendantOf(nullptr));
  EXPECT_FALSE(a->isDescendantOf(c));
}

TEST(TeskDomNodeTree, CloneIsIndependent) {
  TeskDomNode root;
  ASSERT_EQ(root.parse("<a k='1'>t<b/></a>"), "");
  // Without its children the copy still has separate start and end tags, taken over from the
  // original.
  auto shallow = root.firstChild()->clone(false);
  EXPECT_EQ(shallow->getMarkup(), "<a k='1'></a>");
  auto deep = root.firstChild()->clone(true);
  EXPECT_EQ(deep->getMarkup(), "<a k='1'>t<b/></a>");
  deep->setAttribute("k", "2");
  deep->firstChild()->setText("u");
  EXPECT_EQ(root.getMarkup(), "<a k='1'>t<b/></a>");
  EXPECT_EQ(deep->getMarkup(), "<a k='2'>u<b/></a>");
}

TEST(TeskDomNodeTree, Lookups) {
  TeskDomNode root;
  ASSERT_EQ(root.parse("<s>text<e id='1'/><E id='2'/><e id='3' n='x'/></s>"), "");
  TeskDomNode* s = root.firstChild();
  // Names are matched by case: "E" skips the first child <e id='1'/> and finds the one with id 2.
  EXPECT_EQ(s->findChild("E")->getAttribute("id"), "2");
  EXPECT_EQ(s->findChild("f"), nullptr);
  EXPECT_EQ(s->findChildByAttribute("id", "3")->getAttribute("n"), "x");
  // Without the attribute a child matches an empty value: the text node comes first.
  EXPECT_EQ(s->findChildByAttribute("n", ""), s->firstChild());
  EXPECT_EQ(s->findChildByAttribute("id", "9"), nullptr);
}

TEST(TeskDomNodeTree, FindChildReadsEachNameAsGetNameDoes) {
  TeskDomNode root;
  ASSERT_EQ(root.parse("<s>x<ab/><a&amp;b/><&lt;c k='1'/><b>t</b><a/><abc k='2'/></s>"), "");
  const TeskDomNode* s = root.firstChild();
  struct Case {
    const char* name;
    const char* found;  // the markup of the child found, or null
  } cases[] = {{"a", "<a/>"},
               {"ab", "<ab/>"},
               {"a&b", "<a&amp;b/>"},
               {"<c", "<&lt;c k='1'/>"},
               {"abc", "<abc k='2'/>"},
               {"b", "<b>t</b>"},
               {"c", nullptr},
               {"a&amp;b", nullptr},
               {"", nullptr}};
  for (const Case& c : cases) {
    // <ab/> stands before <a/>, so a match on a mere prefix would return the wrong child for "a".
    // Names compare unescaped, which is why "a&b" finds a child and "a&amp;b" does not.
    const TeskDomNode* child = s->findChild(c.name);
    if (c.found == nullptr)
      EXPECT_EQ(child, nullptr) << c.name;
    else
      EXPECT_EQ(child != nullptr ? child->getMarkup() : "(none)", c.found) << c.name;
  }
}

TEST(TeskDomNodeTree, Names) {
  struct Case {
    const char* markup;
    const char* name;
  } cases[] = {{"<a b='1'>", "a"}, {"<br/>", "br"}, {"<x>", "x"}, {"<a&amp;b/>", "a&b"}, {"<>", ""}};
  for (const auto& c : cases) {
    TeskDomNode root;
    // The result is not asserted, because markup such as <x> is never closed and only the node's
    // name matters here.
    root.parse(c.markup);
    EXPECT_EQ(root.firstChild()->getName(), c.name) << c.markup;
  }
  TeskDomNode text;
  EXPECT_EQ(text.getName(), "");
}

TEST(TeskDomNodeTree, TagsAndText) {
  TeskDomNode root;
  ASSERT_EQ(root.parse("<top><s k='v'><e id='1'>a>b&#65;</e></s></top>"), "");
  TeskDomNode* s = root.firstChild()->firstChild();
  TeskDomNode* e = s->firstChild();
  EXPECT_EQ(e->ancestorStartTags(), "<top><s k='v'>");
  EXPECT_EQ(e->ancestorEndTags(), "</s></top>");
  EXPECT_EQ(root.firstChild()->ancestorStartTags(), "");
  EXPECT_EQ(e->getTagMarkup(), "<e id='1'></e>");
  EXPECT_EQ(e->getText(false), "a>b&#65;");
  // The text is held as written, so escaping it turns the & of &#65; into &amp; instead of
  // decoding the reference to A.
  EXPECT_EQ(e->getText(true), "a&gt;b&amp;#65;");
  EXPECT_EQ(s->getMarkup(true), "<s k='v'><e id='1'>a&gt;b&amp;#65;</e></s>");
  // Indentation counts from the top of the tree, not from the printed node: s lies one level below
  // <top> and gets one tab, its child two.
  EXPECT_EQ(s->prettyPrint(), "\n\t<s k='v'>\n\t\t<e id='1'>a>b&#65;</e>\n\t</s>");
  std::string out = "[";
  s->serializeContent(out);
  EXPECT_EQ(out, "[<e id='1'>a>b&#65;</e>");

  // The rebuilt tag holds the name alone, without attributes, and closes itself only when the
  // element has no children.
  e->rebuildStartTag();
  EXPECT_EQ(e->startTag(), "<e>");
  auto lone = TeskDomNode::createElement("x");
  lone->setAttribute("a", "1");
  lone->rebuildStartTag();
  EXPECT_EQ(lone->startTag(), "<x/>");
}

}  // namespace
}  // namespace kestrane
