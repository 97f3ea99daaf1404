// The packed bytes of stored paragraphs: records keep their bytes while others come and go, whole
// blocks are freed as the oldest go, and a paragraph's text, markup and start tag come back as
// they were put in, also after its record moved.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/text/Paragraph.h"
#include "kestrane/link/text/TextStore.h"

namespace kestrane::test {
namespace {

char* placeFilled(TextStore& store, std::size_t size, char fill) {
  char* record = store.place(size);
  std::memset(record, fill, size);
  return record;
}

TEST(TextStore, RecordsKeepTheirBytesAndABlockIsFreedOnceItsRecordsAreGoneAndNothingMoreGoesIn) {
  TextStore store;
  constexpr std::size_t kRecord = 1000;
  std::vector<char*> records;
  // Three blocks and a bit: every record stays where it was put.
  for (int i = 0; records.size() < 3 * TextStore::kBlockSize / kRecord + 2; ++i)
    records.push_back(placeFilled(store, kRecord, static_cast<char>('a' + i % 26)));
  const std::size_t blocks = store.blockCount();
  ASSERT_GE(blocks, 4u);
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(&TextStore::of(records[i]), &store);
    EXPECT_EQ(std::string(records[i], kRecord), std::string(kRecord, static_cast<char>('a' + i % 26))) << i;
  }
  // The oldest half goes, oldest first, as the scroll-back trims: the blocks they filled go too.
  const std::size_t half = records.size() / 2;
  for (std::size_t i = 0; i < half; ++i) TextStore::release(records[i]);
  EXPECT_LT(store.blockCount(), blocks);
  EXPECT_GE(store.blockCount(), 2u);
  // A block still placed in stays when its records are gone; it is used again.
  for (std::size_t i = half; i < records.size(); ++i) TextStore::release(records[i]);
  EXPECT_EQ(store.blockCount(), 1u);
  char* again = placeFilled(store, 10, 'z');
  EXPECT_EQ(store.blockCount(), 1u);
  TextStore::release(again);
}

// A scroll-back trimmed as fast as it fills: the block the trim empties takes the next records, so
// that no new memory is touched once it is full; a cleared window keeps only a few of its blocks.
TEST(TextStore, AnEmptiedBlockTakesTheNextRecordsAndOnlyAFewAreKept) {
  TextStore store;
  constexpr std::size_t kRecord = 1000;
  const auto blockOf = [](const char* r) { return reinterpret_cast<std::uintptr_t>(r) / TextStore::kBlockSize; };
  std::deque<char*> records;
  // Two blocks and the start of a third.
  while (store.blockCount() < 3) records.push_back(placeFilled(store, kRecord, 'a'));
  const std::uintptr_t oldest = blockOf(records.front());
  while (blockOf(records.front()) == oldest) {
    TextStore::release(records.front());
    records.pop_front();
  }
  EXPECT_EQ(store.spareCount(), 1u);
  const std::uintptr_t current = blockOf(records.back());
  while (blockOf(records.back()) == current) records.push_back(placeFilled(store, kRecord, 'b'));
  EXPECT_EQ(blockOf(records.back()), oldest) << "the emptied block, not a new one";
  EXPECT_EQ(store.spareCount(), 0u);
  EXPECT_EQ(std::string(records.front(), kRecord), std::string(kRecord, 'a')) << "records in use keep their bytes";

  // Many blocks emptied at once (a window cleared): a few wait for new records, the rest are freed.
  while (store.blockCount() < 12) records.push_back(placeFilled(store, kRecord, 'z'));
  for (char* r : records) TextStore::release(r);
  EXPECT_EQ(store.blockCount(), 1u) << "the block still placed in";
  EXPECT_EQ(store.spareCount(), TextStore::kSpareBlocks);
}

TEST(TextStore, OnlyTheLastRecordPlacedGrowsInPlaceAndOnlyWhileItsBlockHasRoom) {
  TextStore store;
  char* first = placeFilled(store, 10, 'a');
  char* last = placeFilled(store, 10, 'b');
  EXPECT_FALSE(store.grow(first, 10, 20)) << "it would run into the record after it";
  EXPECT_TRUE(store.grow(last, 10, 20));
  std::memset(last + 10, 'c', 10);
  char* next = store.place(5);
  EXPECT_EQ(next, last + 20) << "the next record goes behind the grown one";
  EXPECT_EQ(std::string(last, 20), std::string(10, 'b') + std::string(10, 'c'));
  EXPECT_FALSE(store.grow(next, 5, TextStore::kBlockSize)) << "past its block's end";
  for (char* r : {first, last, next}) TextStore::release(r);
}

TEST(TextStore, ARecordLargerThanABlockGetsOneOfItsOwnAndAnEmptyOneStartsInsideItsBlock) {
  TextStore store;
  char* small = placeFilled(store, 100, 's');
  const std::size_t large = 3 * TextStore::kBlockSize + 17;
  char* big = placeFilled(store, large, 'L');
  EXPECT_EQ(store.blockCount(), 2u);
  EXPECT_EQ(&TextStore::of(big), &store);
  EXPECT_FALSE(store.grow(big, large, large + 1));
  EXPECT_EQ(std::string(big, large), std::string(large, 'L'));
  TextStore::release(big);
  EXPECT_EQ(store.blockCount(), 1u);
  // Fill the block to its last byte: an empty record then goes into a new block, whose store it
  // still finds.
  std::vector<char*> records{small};
  while (true) {
    char* r = store.place(1);
    records.push_back(r);
    if (store.blockCount() > 1) break;
  }
  char* empty = store.place(0);
  EXPECT_EQ(&TextStore::of(empty), &store);
  records.push_back(empty);
  for (char* r : records) TextStore::release(r);
  EXPECT_EQ(store.blockCount(), 1u);
}

std::unique_ptr<TeskDomNode> elementOf(const std::string& markup) {
  auto root = TeskDomNode::createElement("root");
  EXPECT_EQ(root->parse(markup), "") << markup;
  return TeskDomNode::detach(root->firstChild());
}

TEST(StoredParagraph, TextMarkupAndStartTagComeBackAsGivenAlsoAfterNewContent) {
  struct Case {
    const char* element;
    const char* name;
    const char* text;
    const char* markup;
  };
  const Case cases[] = {
      {"<p>plain words</p>", "p", "plain words", "plain words"},
      {"<p>You see <a exist=\"7\" noun=\"crate\">a crate</a>.</p>", "p", "You see a crate.",
       "You see <a exist=\"7\" noun=\"crate\">a crate</a>."},
      {"<prompt time=\"1700012345\">&gt;</prompt>", "prompt", ">", "&gt;"},
      {"<output class=\"mono\"></output>", "output", "", ""},
      {"<p style=\"roomName\">[Harbour]</p>", "p", "[Harbour]", "[Harbour]"},
      {"<inv id=\"inv\">a <compDef id=\"w\">light</compDef> pack</inv>", "inv", "a light pack",
       "a <compDef id=\"w\">light</compDef> pack"},
  };
  TextStore store;
  for (const Case& c : cases) {
    const auto element = elementOf(c.element);
    std::string content;
    element->serializeContent(content);
    Paragraph p(store, *element, content);
    EXPECT_EQ(p.name(), c.name) << c.element;
    EXPECT_EQ(p.text(), c.text) << c.element;
    EXPECT_EQ(p.markup(), c.markup) << c.element;
    EXPECT_EQ(p.toElement()->getMarkup(), elementOf(c.element)->getMarkup()) << c.element;
    // New content keeps the element: its name and its attributes.
    p.setMarkup("new <b>bold</b> words");
    EXPECT_EQ(p.text(), "new bold words") << c.element;
    EXPECT_EQ(p.name(), c.name) << c.element;
    const auto again = p.toElement();
    EXPECT_EQ(again->getName(), c.name) << c.element;
    EXPECT_EQ(again->startTag(), elementOf(c.element)->startTag()) << c.element;
    std::string newContent;
    again->serializeContent(newContent);
    EXPECT_EQ(newContent, "new <b>bold</b> words") << c.element;
  }
}

// Markup handed in a buffer of its own is kept only where it is more than its text, and comes
// back as it was: markup that is its text byte for byte, or that holds neither a tag nor an
// entity, leaves a line of text alone.
TEST(StoredParagraph, MarkupIsKeptOnlyWhereItIsMoreThanItsText) {
  const struct {
    std::string markup;
    std::string text;
    bool bare;
  } cases[] = {
      {"plain words", "plain words", true},
      {"", "", true},
      {"other words", "the text", true},
      {"a &amp; b", "a & b", false},
      {"<b>x</b> y", "x y", false},
      {"<b></b>", "", false},
      {"a<", "a", false},
  };
  TextStore store;
  for (const auto& c : cases) {
    for (const bool withElement : {false, true}) {
      const auto element = elementOf("<p></p>");
      const std::string markup = c.markup;  // not the text's bytes
      const Paragraph p =
          withElement ? Paragraph(store, *element, markup, c.text, 1, "") : Paragraph(store, markup, c.text, 1, "");
      EXPECT_EQ(p.isBareText(), c.bare) << c.markup;
      EXPECT_EQ(p.text(), c.text) << c.markup;
      EXPECT_EQ(p.markup(), c.bare ? c.text : c.markup) << c.markup;
    }
  }
}

TEST(StoredParagraph, BareTextGrowsInPlaceWhileItIsTheLastAndMovesWhenItIsNot) {
  TextStore store;
  Paragraph open(store, "one", "one", 1, "");
  ASSERT_TRUE(open.isBareText());
  const char* before = open.text().data();
  open.extendBareText(" two", 2, "speech");
  EXPECT_EQ(open.text(), "one two");
  EXPECT_EQ(open.text().data(), before) << "the last record grows where it is";
  EXPECT_EQ(open.time(), 2);
  EXPECT_EQ(open.style(), "speech");
  // Another record behind it: the text moves, whole, and the old place is let go.
  Paragraph after(store, "after", "after", 3, "");
  open.extendBareText(" three", 4, "");
  EXPECT_EQ(open.text(), "one two three");
  EXPECT_NE(open.text().data(), before);
  EXPECT_EQ(after.text(), "after");
  EXPECT_EQ(open.style(), "");
  // Growing past a block's end moves it too.
  const std::string longer(TextStore::kBlockSize, 'x');
  open.extendBareText(longer, 5, "");
  EXPECT_EQ(open.text(), "one two three" + longer);
}

// A styled line of text alone taken back as its element (to be extended) and stored again is the
// line of text alone it was, as one extended in place is; a start tag with more than its style, or
// written another way, stays.
TEST(StoredParagraph, AStyledLineTakenBackAsItsElementIsStoredAsTheLineOfTextAloneItWas) {
  TextStore store;
  const Paragraph open(store, "one", "one", 1, "a&b");
  ASSERT_TRUE(open.isBareText());
  const auto element = open.toElement();
  ASSERT_EQ(element->getMarkup(), "<p style=\"a&amp;b\">one</p>");
  const Paragraph again(store, *element, "one two", "one two", 2, "");
  EXPECT_TRUE(again.isBareText());
  EXPECT_EQ(again.style(), "a&b");
  EXPECT_EQ(again.toElement()->getMarkup(), "<p style=\"a&amp;b\">one two</p>");
  for (const char* kept : {"<p style='a'>one</p>", "<p style=\"a\" bgcolor=\"#000000\">one</p>",
                           "<p style=\"a\" >one</p>", "<prompt style=\"a\">one</prompt>"}) {
    const auto other = elementOf(kept);
    const Paragraph stored(store, *other, "one", "one", 3, "");
    EXPECT_FALSE(stored.isBareText()) << kept;
    EXPECT_EQ(stored.toElement()->getMarkup(), kept) << kept;
  }
}

}  // namespace
}  // namespace kestrane::test
