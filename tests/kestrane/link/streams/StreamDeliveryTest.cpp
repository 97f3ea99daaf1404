// The registry and the two roads of text into a window: plain text by name, server paragraphs to
// the current output window, forwarded from hidden windows to their ifClosed windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

#include "kestrane/core/messages/ClientFlags.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {
namespace {

class StreamDeliveryTest : public StreamsFixture {
 protected:
  // Makes a window by a server tag and returns what the registry holds under its key, the id with
  // "s" before it. For "id='room' title='Room'" the search finds the start of id=', 4 steps past
  // those characters, and the text up to the next quote gives the key "sroom". The attributes must
  // hold the id in single quotes, because the position found is used as it is.
  ScrollTextWindow* serverWindow(const std::string& attributes) {
    serverLine("<streamWindow " + attributes + "/>");
    const std::size_t id = attributes.find("id='") + 4;
    return findStreamWindow("s" + attributes.substr(id, attributes.find('\'', id) - id));
  }
};

TEST_F(StreamDeliveryTest, PiecesOfALineForOneWindowShowAsOneLine) {
  ScrollTextWindow* main = story();
  // The last argument tells whether the line ends with this text. While it does not, the next text
  // is joined to what the line already holds and the line is rendered again, so the scripts get
  // "You see " and not the bare piece "see ".
  appendTextToWindow("You ", "smain", false);
  appendTextToWindow("see ", "smain", false);
  appendTextToWindow("a door.", "smain", true);
  appendTextToWindow("Next.", "smain", true);
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"You see a door.", "Next."}));
  EXPECT_EQ(automation->incoming, (std::vector<std::string>{"You ", "You see ", "You see a door.", "Next."}))
      << "each rendering of the open line reaches the scripts";
}

TEST_F(StreamDeliveryTest, TheServersPromptShowsOnTheStoryATypedCommandContinuesItAndTheNextPromptShowsAgain) {
  ScrollTextWindow* main = story();
  EXPECT_TRUE(streamOutput().hasWindow("smain"));
  EXPECT_FALSE(streamOutput().hasWindow("snowhere"));
  serverLine("You stand on the quay.");
  // The prompt comes without a line end, so its line stays open. The echoed command is joined to
  // it as ">look" and ends it, which is why the server's answer begins a new line. Were the line
  // left open, "[The Quay]" would run on behind the command.
  serverLine("<prompt time='100'>&gt;</prompt>", false);
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"You stand on the quay.", ">"}));
  ServerInterface::instance().echoCommand("look");
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"You stand on the quay.", ">look"}));
  // The answer, then the next prompt on a line of its own.
  serverLine("[The Quay]");
  serverLine("<prompt time='102'>&gt;</prompt>", false);
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"You stand on the quay.", ">look", "[The Quay]", ">"}));
}

TEST_F(StreamDeliveryTest, ALineThatNeverEndsCountsAsEndedOnceItHoldsTheOpenLineLimit) {
  story();
  ScrollTextWindow* thoughts = serverWindow("id='thoughts' title='Thoughts'");
  // Each server line pushes its text and pops before the line end: through the game link's own
  // dispatch the pushed window's line stays open, and the next piece continues it.
  const std::string piece = "A thought of about fifty characters, then more.. ";
  // About three limits' worth of text. If the line were never counted as ended, all of it would
  // gather in a single paragraph, rendered again in full for every piece.
  const std::size_t pieces = 3 * ScrollTextWindow::kOpenLineLimit / piece.size();
  for (std::size_t i = 0; i < pieces; ++i)
    ServerInterface::instance().processLine("<pushStream id='thoughts'/>" + piece + "<popStream/>", true);
  const TextView& view = thoughts->view();
  EXPECT_GE(view.paragraphCount(), 3u);
  std::size_t total = 0;
  for (std::size_t i = 0; i < view.paragraphCount(); ++i) {
    const std::size_t length = view.paragraphAt(i)->text().size();
    // A line still below the limit takes the next piece whole. It may therefore pass the limit,
    // but by less than one piece.
    EXPECT_LT(length, ScrollTextWindow::kOpenLineLimit + piece.size()) << i;
    EXPECT_GT(length, piece.size()) << "pieces still continue the open line below the limit";
    total += length;
  }
  // The lengths of the paragraphs add up to what was sent, so the cut between two paragraphs
  // neither drops a piece nor repeats one.
  EXPECT_EQ(total, pieces * piece.size()) << "no text lost";
}

TEST_F(StreamDeliveryTest, AnOpenLineContinuedPieceByPieceIsLaidOutAsTheWholeLineAtOnce) {
  // Each case's pieces go to one window as continuations of its open line, their text whole to
  // another, both ten characters wide: lines, text and style come out the same, also where a
  // piece ends a full line, a word or blanks, or the line carries a time stamp, or where the
  // pieces make a web address.
  struct Case {
    std::vector<std::string> pieces;
    bool timeStamps;
  };
  const Case cases[] = {
      {{"one two three ", "four five six seven eight ", "nine"}, false},
      {{"abcdefghij", "klmnopqrstu", "v"}, false},
      {{"ten chars.", " and more", "  ", " blanks   ", "end"}, false},
      {{"a", "b", "c", " ", "d", "efghijklmnopq"}, false},
      {{"stamped ", "words go on", " and on"}, true},
      // An address made across pieces, or in a later piece of a long line, is a link all the same.
      {{"see ww", "w.example.com", " now"}, false},
      {{"long words without any address ", "and more words ", "then www.example.com"}, false},
  };
  story();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const std::string pieces = "p" + std::to_string(n);
    // The counter moves on only here, after the first id has used it, so both windows of a case
    // carry the same number, p0 and w0. New ids give each case windows of its own, with no text
    // from the case before.
    const std::string whole = "w" + std::to_string(n++);
    ScrollTextWindow* byPieces = serverWindow("id='" + pieces + "' title='Pieces'");
    ScrollTextWindow* atOnce = serverWindow("id='" + whole + "' title='Whole'");
    for (ScrollTextWindow* w : {byPieces, atOnce}) {
      // Both windows get the same size and the same time stamp setting before any text arrives, so
      // a difference in the result can only come from the way the text was delivered.
      w->resizeTo(80 + w->width() - w->view().layoutWidth(), 5 * 16);
      w->view().setShowTimeStamps(c.timeStamps);
    }
    // The style is set on a line of its own and holds for all the pieces and for the whole text.
    // It is taken back only after both windows have been filled, so that they are compared under
    // one style and the next case starts without it.
    serverLine("<style id='roomName'/>");
    std::string text;
    for (const std::string& piece : c.pieces) {
      ServerInterface::instance().processLine("<pushStream id='" + pieces + "'/>" + piece + "<popStream/>", true);
      text += piece;
    }
    ServerInterface::instance().processLine("<pushStream id='" + whole + "'/>" + text + "<popStream/>", true);
    serverLine("<style id=''/>");
    EXPECT_EQ(paragraphs(byPieces), paragraphs(atOnce));
    // Compares the stored markup as well as the text: an address that is joined from "ww" and
    // "w.example.com" reads the same in the text whether or not it was made a link.
    const auto markups = [](ScrollTextWindow* w) {
      std::vector<std::string> out;
      for (std::size_t i = 0; i < w->view().paragraphCount(); ++i) out.push_back(w->view().paragraphAt(i)->markup());
      return out;
    };
    EXPECT_EQ(markups(byPieces), markups(atOnce)) << "links made of addresses included";
    EXPECT_EQ(lineTexts(byPieces), lineTexts(atOnce));
    // Must hold before the loop below, which uses the index of one window for both.
    ASSERT_EQ(byPieces->view().lineCount(), atOnce->view().lineCount());
    for (std::size_t i = 0; i < atOnce->view().lineCount(); ++i) {
      const LayoutLine& a = byPieces->view().line(i);
      const LayoutLine& b = atOnce->view().line(i);
      // Lines with the same text could still lie elsewhere, so the geometry is compared too: the
      // top, where the line starts in its paragraph and how long it is, the left edge and the
      // height. A continuation that laid out only the end of the paragraph again and misplaced it
      // would show up here.
      EXPECT_EQ(std::make_tuple(byPieces->view().topOf(a), a.offset, a.length, a.left, int{a.height}),
                std::make_tuple(atOnce->view().topOf(b), b.offset, b.length, b.left, int{b.height}))
          << i;
    }
    EXPECT_EQ(byPieces->view().lastParagraph()->style(), "roomName");
    EXPECT_EQ(byPieces->view().bottom(), atOnce->view().bottom());
  }
}

TEST_F(StreamDeliveryTest, ALineOfTextOrInlineTagsAloneShowsAsTheSameLineWithItsTreeWould) {
  // Each line reaches the story twice: through the game link's dispatch, which renders a line
  // without tags, or with inline tags alone, from its markup, and through the element road. What
  // is stored, logged, heard and fed to the scripts is the same, with the lines around it setting
  // bold, style or highlights.
  struct Case {
    // The before and after lines come in pairs: what the first opens, bold or a style, the second
    // closes again. The line between them is the one under test.
    const char* before;
    const char* line;
    const char* after;
  };
  const Case cases[] = {
      {"", "You see a quiet harbour.", ""},
      {"", "Fish &amp; chips &lt;cheap&gt; \"today\" 'only'", ""},
      {"", "Ring\a the bell\a twice.", ""},
      {"", "See www.example.com or http://example.com/x today.", ""},
      {"<pushBold/>Bold", "still bold here", "<popBold/>"},
      {"<style id='roomName'/>", "[The Quay]", "<style id=''/>"},
      {"", "The lantern is lit.", ""},
      {"", "an ignored voice speaks", ""},
      {"", "   ", ""},
      {"", "You also see <a exist=\"7\" noun=\"crate\">a crate</a>.", ""},
      {"", "<preset id=\"speech\">You say</preset>, \"the lantern is lit.\"", ""},
      {"", "<b>Bold</b> and <d cmd=\"go north\">north</d> &amp; <a href=\"http://example.com\">site</a>", ""},
      {"", "<a exist=\"1\"><b>nested</b> link</a> www.example.com", ""},
      {"<pushBold/>Bold", "<a exist=\"2\">in bold</a>", "<popBold/>"},
      {"<style id='roomName'/>", "<preset id=\"roomDesc\">A quay</preset>", "<style id=''/>"},
      {"", "<a exist=\"3\">bell\a</a>", ""},
      {"", "an <a exist=\"4\">ignored</a> voice", ""},
      {"", "<a exist=\"5\"/>closed at once", ""},
      {"", "<d>a <compDef id=\"inline\">part</compDef></d>", ""},
  };
  ScrollTextWindow* main = story();
  main->setLogging(true);
  // The first rule colours its word and plays a sound, the second drops the line as in the ignore
  // test, so the two roads are also compared where a line is altered or does not show.
  automation->rules = {{"lantern", 0, "#FF0000", "lamp.wav"}, {"ignored", 16, "", ""}};
  // Sends one case by one road and returns all it left behind as a list of strings. The records
  // are cleared first, but the story keeps its paragraphs from run to run, so only those from
  // count onwards are read. The before line comes after the clearing and before the count: its log
  // and script text are in the list, its paragraph is not, in the same way for both roads.
  const auto shown = [&](const Case& c, bool throughTheLink) {
    ServerInterface& link = ServerInterface::instance();
    automation->incoming.clear();
    streamHooksRecord->log.clear();
    streamHooksRecord->bells = 0;
    streamHooksRecord->sounds.clear();
    if (*c.before != '\0') link.processLine(c.before, true);
    const std::size_t count = main->view().paragraphCount();
    if (throughTheLink)
      link.processLine(c.line, true);
    else
      serverLine(c.line);
    std::vector<std::string> seen;
    for (std::size_t i = count; i < main->view().paragraphCount(); ++i) {
      const Paragraph* p = main->view().paragraphAt(i);
      // Name, text, markup and style go into one string, so a failed comparison prints which of
      // them differs.
      seen.push_back(p->name() + "|" + std::string(p->text()) + "|" + p->markup() + "|" + p->style());
    }
    seen.push_back("log " + streamHooksRecord->log);
    seen.push_back("bells " + std::to_string(streamHooksRecord->bells));
    for (const std::string& s : streamHooksRecord->sounds) seen.push_back("sound " + s);
    for (const std::string& s : automation->incoming) seen.push_back("script " + s);
    // Sent after the results are gathered. It takes back the bold or the style of the before line,
    // so that the next run starts from the same state.
    if (*c.after != '\0') link.processLine(c.after, true);
    return seen;
  };
  // Both runs are arguments of one comparison, and C++ leaves open which is made first. That does
  // no harm, as each run clears the records and closes what it opened.
  for (const Case& c : cases) EXPECT_EQ(shown(c, true), shown(c, false)) << c.line;
}

TEST_F(StreamDeliveryTest, APromptsMarkupForANamedWindowShowsAsItsElementWould) {
  // The prompt's content reaches the story as markup; what shows, is logged and fed to the scripts
  // is what its element gave, after lines that leave the story's line open, bold or styled.
  struct Case {
    const char* before;
    bool beforeComplete;
    const char* markup;
  };
  const Case cases[] = {
      {"", true, "&gt;"},
      {"", true, ""},
      {"an open line ", false, "&gt;"},
      {"<pushBold/>bold", true, "&gt;"},
      {"<style id='roomName'/>", true, "<b>HP</b> &amp; &gt;"},
      {"", true, "the lantern &gt;"},
      {"", true, "ring\a &gt;"},
      {"", true, "www.example.com &gt;"},
  };
  ScrollTextWindow* main = story();
  main->setLogging(true);
  automation->rules = {{"lantern", 0, "#FF0000", "lamp.wav"}};
  const auto shown = [&](const Case& c, bool asMarkup) {
    ServerInterface& link = ServerInterface::instance();
    // Here the before line is sent ahead of the clearing, unlike in the test above, so the log,
    // the sounds and the script text are those of the prompt alone.
    if (*c.before != '\0') link.processLine(c.before, c.beforeComplete);
    automation->incoming.clear();
    streamHooksRecord->log.clear();
    streamHooksRecord->bells = 0;
    streamHooksRecord->sounds.clear();
    // An open line the prompt continues is shown with it.
    const std::size_t count = main->view().paragraphCount();
    // A prompt that continues an open line adds no paragraph but changes the last one. With four
    // paragraphs and the last one open, reading starts at index 3; with no line open it starts at
    // 4, the first new one. The test for zero keeps the unsigned count from wrapping round.
    const std::size_t from = main->view().openParagraph() != nullptr && count > 0 ? count - 1 : count;
    if (asMarkup)
      streamOutput().appendMarkupToWindow(c.markup, false, "smain", false);
    else
      streamOutput().appendNodeToWindow(paragraphOfMarkup(c.markup), false, "smain", false);
    std::vector<std::string> seen;
    for (std::size_t i = from; i < main->view().paragraphCount(); ++i) {
      const Paragraph* p = main->view().paragraphAt(i);
      // Whether the paragraph is still open and whether it is bare text are compared as well: two
      // paragraphs that look alike could still treat the text that follows differently.
      seen.push_back(p->name() + "|" + std::string(p->text()) + "|" + p->markup() + "|" + p->style() +
                     (p == main->view().openParagraph() ? "|open" : "") + (p->isBareText() ? "|bare" : ""));
    }
    seen.push_back("log " + streamHooksRecord->log);
    seen.push_back("bells " + std::to_string(streamHooksRecord->bells));
    for (const std::string& s : streamHooksRecord->sounds) seen.push_back("sound " + s);
    for (const std::string& s : automation->incoming) seen.push_back("script " + s);
    // Undoes the bold and the style that a before line may have set. The prompt has left its line
    // open, so the next call sends a complete line to end it; otherwise the following case would
    // be joined to this prompt.
    link.processLine("<popBold/><style id=''/>", true);
    link.processLine("the end", true);
    return seen;
  };
  for (const Case& c : cases) {
    const std::vector<std::string> asMarkup = shown(c, true);
    EXPECT_EQ(asMarkup, shown(c, false)) << c.before << c.markup;
  }
  clientFlags().debugOutput = true;
  // No window has this name, so both roads give up with the same debug line. The text appears
  // there inside a p element even on the road that was handed only its markup.
  streamOutput().appendMarkupToWindow("&gt;", false, "snowhere", false);
  streamOutput().appendNodeToWindow(paragraphOfMarkup("&gt;"), false, "snowhere", false);
  EXPECT_EQ(debugText(), "<p>&gt;</p> window not found\n<p>&gt;</p> window not found\n");
}

TEST_F(StreamDeliveryTest, TextForAMissingWindowIsADebugLineExceptForTheDebugWindow) {
  clientFlags().debugOutput = true;
  appendTextToWindow("lost", "snowhere", true);
  // No debug line is written about this text, while the one above it is reported by the name of
  // its window.
  appendTextToWindow("quiet", "sdebug", true);
  EXPECT_EQ(debugText(), "Window [snowhere] not found.\n");
}

TEST_F(StreamDeliveryTest, TextArrivingWhileAWindowRendersWaitsForTheNextPump) {
  ScrollTextWindow* main = story();
  // Set by hand to stand in for a window in the middle of rendering. Text that arrives meanwhile
  // is put aside and does not touch the window's lines.
  StreamRegistry::instance().rendering = true;
  appendTextToWindow("later", "smain", true);
  EXPECT_TRUE(lineTexts(main).empty());
  StreamRegistry::instance().rendering = false;
  // Neither the end of the rendering nor this direct text brings out what was put aside; only the
  // flush does. That is why "first" comes to stand before "later", although it was sent after it.
  appendTextToWindow("first", "smain", true);
  flushDeferredText();
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"first", "later"}));
}

TEST_F(StreamDeliveryTest, AScriptCaptureTakesTheMainWindowsTextUntilEdt) {
  ScrollTextWindow* main = story();
  const std::string path = testing::TempDir() + "/capture.txt";
  ASSERT_TRUE(StreamRegistry::instance().startScriptCapture(path));
  // While the capture runs, the story's text goes to the file and not to the window. A finished
  // line gets a line feed and an open piece none, so the file ends in "wait". The "Edt:" line ends
  // the capture: it is shown in the story, after the notice, and not written to the file.
  appendTextToWindow("put north", "smain", true);
  appendTextToWindow("wait", "smain", false);
  EXPECT_TRUE(lineTexts(main).empty());
  appendTextToWindow("Edt:", "smain", true);
  EXPECT_FALSE(StreamRegistry::instance().capturing());
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), "put north\nwait");
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"*** Script capture complete", "Edt:"}));
  EXPECT_EQ(streamHooksRecord->opened, std::vector<std::string>{path});

  // A new capture can be started on the same path once the first has ended. Aborting it puts a
  // notice of its own in the story, without waiting for "Edt:".
  ASSERT_TRUE(StreamRegistry::instance().startScriptCapture(path));
  abortScriptCapture();
  EXPECT_EQ(lineTexts(main).back(), "*** Script capture aborted.");
  std::remove(path.c_str());
}

// A game that speaks markup sends the script as lines of the story like any other: they go to the
// file, their text without the markup, until "Edt:".
TEST_F(StreamDeliveryTest, AScriptCaptureTakesTheServersMarkupLinesToo) {
  ScrollTextWindow* main = story();
  const std::string path = testing::TempDir() + "/capture-markup.txt";
  ASSERT_TRUE(StreamRegistry::instance().startScriptCapture(path));
  serverLine("put net in boat");
  // The tag is dropped and the entity becomes a plain ampersand, so the file gets the text a
  // player would read.
  serverLine("<d>row</d> out &amp; back");
  EXPECT_TRUE(lineTexts(main).empty());
  serverLine("Edt:");
  EXPECT_FALSE(StreamRegistry::instance().capturing());
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), "put net in boat\nrow out & back\n");
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"*** Script capture complete", "Edt:"}));
  // Once it has ended, the lines are the story's again.
  serverLine("The tide turns.");
  EXPECT_EQ(lineTexts(main).back(), "The tide turns.");
  std::remove(path.c_str());
}

TEST_F(StreamDeliveryTest, TheOlderOfTwoWindowsWithOneKeyLeavesTheNewerRegistered) {
  auto older = std::make_unique<ScrollTextWindow>(0, "dbox", "Box", "", 100, 100, "");
  // Both windows use the same key and the later registration wins. When the older one goes, it may
  // take the key out only if the key still leads to itself; otherwise the newer window would live
  // on but could no longer be found.
  auto newer = std::make_unique<ScrollTextWindow>(0, "dbox", "Box", "", 100, 100, "");
  EXPECT_EQ(findStreamWindow("dbox"), newer.get());
  older.reset();
  EXPECT_EQ(findStreamWindow("dbox"), newer.get());
  newer.reset();
  EXPECT_EQ(findStreamWindow("dbox"), nullptr);
}

TEST_F(StreamDeliveryTest, ADestroyedWindowLeavesTheOutputStackWhereverItWasPushed) {
  ScrollTextWindow* main = story();
  serverLine("<streamWindow id='a' title='A'/><streamWindow id='b' title='B'/>");
  ScrollTextWindow* b = findStreamWindow("sb");
  // Window b is in use twice, as the current output and again further down below a. Both uses have
  // to go when it is destroyed, or a later pop would lead back to a window that no longer exists.
  serverLine("<pushStream id='b'/>one<pushStream id='a'/>two<pushStream id='b'/>three");
  EXPECT_EQ(StreamRegistry::instance().outputStack().size(), 3u);
  EXPECT_EQ(lineTexts(b), (std::vector<std::string>{"one", "three"}));
  StreamRegistry::instance().destroy(b);
  auto& stack = StreamRegistry::instance().outputStack();
  ASSERT_EQ(stack.size(), 2u);
  EXPECT_EQ(stack[0], main);
  EXPECT_EQ(stack[1]->key(), "sa");
  // With b gone, the output falls to the window pushed before it, so text that arrives before the
  // next pop still has somewhere to go.
  EXPECT_EQ(StreamRegistry::instance().currentOutput()->key(), "sa");
  serverLine("<popStream/><popStream/>four");
  EXPECT_EQ(StreamRegistry::instance().currentOutput(), main);
  EXPECT_EQ(lineTexts(main), std::vector<std::string>{"four"});
}

TEST_F(StreamDeliveryTest, AHiddenWindowForwardsACopyInItsStyleAndScriptsSeeTheLineOnce) {
  ScrollTextWindow* main = story();
  ScrollTextWindow* thoughts = serverWindow("id='thoughts' title='Thoughts' styleIfClosed='thought' resident='true'");
  ASSERT_FALSE(thoughts->shownSetting()) << "made during the server's setup";
  ASSERT_EQ(findStreamWindow("sthoughts"), thoughts) << "hidden, not gone: it is resident";
  // Drops what making the window has fed to the scripts, so that the check below sees this one
  // line only.
  automation->incoming.clear();
  // The tag gave no ifClosed window, and the copy goes to the story. The styleIfClosed style is
  // put on that copy alone, while the hidden window keeps the line in its own style. Two windows
  // store the line, but the scripts are fed once.
  serverLine("<pushStream id='thoughts'/>You think.<popStream/>");
  EXPECT_EQ(lineTexts(thoughts), std::vector<std::string>{"You think."});
  EXPECT_EQ(lineTexts(main), std::vector<std::string>{"You think."});
  EXPECT_EQ(main->view().paragraphAt(0)->style(), "thought");
  EXPECT_EQ(thoughts->view().paragraphAt(0)->style(), "");
  EXPECT_EQ(automation->incoming, std::vector<std::string>{"You think."});

  // Shown again, it keeps its text to itself.
  thoughts->setVisible(true);
  // The story still has the one line from before: a visible window does not forward.
  serverLine("<pushStream id='thoughts'/>Again.<popStream/>");
  EXPECT_EQ(lineTexts(main).size(), 1u);
}

TEST_F(StreamDeliveryTest, HiddenWindowsForwardingInARingStoreEachLineOnceEach) {
  ScrollTextWindow* main = story();
  struct Ring {
    std::vector<std::string> ifClosed;  // of the windows r0, r1, ... in turn
  };
  // In turn: a window that forwards to itself, two that forward to each other, a ring of three,
  // and r0 leading into a ring of r1 and r2 that never comes back to r0. The last shows that it is
  // not enough to watch for the window where the line began.
  const Ring rings[] = {{{"r0"}}, {{"r1", "r0"}}, {{"r1", "r2", "r0"}}, {{"r1", "r2", "r1"}}};
  int round = 0;
  for (const Ring& ring : rings) {
    std::vector<ScrollTextWindow*> windows;
    for (std::size_t i = 0; i < ring.ifClosed.size(); ++i) {
      const std::string id = "r" + std::to_string(i);
      windows.push_back(serverWindow("id='" + id + "' title='R' ifClosed='" + ring.ifClosed[i] + "' resident='true'"));
      // The ids repeat from ring to ring and a resident window outlives being hidden, so the text
      // of the round before has to go first.
      windows.back()->clear();
      windows.back()->setVisible(false);
    }
    const std::string text = "round " + std::to_string(++round);
    serverLine("<pushStream id='r0'/>" + text + "<popStream/>");
    for (std::size_t i = 0; i < windows.size(); ++i)
      EXPECT_EQ(lineTexts(windows[i]), std::vector<std::string>{text}) << text << ", window r" << i;
    EXPECT_TRUE(lineTexts(main).empty());
    // Both belong to the registry and not to a single call. They must be back at rest once the
    // line is delivered, or the next line would start with what this one left behind.
    EXPECT_EQ(StreamRegistry::instance().forwardDepth, 0);
    EXPECT_TRUE(StreamRegistry::instance().forwardedBy.empty());
  }
}

TEST_F(StreamDeliveryTest, AChainOfHiddenWindowsEndsAtTheTenthDelivery) {
  story();
  std::vector<ScrollTextWindow*> chain;
  for (int i = 0; i < 12; ++i) {
    // Each window names one that is made only after it, so the name has to be looked up when a
    // line is forwarded and not when the window is made. The last one, c11, names c12, which this
    // test does not make.
    chain.push_back(serverWindow("id='c" + std::to_string(i) + "' title='C' ifClosed='c" + std::to_string(i + 1) +
                                 "' resident='true'"));
    chain.back()->setVisible(false);
  }
  serverLine("<pushStream id='c0'/>along<popStream/>");
  // Nine windows, c0 to c8, store the line. The tenth delivery, which would be to c9, is where the
  // chain stops, so c9 to c11 stay empty although none of them was visited before.
  for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(lineTexts(chain[i]).size(), i < 9 ? 1u : 0u) << i;
  EXPECT_EQ(StreamRegistry::instance().forwardDepth, 0);
}

TEST_F(StreamDeliveryTest, HidingAServerWindowDeletesItOnceTheCallHasReturnedAndResidentOnesSayClosed) {
  story();
  ServerInterface::instance().setLineWriter(&lines);
  ScrollTextWindow* room = serverWindow("id='room' title='Room'");
  // Makes the window the active one, so that hiding it also has to hand that place back to the
  // story.
  room->onActivate();
  // The window is not resident, so hiding it deletes it. Its key leaves the registry at once, but
  // the object lasts until the clock moves on, since this call is still running inside it. After
  // that the pointer serves only as a value to ask the registry about.
  room->setVisible(false);
  EXPECT_EQ(findStreamWindow("sroom"), nullptr) << "it left the registry at once";
  EXPECT_EQ(activeTextWindow(), findStreamWindow("smain"));
  services.clock->advance(1);
  EXPECT_FALSE(StreamRegistry::instance().owns(room));

  ScrollTextWindow* stay = serverWindow("id='stay' title='Stay' resident='true'");
  // Reading the sent lines also empties them, so the check below sees only what hiding and showing
  // the window sends.
  sentLines();
  stay->setVisible(false);
  stay->setVisible(true);
  EXPECT_EQ(sentLines(), (std::vector<std::string>{"<c>_swclose sstay", "<c>_swopen sstay"}));
}

TEST_F(StreamDeliveryTest, TheActiveTextWindowIsTheLastActivatedWhileItShowsElseTheStory) {
  ScrollTextWindow* main = story();
  // Otherwise the resident window would start hidden and could not become the active one.
  ContentWindow::markSetupDone();
  ScrollTextWindow* chat = serverWindow("id='chat' title='Chat' resident='true'");
  EXPECT_EQ(activeTextWindow(), main);
  chat->onActivate();
  EXPECT_EQ(activeTextWindow(), chat);
  // Having been activated last is not enough: as soon as the window is hidden, the story takes its
  // place.
  chat->setVisible(false);
  EXPECT_EQ(activeTextWindow(), main);
}

TEST_F(StreamDeliveryTest, TakingTheOpenLineBackDropsASelectionOnIt) {
  ScrollTextWindow* main = story();
  appendTextToWindow("a prompt", "smain", false);
  TextSelection& selection = TextSelection::instance();
  // Selects the first five characters of the open line. A selection names its ends by line
  // sequence and offset, so it depends on that very line staying in the view.
  selection.select(main->view(), {main->view().firstLineSequence(), 0}, {main->view().firstLineSequence(), 5});
  selection.setDrag(&main->view(), 0);
  ASSERT_TRUE(selection.active());
  // Continuing the open line takes its old rendering back and lays out the joined text anew. The
  // selection and the drag refer to the line that was taken away, so both have to go.
  appendTextToWindow(" goes on", "smain", true);
  EXPECT_FALSE(selection.active());
  EXPECT_EQ(selection.dragView(), nullptr);
  EXPECT_EQ(lineTexts(main), std::vector<std::string>{"a prompt goes on"});
}

TEST_F(StreamDeliveryTest, ClearingAWindowDropsItsSelectionReferencesAndLines) {
  serverLine("<container id='inv' title='Inventory'/>");
  // Containers are registered with "c" before the id, stream windows with "s".
  ScrollTextWindow* inv = findStreamWindow("cinv");
  // The compDef makes a component that can be found by its id, and the window keeps count of the
  // references in its text. Clearing has to release these along with the lines, or the component
  // would still be found after its text is gone.
  serverLine("<inv id='inv'>a <compDef id='weight'>light</compDef> pack</inv>");
  ASSERT_EQ(lineTexts(inv), std::vector<std::string>{"a light pack"});
  ASSERT_NE(Component::find("weight"), nullptr);
  TextSelection::instance().select(inv->view(), {inv->view().firstLineSequence(), 0},
                                   {inv->view().firstLineSequence(), 3});
  serverLine("<clearContainer id='inv'/>");
  EXPECT_TRUE(lineTexts(inv).empty());
  EXPECT_EQ(Component::find("weight"), nullptr);
  EXPECT_EQ(inv->referenceCount(), 0u);
  EXPECT_FALSE(TextSelection::instance().active());
}

TEST_F(StreamDeliveryTest, DeletingAWindowDropsTheSelectionAndTheDragInIt) {
  story();
  serverLine("<container id='bag' title='Bag'/>");
  ScrollTextWindow* bag = findStreamWindow("cbag");
  serverLine("<inv id='bag'>a rope</inv>");
  ASSERT_EQ(lineTexts(bag), std::vector<std::string>{"a rope"});
  // There is one selection for all windows and it outlives them, holding pointers to the views it
  // works in. Deleting a window must therefore clear both the selected view and the dragged one,
  // as either would point to a destroyed view.
  TextSelection& selection = TextSelection::instance();
  selection.select(bag->view(), {bag->view().firstLineSequence(), 0}, {bag->view().firstLineSequence(), 3});
  selection.setDrag(&bag->view(), 0);
  serverLine("<deleteContainer id='bag'/>");
  // The bag pointer must not be used from here on, so the remaining checks ask the selection only.
  ASSERT_EQ(findStreamWindow("cbag"), nullptr);
  EXPECT_FALSE(selection.active());
  EXPECT_EQ(selection.view(), nullptr);
  EXPECT_EQ(selection.dragView(), nullptr);
}

}  // namespace
}  // namespace kestrane::test
