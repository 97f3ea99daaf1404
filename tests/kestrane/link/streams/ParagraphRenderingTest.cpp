// Server paragraphs rendered into windows: wrapping, bold, styles and presets, web addresses,
// time stamps, the output format, filters, sounds, the log and the scroll-back.
#include <gtest/gtest.h>

#include "kestrane/core/settings/SettingUser.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {
namespace {

constexpr ColorRef kBoldColor = rgb(255, 0, 0);
// The same colour as bgcolor 000050 in the fixture's roomName preset, hex 50 being 80, so a test
// can pick out the fills made by that preset.
constexpr ColorRef kRoomBackground = rgb(0, 0, 80);

class ParagraphRenderingTest : public StreamsFixture {
 protected:
  ParagraphRenderingTest() {
    TeskDomNode* bold = entry("presets", "bold");
    bold->setAttribute("color", "FF0000");
    bold->setAttribute("bgcolor", "");
    TeskDomNode* room = entry("presets", "roomName");
    room->setAttribute("color", "");
    room->setAttribute("bgcolor", "000050");
  }
  // A window whose text is ten characters wide (past the margin that keeps it clear of its frame's
  // sizing border).
  ScrollTextWindow* narrow() {
    ScrollTextWindow* main = story();
    // What the window spends beside its layout width. Added to 80 together with the left margin,
    // it leaves 80 pixels of text, which is ten characters of 8. The height of 5 * 16 has room for
    // the five lines of the wrapping test.
    const int bar = main->width() - main->view().layoutWidth();
    main->resizeTo(80 + bar + main->view().leftMargin(), 5 * 16);
    return main;
  }
  std::string markupOf(ScrollTextWindow* w, std::size_t index) { return w->view().paragraphAt(index)->markup(); }
  // Writes the attribute and then applies the options, so that the change is in force before the
  // next server line arrives.
  void setOption(const std::string& id, const std::string& attribute, const std::string& value) {
    entry("options", id)->setAttribute(attribute, value);
    Settings::instance()->apply(kSettingsOptions);
  }
};

TEST_F(ParagraphRenderingTest, ServerLinesWrapAtTheWindowsWidthAndPaintLineByLine) {
  ScrollTextWindow* main = narrow();
  serverLine("The quick brown fox jumped.");
  serverLine("Supercalifragilistic");
  // A word of twenty letters without a blank to break at: it is split after ten, into "Supercalif"
  // and "ragilistic". In the line before, "The quick brown" would need 15 characters, so it breaks
  // at the blank, which neither line keeps.
  EXPECT_EQ(lineTexts(main),
            (std::vector<std::string>{"The quick", "brown fox", "jumped.", "Supercalif", "ragilistic"}));
  RecordingCanvas& painted = paint(main);
  EXPECT_EQ(painted.textAt(0), "The quick");
  EXPECT_EQ(painted.textAt(16), "brown fox");
  // Lines are 16 pixels high, so the fifth one, index 4, is painted at 4 * 16 = 64.
  EXPECT_EQ(painted.textAt(64), "ragilistic");
  EXPECT_EQ(painted.texts.front().color, main->foregroundColor());
}

TEST_F(ParagraphRenderingTest, BoldPushedInOneParagraphHoldsUntilItIsPoppedInALaterOne) {
  ScrollTextWindow* main = story();
  // Bold is state that lives on between server lines. Each paragraph's markup still closes its own
  // b tag, so every stored paragraph can be rendered by itself although one push spans two of
  // them.
  serverLine("<pushBold/>A troll");
  serverLine("snarls.<popBold/> You flee.");
  serverLine("Calm.");
  EXPECT_EQ(markupOf(main, 0), "<b>A troll</b>");
  EXPECT_EQ(markupOf(main, 1), "<b>snarls.</b> You flee.");
  EXPECT_EQ(markupOf(main, 2), "Calm.");
  RecordingCanvas& painted = paint(main);
  EXPECT_EQ(painted.runWith("snarls.")->color, kBoldColor);
  EXPECT_EQ(painted.runWith(" You flee.")->color, main->foregroundColor());

  // A pop without a push is reported to the server and the text is shown all the same. This line
  // becomes paragraph 3 and "Left open" paragraph 4, which is why the last check reads index 5.
  serverLine("<popBold/>Too many.");
  EXPECT_EQ(sentLines(), std::vector<std::string>{"<c>_error mismatched popBold"});
  serverLine("<pushBold/>Left open");
  // The prompt check reports the open bold and also ends it: the paragraph after it has no b tag,
  // though no popBold was sent.
  checkPromptState();
  EXPECT_EQ(sentLines(), std::vector<std::string>{"<c>_error bold in affect at prompt"});
  serverLine("Plain again.");
  EXPECT_EQ(markupOf(main, 5), "Plain again.");
}

TEST_F(ParagraphRenderingTest, AStyleTagGivesFollowingParagraphsItsPresetAndAWholeLineBackground) {
  ScrollTextWindow* main = story();
  serverLine("<style id='roomName'/>[Riverside Market]");
  serverLine("<style id=''/>Stalls line the street.");
  EXPECT_EQ(main->view().paragraphAt(0)->style(), "roomName");
  EXPECT_EQ(main->view().paragraphAt(1)->style(), "");
  RecordingCanvas& painted = paint(main);
  bool filledLine = false;
  for (const auto& fill : painted.fills) {
    // Only a fill from the left edge to the full layout width counts. One that ended with the text
    // would not show that the background belongs to the whole line.
    if (fill.color == kRoomBackground && fill.rect.top == 0 && fill.rect.left == 0 &&
        fill.rect.right == main->view().layoutWidth())
      filledLine = true;
  }
  EXPECT_TRUE(filledLine) << "the preset's background fills the whole line";
}

TEST_F(ParagraphRenderingTest, WebAddressesBecomeLinksWithoutTheirClosingPunctuation) {
  struct Case {
    const char* line;
    const char* markup;
  };
  const Case cases[] = {
      {"See www.example.com.", "See <a href=\"www.example.com\">www.example.com</a>."},
      {"Go to \"http://a.b/c\"", "Go to &quot;<a href=\"http://a.b/c\">http://a.b/c</a>&quot;"},
      {"Just WWW. nothing", "Just WWW. nothing"},
      {"a https://x.y and www.z.q b",
       "a <a href=\"https://x.y\">https://x.y</a> and <a href=\"www.z.q\">www.z.q</a> b"},
      {"Q&amp;A at HTTP://q.a/?x=1&amp;y=2 now",
       "Q&amp;A at <a href=\"HTTP://q.a/?x=1&amp;y=2\">HTTP://q.a/?x=1&amp;y=2</a> now"},
  };
  ScrollTextWindow* main = story();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    serverLine(cases[i].line);
    EXPECT_EQ(markupOf(main, i), cases[i].markup) << cases[i].line;
  }
  entry("options", "scanForUrls")->setAttribute("checked", "0");
  Settings::instance()->apply(kSettingsOptions);
  serverLine("www.plain.com");
  // Each case added one paragraph, so the number of cases is the index of this one. With the
  // option off the address stays plain text.
  EXPECT_EQ(markupOf(main, std::size(cases)), "www.plain.com");
}

TEST_F(ParagraphRenderingTest, TimeStampsEndEveryParagraphOfAWindowThatShowsThem) {
  story();
  serverLine("<streamWindow id='log' title='Log' timestamp='on'/>");
  ScrollTextWindow* log = findStreamWindow("slog");
  ASSERT_TRUE(log->showTimeStamps());
  serverLine("<pushStream id='log'/>stamped<popStream/>");
  // The clock counts milliseconds and the stamp is made from seconds, hence the division. The
  // blank before the bracket is part of the stamp, not of the paragraph's text.
  const std::string stamp = " [" + timeStampText(services.clock->epochMillis() / 1000) + "]";
  EXPECT_EQ(lineTexts(log), std::vector<std::string>{"stamped" + stamp});

  // Two separate properties are told apart: 'off' leaves the stamps available but not shown, while
  // 'n/a' makes them unavailable.
  serverLine(
      "<streamWindow id='quiet' title='Quiet' timestamp='off'/><streamWindow id='none' title='None' timestamp='n/a'/>");
  EXPECT_TRUE(findStreamWindow("squiet")->timeStampsAvailable());
  EXPECT_FALSE(findStreamWindow("squiet")->showTimeStamps());
  EXPECT_FALSE(findStreamWindow("snone")->timeStampsAvailable());
}

TEST_F(ParagraphRenderingTest, TheOutputFormatSetsTheColumnFontAndSurvivesTrimming) {
  ScrollTextWindow* main = story();
  // A line with nothing but the output tag adds no line to the window, yet its format holds for
  // the lines after it until the empty output tag. Four server lines therefore give two layout
  // lines, the first in the column font.
  serverLine("<output class='mono'/>");
  serverLine("| a | b |");
  serverLine("<output/>");
  serverLine("prose");
  std::vector<bool> column;
  for (const LayoutLine& l : main->view().lines()) column.push_back(l.columnFont);
  EXPECT_EQ(column, (std::vector<bool>{true, false}));
  RecordingCanvas& painted = paint(main);
  EXPECT_EQ(painted.fonts.front(), "Courier New");
}

TEST_F(ParagraphRenderingTest, IgnoresDropALineFromTheStoryButScriptsStillSeeIt) {
  ScrollTextWindow* main = story();
  serverLine("<container id='bag' title='Bag'/>");
  ScrollTextWindow* bag = findStreamWindow("cbag");
  // The same rule stays set for the whole test. It drops the line from the story, while a
  // container shows a line with the same word.
  automation->rules = {{"spam", 16, "", ""}};
  automation->incoming.clear();
  serverLine("buy spam now");
  EXPECT_TRUE(lineTexts(main).empty());
  EXPECT_EQ(automation->incoming, std::vector<std::string>{"buy spam now"});
  serverLine("<inv id='bag'>spam tin</inv>");
  EXPECT_EQ(lineTexts(bag), std::vector<std::string>{"spam tin"}) << "containers process no ignores";
  // A line shown in part, which the ignores drop once it goes on, is left empty and open for what
  // follows; the scripts see it whole.
  serverLine("a tin of ", false);
  serverLine("spam", false);
  EXPECT_EQ(lineTexts(main), std::vector<std::string>{""});
  EXPECT_EQ(automation->incoming.back(), "a tin of spam");
  serverLine("and ham");
  EXPECT_EQ(lineTexts(main), std::vector<std::string>{"and ham"});
  main->clear();

  // The rule itself is left in place: switching off the ignores section is enough to let the line
  // through.
  Settings::instance()->findSection("ignores")->setAttribute("disable", "y");
  serverLine("spam again");
  EXPECT_EQ(lineTexts(main), std::vector<std::string>{"spam again"});
}

TEST_F(ParagraphRenderingTest, TheNamesFilterShowsOnlyLinesNamingSomeoneAlsoWhenForwarded) {
  ScrollTextWindow* main = story();
  // Has to come before the window is made. A resident window made during the setup starts hidden,
  // and the first two lines would then be forwarded instead of staying in it.
  ContentWindow::markSetupDone();
  serverLine("<streamWindow id='chat' title='Chat' resident='true'/>");
  ScrollTextWindow* chat = findStreamWindow("schat");
  chat->setNamesFilter(true);
  automation->rules = {{"Ilvara", 8, "", ""}};
  serverLine("<pushStream id='chat'/>Ilvara says hi.<popStream/>");
  serverLine("<pushStream id='chat'/>Someone says hi.<popStream/>");
  EXPECT_EQ(lineTexts(chat), std::vector<std::string>{"Ilvara says hi."});
  // Hidden, the window forwards its lines to the story. The story has no names filter set here, so
  // the missing "Someone waves." shows that the filter of the hidden window decides about the
  // forwarded copy.
  chat->setVisible(false);
  serverLine("<pushStream id='chat'/>Ilvara waves.<popStream/>");
  serverLine("<pushStream id='chat'/>Someone waves.<popStream/>");
  EXPECT_EQ(lineTexts(main), std::vector<std::string>{"Ilvara waves."});
}

TEST_F(ParagraphRenderingTest, BellsRingOncePerBellHighlightsPlayTheirSoundsAndTheLogGetsTheText) {
  ScrollTextWindow* main = story();
  main->setLogging(true);
  automation->rules = {{"gong", 0, "00FF00", "gong.wav"}};
  // Two bell characters ring twice and are gone from the text, the markup and the log. Only the
  // matched word is wrapped in the highlight's span, and the log ends the line with a carriage
  // return and a line feed.
  serverLine("Ding\a dong\a gong");
  EXPECT_EQ(streamHooksRecord->bells, 2);
  EXPECT_EQ(lineTexts(main), std::vector<std::string>{"Ding dong gong"});
  EXPECT_EQ(markupOf(main, 0), "Ding dong <span color='00FF00'>gong</span>");
  EXPECT_EQ(streamHooksRecord->sounds, std::vector<std::string>{"gong.wav"});
  EXPECT_EQ(streamHooksRecord->log, "Ding dong gong\r\n");
  EXPECT_EQ(automation->incoming.back(), "Ding dong gong\r\n") << "a logging window feeds what it logged";

  // Both menu commands are toggles and both settings were on, so this turns sounds and highlights
  // off. The rule still matches, but the count of sounds stays at 1 and the markup has no span.
  main->onMenuCommand(kMenuPlaySounds);
  main->onMenuCommand(kMenuShowHighlights);
  serverLine("gong again");
  EXPECT_EQ(streamHooksRecord->sounds.size(), 1u);
  EXPECT_EQ(markupOf(main, 1), "gong again");
  main->setLogging(false);
  EXPECT_EQ(streamHooksRecord->logCloses, 1);
}

TEST_F(ParagraphRenderingTest, TheScrollBackKeepsTheGlobalLimitOfLinesAndAtLeastOne) {
  ScrollTextWindow* main = story();
  setOption("scrollBackSize", "value", "5");
  for (int i = 0; i < 12; ++i) serverLine("line " + std::to_string(i));
  EXPECT_EQ(paragraphs(main), (std::vector<std::string>{"line 7", "line 8", "line 9", "line 10", "line 11"}));
  // Zero, a negative number and text that is no number all become 1, so a window is never left
  // without its last line.
  for (const char* value : {"0", "-3", "many"}) {
    setOption("scrollBackSize", "value", value);
    EXPECT_EQ(globalScrollBackSize(), 1) << value;
  }
  serverLine("last");
  EXPECT_EQ(paragraphs(main), std::vector<std::string>{"last"});
  // The window's own limit takes precedence over the global one, which is still 1: three of the
  // five lines stay.
  main->setScrollBackLimit(3);
  for (int i = 0; i < 5; ++i) serverLine("own " + std::to_string(i));
  EXPECT_EQ(main->view().lineCount(), 3u);
}

TEST_F(ParagraphRenderingTest, AWindowScrolledBackKeepsItsViewAndTrimsOnlyPastTwiceTheLimit) {
  ScrollTextWindow* main = story();
  setOption("scrollBackSize", "value", "30");
  for (int i = 0; i < 40; ++i) serverLine("line " + std::to_string(i));
  ASSERT_EQ(main->view().lineCount(), 30u);
  // Away from the end the window puts off trimming, so the lines being read stay in place: 30 + 20
  // = 50 is within twice the limit, 60. The flood makes it 50 + 12 = 62, which is past it, so the
  // view is sent to the end and the window is cut back to 30.
  main->scrollTo(0);
  for (int i = 0; i < 20; ++i) serverLine("more " + std::to_string(i));
  EXPECT_EQ(main->view().lineCount(), 50u);
  EXPECT_EQ(main->view().viewPosition(), 0);
  EXPECT_TRUE(main->view().scrolledBack());
  for (int i = 0; i < 12; ++i) serverLine("flood " + std::to_string(i));
  EXPECT_EQ(main->view().lineCount(), 30u) << "past twice the limit the view goes to the end";
  EXPECT_TRUE(main->view().viewAtEnd());
}

}  // namespace
}  // namespace kestrane::test
