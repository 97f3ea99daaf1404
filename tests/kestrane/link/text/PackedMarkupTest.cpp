#include "kestrane/link/text/PackedMarkup.h"

#include <gtest/gtest.h>

#include <string>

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
      "fish &amp; chips &lt;3 &#65;",
      "<span color=\"red\">a &gt; b</span> c > d",
      "bytes \x01 and \x02 <a x=\"\x01\x02\">in</a> tags &amp;\x01",
      "<a>" + longRun + "</a>" + longRun,
      "an open <tag at the end",
      "<unclosed",
      "<><x/>&amp;<>",
  };
  for (const std::string& markup : cases) {
    const std::string text = textOfMarkup(markup);
    std::string packed = "kept";
    ASSERT_TRUE(packMarkup(markup, text, packed)) << markup;
    EXPECT_EQ(packed.substr(0, 4), "kept") << "what out held stays";
    std::string unpacked = "kept";
    unpackMarkup(std::string_view(packed).substr(4), text, unpacked);
    EXPECT_EQ(unpacked, "kept" + markup);
    if (text.size() > 8 && markup.find('&') == std::string::npos) {
      EXPECT_LT(packed.size() - 4, markup.size()) << markup;
    }
  }
}

// Markup whose text is not the text given is refused, leaving out as it was.
TEST(PackedMarkupTest, OtherTextIsRefused) {
  const struct {
    const char* markup;
    const char* text;
  } cases[] = {
      {"<b>bold</b>", "bolt"}, {"<b>bold</b>", "bold and more"}, {"<b>bold</b> more", "bold"},
      {"a &amp; b", "a & c"},  {"a &amp; b", "a &amp; b"},
  };
  for (const auto& c : cases) {
    std::string out = "kept";
    EXPECT_FALSE(packMarkup(c.markup, c.text, out)) << c.markup << " / " << c.text;
    EXPECT_EQ(out, "kept");
  }
}

}  // namespace
}  // namespace kestrane
