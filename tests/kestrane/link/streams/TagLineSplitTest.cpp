// Which markup lines dispatch takes without their tree, and how it cuts them, asking the handlers
// of the tags at the top level: markup runs for the current window (text, and elements whose
// handlers hand them on unchanged, with whatever they hold) and elements whose handlers stand alone
// (prompts, stream switches); a tag with no handler or one that does more, a parse fault or deep
// nesting take the tree. The cut knows no tag by name: what the window makes of the markup is its
// own to decide (TagLineDispatchTest). The program's handlers are those of the stream windows' layer.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/link/server/TagLineSplit.h"

namespace kestrane::test {
namespace {

// The pieces as "text" for markup and "[element]" for an element handled on its own; "TREE" when
// the line takes its tree.
std::string piecesOf(const std::string& line) {
  TagLinePieces pieces;
  if (!splitTagLine(line, pieces)) return "TREE";
  std::string out;
  for (std::size_t i = 0; i < pieces.count; ++i) {
    const TagLinePiece& p = pieces[i];
    if (!out.empty()) out += '|';
    out += p.handler != nullptr ? "[" + std::string(p.markup) + "]" : std::string(p.markup);
    if (p.handler == nullptr) continue;
    // Its handler reads the start tag and the content where they lie: the end tag alone follows.
    EXPECT_EQ(p.startTag.data(), p.markup.data()) << p.markup;
    EXPECT_EQ(p.content.data(), p.markup.data() + p.startTag.size()) << p.markup;
    const std::string_view endTag = p.markup.substr(p.startTag.size() + p.content.size());
    EXPECT_TRUE(endTag.empty() ? p.startTag.ends_with("/>") && p.content.empty()
                               : p.startTag.ends_with(">") && endTag.starts_with("</") &&
                                     endTag.find('<', 1) == std::string_view::npos)
        << p.markup;
  }
  return out;
}

TEST(TagLineSplit, InlineTagsStayMarkupAndStandAloneElementsAreCutOut) {
  struct Case {
    std::string line;
    std::string pieces;
  };
  const std::vector<Case> cases = {
      {"You see a quiet harbour.", "You see a quiet harbour."},
      {"Fish &amp; chips > fish", "Fish &amp; chips > fish"},
      {"You also see <a exist=\"7\" noun=\"crate\">a crate</a>.",
       "You also see <a exist=\"7\" noun=\"crate\">a crate</a>."},
      {"<b>Bold</b> <d cmd=\"go north\">north</d> <a exist=\"5\"/>",
       "<b>Bold</b> <d cmd=\"go north\">north</d> <a exist=\"5\"/>"},
      {"<a exist=\"1\"><b>nested <d>deep</d></b> link</a>", "<a exist=\"1\"><b>nested <d>deep</d></b> link</a>"},
      // Bold pushes and pops and style tags at the top level, closed at once, are the window's.
      {"<pushBold/>bold<popBold/> and not", "<pushBold/>bold<popBold/> and not"},
      {"<style id=\"roomName\"/>[The Quay]", "<style id=\"roomName\"/>[The Quay]"},
      {"<popBold/>stray pop", "<popBold/>stray pop"},
      // Prompts and stream switches are cut out, in order, with the markup between them.
      {"<prompt time=\"17\">&gt;</prompt>", "[<prompt time=\"17\">&gt;</prompt>]"},
      {"<pushStream id=\"thoughts\"/>hm, <b>yes</b><popStream/>",
       "[<pushStream id=\"thoughts\"/>]|hm, <b>yes</b>|[<popStream/>]"},
      {"before<pushStream id=\"t\"/>in<popStream/>after<prompt>&gt;</prompt>",
       "before|[<pushStream id=\"t\"/>]|in|[<popStream/>]|after|[<prompt>&gt;</prompt>]"},
      {"<prompt><b>bold</b> &gt;</prompt>", "[<prompt><b>bold</b> &gt;</prompt>]"},
      // What elements handed on or standing alone hold is no handler's: it goes with them, whatever
      // the window then makes of it.
      {"<pushBold>with content</pushBold>", "<pushBold>with content</pushBold>"},
      {"<style id=\"x\">content</style>", "<style id=\"x\">content</style>"},
      {"<a exist=\"1\"><pushBold/>inside</a>", "<a exist=\"1\"><pushBold/>inside</a>"},
      {"<b><style id=\"x\"/></b>", "<b><style id=\"x\"/></b>"},
      {"<prompt><pushBold/>&gt;</prompt>", "[<prompt><pushBold/>&gt;</prompt>]"},
      {"<a><prompt>&gt;</prompt></a>", "<a><prompt>&gt;</prompt></a>"},
      {"<d>a <compDef id=\"x\">part</compDef></d>", "<d>a <compDef id=\"x\">part</compDef></d>"},
      {"<compDef id=\"x\">part</compDef>", "<compDef id=\"x\">part</compDef>"},
      {"<a exist=\"1\"><zzUnknown/><resource picture=\"map\"/></a>",
       "<a exist=\"1\"><zzUnknown/><resource picture=\"map\"/></a>"},
      // A tag at the top level with no handler, or whose handler does more, takes the tree.
      {"<zzUnknown>lost</zzUnknown>", "TREE"},
      {"text <resource picture=\"map\"/>", "TREE"},
      {"<output class=\"mono\"/>", "TREE"},
      {"<streamWindow id=\"x\" title=\"X\"/>", "TREE"},
      // What the parse would fault: the tree reports it.
      {"<a>open", "TREE"},
      {"text</a>", "TREE"},
      {"<a>crossed<b></a></b>", "TREE"},
      {"<a exist=\"1\"", "TREE"},
      {"<prompt>&gt;", "TREE"},
      {"<prompt>&gt;</prompt >", "TREE"},
      {"<popStream/></popStream>", "TREE"},
      {"<>", "TREE"},
      {"<a></>", "TREE"},
      {"<a>closed with a blank</a >", "TREE"},
      {"<a\texist=\"1\">tab</a>", "TREE"},
      // Nesting deeper than eight, or more than sixteen pieces, take the tree.
      {"<b><b><b><b><b><b><b><b>eight</b></b></b></b></b></b></b></b>",
       "<b><b><b><b><b><b><b><b>eight</b></b></b></b></b></b></b></b>"},
      {"<b><b><b><b><b><b><b><b><b>nine</b></b></b></b></b></b></b></b></b>", "TREE"},
      {"a<popStream/>b<popStream/>c<popStream/>d<popStream/>e<popStream/>f<popStream/>g<popStream/>h<popStream/>",
       "a|[<popStream/>]|b|[<popStream/>]|c|[<popStream/>]|d|[<popStream/>]|e|[<popStream/>]|f|[<popStream/>]|g|[<"
       "popStream/>]|h|[<popStream/>]"},
      {"a<popStream/>b<popStream/>c<popStream/>d<popStream/>e<popStream/>f<popStream/>g<popStream/>h<popStream/>i",
       "TREE"},
  };
  for (const Case& c : cases) EXPECT_EQ(piecesOf(c.line), c.pieces) << c.line;
}

// A handler that comes, is replaced or goes is seen by the next line.
TEST(TagLineSplit, AHandlerRegisteredReplacedOrGoneCountsFromTheNextLine) {
  class Handler : public ServerCommandHandler {
   public:
    explicit Handler(bool standsAlone) : ServerCommandHandler("zzStandAlone"), standsAlone_(standsAlone) {}
    TeskDomNode* handle(TeskDomNode*, TeskDomNode*) override { return nullptr; }
    bool standsAlone() const override { return standsAlone_; }

   private:
    bool standsAlone_;
  };
  const std::string line = "text<zzStandAlone/>";
  EXPECT_EQ(piecesOf(line), "TREE");
  Handler alone(true);
  EXPECT_EQ(piecesOf(line), "text|[<zzStandAlone/>]");
  EXPECT_EQ(piecesOf(line), "text|[<zzStandAlone/>]");
  ServerCommandRegistry::remove("zzStandAlone", &alone);
  EXPECT_EQ(piecesOf(line), "TREE");
  {
    const Handler other(false);
    EXPECT_EQ(piecesOf(line), "TREE");
  }
  const Handler again(true);
  EXPECT_EQ(piecesOf(line), "text|[<zzStandAlone/>]");
}

}  // namespace
}  // namespace kestrane::test
