#include "kestrane/link/text/PackedMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/link/text/Paragraph.h"

namespace kestrane {
namespace {

// Markup packed against its own text comes back byte for byte, and takes fewer bytes where runs
// of text stand between the tags.
TEST(PackedMarkupTest, MarkupComesBackAsItWas) {
  const std::string longRun(300, 'x');
  const std::string cases[] = {
      "",
      "plain words",
      "<b>bold</b> and <a exist=\"4711\" noun=\"lamp\">lamp</a>.",
      "<pushBold/>edge<popBold/>",
      "<span color=\"red\">a > b</span> c > d",
      "bytes \x01 and \x02 <a x=\"\x01\x02\">in</a> tags\x01",
      "<a>" + longRun + "</a>" + longRun,
      "an open <tag at the end",
      "<unclosed",
      "<><x/>x<>",
      "a<>b<>c<>d<>ef<>g",
      "<a href=\"x?y&amp;z\">in a tag</a> an entity",
  };
  for (const std::string& markup : cases) {
    const std::string text = textOfMarkup(markup);
    // Bytes past the bound would show as a sanitizer's report.
    std::vector<char> room(packedMarkupBound(markup.size()));
    const auto packed = packMarkup(markup, text, room.data());
    ASSERT_TRUE(packed) << markup;
    std::string unpacked = "kept";
    unpackMarkup(std::string_view(room.data(), *packed), text, unpacked);
    EXPECT_EQ(unpacked, "kept" + markup) << "what out held stays";
    if (text.size() > 8) {
      EXPECT_LT(*packed, markup.size()) << markup;
    }
  }
}

// Markup whose text is not the text given is refused, and so is markup with entities in its runs,
// which are not the text they read as.
TEST(PackedMarkupTest, OtherTextIsRefused) {
  const struct {
    const char* markup;
    const char* text;
  } cases[] = {
      {"<b>bold</b>", "bolt"}, {"<b>bold</b>", "bold and more"}, {"<b>bold</b> more", "bold"}, {"a &amp; b", "a & b"},
      {"<b>&lt;</b>", "<"},
  };
  for (const auto& c : cases) {
    std::vector<char> room(packedMarkupBound(std::string_view(c.markup).size()));
    EXPECT_FALSE(packMarkup(c.markup, c.text, room.data())) << c.markup << " / " << c.text;
  }
}

}  // namespace
}  // namespace kestrane
