// The order of the highlights dialog's sort buttons over a list of entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/highlights/HighlightItems.h"

namespace kestrane::test {
namespace {

using Texts = std::vector<std::string>;

// A null colour leaves the attribute out, while "" writes it empty, so both forms of "no colour"
// can be put in a list.
struct Entry {
  const char* text;
  const char* color;
  const char* bgcolor;
};

Texts sorted(const std::vector<Entry>& entries, HighlightSort order) {
  // The section holds the nodes and the items are only pointers to them, so it has to live until
  // the result has been read.
  auto section = TeskDomNode::createElement("strings");
  HighlightItems items;
  for (const Entry& e : entries) {
    TeskDomNode* item = section->appendChild(TeskDomNode::createElement("h"));
    item->setAttribute("text", e.text);
    if (e.color != nullptr) item->setAttribute("color", e.color);
    if (e.bgcolor != nullptr) item->setAttribute("bgcolor", e.bgcolor);
    items.push_back(item);
  }
  sortHighlightItems(items, order);
  Texts out;
  // A missing attribute and an empty one read the same here: both leave nothing after their slash,
  // as in "abc/2/".
  for (const TeskDomNode* item : items)
    out.push_back(item->getAttribute("text") + "/" + item->getAttribute("color") + "/" + item->getAttribute("bgcolor"));
  return out;
}

// In the first two cases the colours 1 to 4 only mark the original places, so "abc/2" and "xyz/3",
// both three long, can be seen to swap. In the third, @1 comes before @2; among the @2 entries the
// one with background @1 leads, and the two without a background go by text, a before b.
TEST(HighlightItems, EachSortPutsTheSmallestKeyFirstAndOfEqualKeysTheLaterEntry) {
  struct Case {
    const char* name;
    HighlightSort order;
    std::vector<Entry> entries;
    Texts expected;
  } cases[] = {
      {"length, equal lengths reversed",
       HighlightSort::Length,
       {{"abcd", "1", nullptr}, {"abc", "2", nullptr}, {"xyz", "3", nullptr}, {"a", "4", nullptr}},
       {"a/4/", "xyz/3/", "abc/2/", "abcd/1/"}},
      {"content without regard to case",
       HighlightSort::Content,
       {{"pear", "1", nullptr}, {"apple", "2", nullptr}, {"APPLE", "3", nullptr}, {"Banana", "4", nullptr}},
       {"APPLE/3/", "apple/2/", "Banana/4/", "pear/1/"}},
      {"colour, then background, then text",
       HighlightSort::Color,
       {{"b", "@2", ""}, {"a", "@2", "@1"}, {"c", "@1", nullptr}, {"a", "@2", ""}},
       {"c/@1/", "a/@2/@1", "a/@2/", "b/@2/"}},
  };
  for (const Case& c : cases) EXPECT_EQ(sorted(c.entries, c.order), c.expected) << c.name;
}

TEST(HighlightItems, ItemsReadWithTheirDefaultsAndAreAddressedFromOne) {
  auto section = TeskDomNode::createElement("strings");
  TeskDomNode* bare = section->appendChild(TeskDomNode::createElement("h"));
  TeskDomNode* set = section->appendChild(TeskDomNode::createElement("h"));
  set->setAttribute("color", "@4");
  set->setAttribute("bgcolor", "@7");
  set->setAttribute("line", "y");
  set->setAttribute("case", "Y");
  const HighlightItems items{bare, set};
  // Positions 0 and size + 1 both give null, which leaves 0 free to mean that nothing is selected.
  EXPECT_EQ(listItemAt(items, 0), nullptr);
  EXPECT_EQ(listItemAt(items, 1), bare);
  EXPECT_EQ(listItemAt(items, 2), set);
  EXPECT_EQ(listItemAt(items, 3), nullptr);
  // An item without attributes reads as white text on no background.
  EXPECT_EQ(itemColor(*bare), "#FFFFFF");
  EXPECT_EQ(itemBackground(*bare), "");
  EXPECT_EQ(itemColor(*set), "@4");
  EXPECT_EQ(itemBackground(*set), "@7");
  EXPECT_TRUE(itemFlag(*set, "line"));
  EXPECT_FALSE(itemFlag(*set, "case"));  // only "y" exactly
  EXPECT_FALSE(itemFlag(*bare, "line"));
}

}  // namespace
}  // namespace kestrane::test
