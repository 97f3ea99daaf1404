// Which markup lines go to their window as the markup they are: text with inline tags alone, well
// nested, whose handlers hand them on unchanged; anything the tree's dispatch would treat apart
// (another tag, a parse fault, deep nesting) takes the tree.
#include <gtest/gtest.h>

#include <string>

#include "kestrane/link/server/InlineTagLine.h"

namespace kestrane::test {
namespace {

TEST(InlineTagLine, OnlyWellNestedInlineTagsWhoseHandlersHandThemOnPass) {
  struct Case {
    std::string line;
    bool inlineOnly;
  };
  const Case cases[] = {
      {"You see a quiet harbour.", true},
      {"Fish &amp; chips > fish", true},
      {"You also see <a exist=\"7\" noun=\"crate\">a crate</a>.", true},
      {"<preset id=\"speech\">You say</preset>, \"hello.\"", true},
      {"<b>Bold</b> <d cmd=\"go north\">north</d> <a exist=\"5\"/>", true},
      {"<a exist=\"1\"><b>nested <d>deep</d></b> link</a>", true},
      // Tags the window's rendering walks as elements, or a handler that does more.
      {"<pushBold/>bold<popBold/>", false},
      {"<style id=\"roomName\"/>[The Quay]", false},
      {"<prompt>&gt;</prompt>", false},
      {"<pushStream id=\"thoughts\"/>hm<popStream/>", false},
      {"<d>a <compDef id=\"x\">part</compDef></d>", false},
      {"<a exist=\"1\"><resource picture=\"map\"/></a>", false},
      {"<zzUnknown>lost</zzUnknown>", false},
      {"<span color=\"#FF0000\">red</span>", false},
      // What the parse would fault: the tree reports it.
      {"<a>open", false},
      {"text</a>", false},
      {"<a>crossed<b></a></b>", false},
      {"<a exist=\"1\"", false},
      {"<>", false},
      {"<a></>", false},
      {"<a>closed with a blank</a >", false},
      {"<a\texist=\"1\">tab</a>", false},
      // Nesting deeper than eight takes the tree.
      {"<b><b><b><b><b><b><b><b>eight</b></b></b></b></b></b></b></b>", true},
      {"<b><b><b><b><b><b><b><b><b>nine</b></b></b></b></b></b></b></b></b>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isInlineTagLine(c.line), c.inlineOnly) << c.line;
}

}  // namespace
}  // namespace kestrane::test
