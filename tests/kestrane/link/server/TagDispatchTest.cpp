/*
 * Checks how a line of markup is walked: text and inline tags gather into a paragraph, handlers
 * are called for their tags, and the result goes to whichever window is current. Each test feeds
 * lines through receiveMarkup and compares what the recording output took, written as "[window]
 * text" with "\n" only where the line was ended. Failures are followed to where they surface,
 * which is an _error command to the server for bad markup and a box for a handler that throws. The
 * handlers are locals or fixture members, since a tag is known only as long as its handler lives.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/kestrane/link/server/LinkFixture.h"

namespace kestrane::test {
namespace {

class TagDispatchTest : public LinkFixture {
 protected:
  // Supplies the two tags that change the current window: <zzPush id="x"/> sends the text after it
  // to "sx", and <zzPop/> goes back.
  StreamTagStandIns streams{*output, "zzPush", "zzPop"};
  TestHandler quiet{"zzQuiet", [](TeskDomNode*, TeskDomNode*) { return nullptr; }};
  // Gives back a "stream" element of its own whose children go into the paragraph.
  TestHandler wrapped{"zzWrapped", [](TeskDomNode* element, TeskDomNode*) {
                        // The children are moved, not copied: the loop ends only because
                        // appendChild takes each one out of element, so that firstChild() reaches
                        // the next.
                        auto stream = TeskDomNode::createElement("stream");
                        stream->appendChild(TeskDomNode::createText("in "));
                        while (TeskDomNode* child = element->firstChild()) stream->appendChild(child);
                        // release() gives up ownership, so the returned element belongs to whoever
                        // called the handler.
                        return stream.release();
                      }};
};

TEST_F(TagDispatchTest, TextAndInlineTagsBecomeOneParagraphOfTheCurrentWindow) {
  receiveMarkup(
      "You see <a exist=\"7\" noun=\"crate\">a crate</a>, <b><d>north</d></b> and "
      "<zzUnknown>lost</zzUnknown><b>bold</b>.\n"
      "<zzWrapped><preset id=\"speech\">x</preset></zzWrapped>\n");
  // The content of the unknown tag disappears together with the tag, while "and " before it and
  // the bold text after it join up in one paragraph.
  EXPECT_EQ(output->take(), (Lines{"[smain] You see <a exist=\"7\" noun=\"crate\">a crate</a>, <b><d>north</d></b> and "
                                   "<b>bold</b>.\n",
                                   "[smain] in <preset id=\"speech\">x</preset>\n"}));
  EXPECT_TRUE(debugSaid("ServerInterface: tag zzUnknown not recognized."));
}

TEST_F(TagDispatchTest, ParagraphRulesOfALine) {
  // Pairs a received line, without its line feed, with the pieces expected from it in order; an
  // empty list means that nothing reaches any window.
  struct Case {
    const char* line;
    Lines deliveries;
  } cases[] = {
      // An empty line is an empty line in the window.
      {"", {"[smain] \n"}},
      {"\r", {"[smain] \n"}},
      // Only tags whose output went elsewhere: no blank line.
      {"<zzQuiet/><zzQuiet/>", {}},
      // The pushed window gets the text, flushed without a line end; the main window nothing.
      {"<zzPush id=\"x\"/>text<zzPop/>", {"[sx] text"}},
      // Text before the push was flushed to the main window, which also gets its line end.
      {"before<zzPush id=\"x\"/>text<zzPop/>", {"[smain] before", "[sx] text", "[smain] \n"}},
      {"before<zzPush id=\"x\"/>text<zzPop/>after", {"[smain] before", "[sx] text", "[smain] after\n"}},
  };
  for (const auto& c : cases) {
    receiveMarkup(std::string(c.line) + "\n");
    // take() also empties the record, so each case is judged on its own deliveries.
    EXPECT_EQ(output->take(), c.deliveries) << c.line;
  }
}

TEST_F(TagDispatchTest, APromptKeepsTheMainWindowsLineOpen) {
  receiveMarkup("<prompt>&gt;</prompt>\n");
  EXPECT_EQ(output->take(), (Lines{"[smain] &gt;"}));
  // In another window the line ends as usual.
  receiveMarkup("text<zzPush id=\"x\"/>pushed<prompt/>\n");
  // The push is not undone before the line ends, so the closing "\n" goes to "sx" and not to the
  // main window where the line began.
  EXPECT_EQ(output->take(), (Lines{"[smain] text", "[sx] pushed", "[sx] \n"}));
}

TEST_F(TagDispatchTest, ParseErrorsGoBackToTheServerFourBetweenCommands) {
  receiveMarkup("<a>open\n");
  const Lines first = sent();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].rfind("<c>_error ", 0), 0u);
  // The faulty line is quoted in brackets without its line feed.
  EXPECT_NE(first[0].find(" in [<a>open]"), std::string::npos);
  EXPECT_EQ(output->take(), Lines{});  // nothing of the line is shown

  // A line this long is not quoted back; a fixed phrase takes the place of its text.
  receiveMarkup("<b>" + std::string(600, 'x') + "\n");
  const Lines longLine = sent();
  ASSERT_EQ(longLine.size(), 1u);
  EXPECT_NE(longLine[0].find(" in too much data to send"), std::string::npos);
  EXPECT_EQ(longLine[0].find("xxxx"), std::string::npos);

  // The two parse errors above already used half of the allowance of four, so two of these three
  // are sent and the last goes to the debug text. The carriage return and the line feed each
  // become one &#xd;.
  for (int i = 0; i < 3; ++i) server().reportError("bad\r\nline");
  EXPECT_EQ(sent(), (Lines{"<c>_error bad&#xd;&#xd;line", "<c>_error bad&#xd;&#xd;line"}));
  EXPECT_TRUE(debugSaid("ERROR LIMIT - bad&#xd;&#xd;line"));
  // An ordinary command opens room for four more.
  server().sendCommand("look", false, true);
  for (int i = 0; i < 5; ++i) server().reportError("again");
  EXPECT_EQ(sent(), (Lines{"<c>look", "<c>_error again", "<c>_error again", "<c>_error again", "<c>_error again"}));
}

TEST_F(TagDispatchTest, AFailingHandlerLosesItsLineOnlyAndALineWalkedInsideAHandlerKeepsItsOwnParagraph) {
  TestHandler failing("zzFail", [](TeskDomNode*, TeskDomNode*) -> TeskDomNode* { throw std::runtime_error("no"); });
  TestHandler nested("zzNested", [this](TeskDomNode*, TeskDomNode*) {
    // Walks a whole line while the outer one is unfinished. "inner" is delivered first and on its
    // own, and "outer " must still be there to be joined with "text".
    server().processLine("inner", true);
    return nullptr;
  });
  receiveMarkup("one <zzFail/>\nouter <zzNested/>text\n");
  // The box quotes the failed line. Its "one " is dropped with it, although it came before the
  // failing tag.
  EXPECT_EQ(boxes(), (Lines{popup("Exception processing [one <zzFail/>]")}));
  EXPECT_EQ(output->take(), (Lines{"[smain] inner\n", "[smain] outer text\n"}));
}

// A tag taken alone, as prompts and stream switches are, its element parsed by itself.
class StandAloneHandler : public TestHandler {
 public:
  using TestHandler::TestHandler;
  // Asks for the element to be parsed apart from the rest of its line, which is what the test
  // below observes through the root.
  bool standsAlone() const override { return true; }
};

TEST_F(TagDispatchTest, AStandAloneElementStaysWholeWhileItsHandlerWalksALineAndGoesWhenItIsDone) {
  Lines seen;
  const auto note = [&seen](const char* who, TeskDomNode* element, TeskDomNode* root) {
    // Alone means that the root holds this element as its only child, so neither the text after it
    // nor a neighbouring tag may appear there.
    const bool alone = root->firstChild() == element && element->nextSibling() == nullptr;
    seen.push_back(std::string(who) + " " + element->getAttribute("n") + (alone ? " alone" : " with others"));
  };
  StandAloneHandler inner("zzInner", [&](TeskDomNode* element, TeskDomNode* root) {
    note("inner", element, root);
    return nullptr;
  });
  StandAloneHandler outer("zzOuter", [&](TeskDomNode* element, TeskDomNode* root) {
    note("outer", element, root);
    server().processLine("<zzInner n='2'/>nested", true);
    // Looks at the element a second time after another line was walked. Had the nested walk freed
    // or reused the parsed tree, the attribute or the siblings would now differ.
    note("outer", element, root);
    return nullptr;
  });
  StandAloneHandler failing("zzFailAlone",
                            [](TeskDomNode*, TeskDomNode*) -> TeskDomNode* { throw std::runtime_error("no"); });
  receiveMarkup("<zzOuter n='1'/>outer\n<zzFailAlone n='x'/>lost\n<zzInner n='3'/><zzInner n='4'/>after\n");
  // Inner 3 and inner 4 share a line and still each get a root of their own.
  EXPECT_EQ(seen, (Lines{"outer 1 alone", "inner 2 alone", "outer 1 alone", "inner 3 alone", "inner 4 alone"}));
  EXPECT_EQ(output->take(), (Lines{"[smain] nested\n", "[smain] outer\n", "[smain] after\n"}));
}

TEST_F(TagDispatchTest, HandlersRegisterUnderTheirExactTagAndAReplacedOneCannotTakeTheTagAway) {
  {
    TestHandler handler("zzProbe", [](TeskDomNode*, TeskDomNode*) { return nullptr; });
    EXPECT_EQ(server().findHandler("zzProbe"), &handler);
    EXPECT_EQ(server().findHandler("zzprobe"), nullptr);
  }
  EXPECT_EQ(server().findHandler("zzProbe"), nullptr);

  auto older = std::make_unique<TestHandler>("zzTwice", [](TeskDomNode*, TeskDomNode*) { return nullptr; });
  TestHandler newer("zzTwice", [](TeskDomNode*, TeskDomNode*) { return nullptr; });
  EXPECT_EQ(boxes(), (Lines{popup("duplicate server command handler for zzTwice")}));
  // Leaving the table must depend on the handler being the registered one, not on the tag alone,
  // or this would remove newer.
  older.reset();
  EXPECT_EQ(server().findHandler("zzTwice"), &newer);
}

}  // namespace
}  // namespace kestrane::test
