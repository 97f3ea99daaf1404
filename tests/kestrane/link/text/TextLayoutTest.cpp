// Laying paragraphs out: word wrap, time stamps, the scroll-back, finding lines, the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/text/TextMeasurer.h"
#include "support/kestrane/link/text/RecordingCanvas.h"
#include "tests/kestrane/link/text/TextViewFixture.h"

namespace kestrane::test {
namespace {

class TextLayoutTest : public TextViewFixture {};

TEST_F(TextLayoutTest, WrapsAtTheLastBlankThatFitsAndCutsAWordLongerThanTheLine) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short", {"short"}},
      {"exactly 10", {"exactly 10"}},
      {"one two three four", {"one two", "three four"}},
      // Blanks at a break are not carried to the next line.
      {"aaaa      bbbb", {"aaaa     ", "bbbb"}},
      {"abcdefghijklmnopqrstuvwxyz", {"abcdefghij", "klmnopqrst", "uvwxyz"}},
      // A blank right where the line is full ends it there.
      {"abcdefghij klm", {"abcdefghij", "klm"}},
      {"  indented", {"  indented"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    view.clear();
    addText(c.text);
    EXPECT_EQ(lineTexts(), c.lines) << c.text;
  }
}

TEST_F(TextLayoutTest, LinesStackDownTheDocumentAndAreFoundByTheirY) {
  addText("first");
  addText("second line here");
  addText("third");
  ASSERT_EQ(view.lineCount(), 4u);
  EXPECT_EQ(view.documentHeight(), 4 * kLine);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(view.topOf(view.line(i)), static_cast<std::int64_t>(i) * kLine);
    EXPECT_EQ(view.findLineAt(static_cast<std::int64_t>(i) * kLine), i);
    EXPECT_EQ(view.findLineAt(static_cast<std::int64_t>(i) * kLine + kLine - 1), i);
  }
  EXPECT_EQ(view.findLineAt(-5), 0u);
  EXPECT_EQ(view.findLineAt(1000), 3u);
}

TEST_F(TextLayoutTest, ShowingTheNewestLineTheViewShowsWholeLinesOnly) {
  // Five and a half lines of view: at the end, the line the top edge cuts in half stays blank.
  view.setViewHeight(5 * kLine + kLine / 2);
  for (int i = 0; i < 10; ++i) addText("line " + std::to_string(i));
  view.scrollTo(view.endPosition());
  ASSERT_TRUE(view.viewAtEnd());
  RecordingCanvas canvas;
  view.paint(canvas, {0, 0, 80, view.viewHeight()}, LinePaintStyle{});
  EXPECT_EQ(canvas.runWith("line 4"), nullptr);
  ASSERT_NE(canvas.runWith("line 5"), nullptr);
  EXPECT_EQ(canvas.runWith("line 5")->y, kLine / 2);
  EXPECT_NE(canvas.runWith("line 9"), nullptr);

  // Scrolled back, the view shows what the scroll position cuts.
  view.scrollTo(view.endPosition() - kLine);
  canvas.clear();
  view.paint(canvas, {0, 0, 80, view.viewHeight()}, LinePaintStyle{});
  EXPECT_NE(canvas.runWith("line 3"), nullptr);
}

TEST_F(TextLayoutTest, ALineTooNarrowForOneCharacterEndsTheParagraphsLayout) {
  view.setLayoutWidth(5);
  addText("abc");
  EXPECT_EQ(view.lineCount(), 0u);
  view.setLayoutWidth(0);
  addText("abc");
  EXPECT_EQ(view.lineCount(), 0u);
}

TEST_F(TextLayoutTest, ComponentOnlyParagraphsTakeNoLineAndOutputSwitchesTheColumnFont) {
  add("<p><compDef id='x'></compDef></p>");
  EXPECT_EQ(view.lineCount(), 0u);
  add("<p></p>");
  EXPECT_EQ(view.lineCount(), 1u) << "an empty line still takes its place";

  view.setFonts(platform::LogicalFont{.height = -12, .faceName = "Verdana"},
                platform::LogicalFont{.height = -13, .faceName = "Courier New"});
  add("<output class='mono'/>");
  addText("table");
  add("<output/>");
  addText("prose");
  EXPECT_TRUE(view.line(1).columnFont);
  EXPECT_FALSE(view.line(2).columnFont);
}

TEST_F(TextLayoutTest, TimeStampsEndEachParagraphAndReturnWithARelayout) {
  Paragraph& p = addText("hello");
  p.setTime(1700000000);  // 22:13 UTC
  view.setShowTimeStamps(true);
  view.relayoutAll(true);
  const std::string stamp = "[" + timeStampText(1700000000) + "]";
  ASSERT_EQ(stamp.size(), 10u);
  EXPECT_EQ(lineTexts(), (std::vector<std::string>{"hello", stamp})) << "wrapped like any text";
  view.setShowTimeStamps(false);
  view.relayoutAll(true);
  EXPECT_EQ(lineTexts(), std::vector<std::string>{"hello"});
}

TEST(TimeStampText, IsTheHourWithoutLeadingZeroMinutesAndHalfOfTheDay) {
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(timeStampText(1700000000), "10:13 PM");
  EXPECT_EQ(timeStampText(1700000000 - 22 * 3600 + 5 * 60), "12:18 AM");
  EXPECT_EQ(timeStampText(1700000000 - 13 * 3600), "9:13 AM");
}

TEST_F(TextLayoutTest, TrimmingDropsTheOldestParagraphsButNeverTheLastAndKeepsTheViewStill) {
  for (int i = 0; i < 8; ++i) addText("line " + std::to_string(i));
  view.setViewPosition(view.endPosition());
  const int before = view.viewPosition();
  const std::int64_t lastTop = view.topOf(view.line(7));
  EXPECT_EQ(view.trimScrollBack(5), 3 * kLine);
  EXPECT_EQ(view.lineCount(), 5u);
  EXPECT_EQ(host.going, (std::vector<std::string>{"line 0", "line 1", "line 2"}));
  EXPECT_EQ(view.viewPosition(), before - 3 * kLine);
  EXPECT_EQ(view.topOf(view.line(4)) - view.offset() - view.viewPosition(),
            lastTop - view.viewPosition() - view.offset())
      << "on the screen nothing moved";
  EXPECT_EQ(view.paragraphAt(0)->text(), "line 3");

  // The last paragraph stays even when it alone holds more lines than the limit.
  view.clear();
  addText("a long paragraph of several lines");
  EXPECT_EQ(view.trimScrollBack(1), 0);
  EXPECT_EQ(view.lineCount(), 4u);
}

// What a paint finds in a paragraph (its links) is kept with it and goes with it, and the
// paragraphs that stay keep their markup and background.
TEST_F(TextLayoutTest, WhatAPaintFoundGoesWithItsTrimmedParagraph) {
  const std::string kept = "<a noun=\"lamp\">lamp</a> &amp; <b>oil</b>";
  for (int i = 0; i < 4; ++i) add("<p bgcolor=\"#102030\"><a noun=\"n" + std::to_string(i) + "\">n</a> x</p>");
  Paragraph& stays = add("<p bgcolor=\"#405060\">" + kept + "</p>");
  RecordingCanvas canvas;
  view.scrollTo(0);
  view.paint(canvas, {0, 0, 80, view.viewHeight()}, LinePaintStyle{});
  view.scrollTo(view.endPosition());
  view.paint(canvas, {0, 0, 80, view.viewHeight()}, LinePaintStyle{});
  std::vector<std::weak_ptr<LinkData>> found;
  for (std::size_t i = 0; i < view.paragraphCount(); ++i) {
    ASSERT_EQ(view.paragraphAt(i)->links().size(), 1u) << i;
    found.push_back(view.paragraphAt(i)->links()[0]);
  }
  const ColorRef background = stays.background();
  EXPECT_NE(background, view.paragraphAt(0)->background());

  view.trimScrollBack(1);
  ASSERT_EQ(view.paragraphCount(), 1u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(found[i].expired()) << "the link of trimmed paragraph " << i;
  EXPECT_FALSE(found[4].expired());
  EXPECT_EQ(stays.markup(), kept);
  EXPECT_EQ(stays.text(), "lamp & oil");
  EXPECT_EQ(stays.background(), background);
  EXPECT_EQ(stays.links().size(), 1u);
}

TEST_F(TextLayoutTest, AGoingParagraphIsToldWhileItAndItsLinesStandAndTakesTheAnchorSelectionAndDragAlong) {
  // Forty paragraphs of two lines, laid out again at twice the width while scrolled back: the
  // lines above the view keep their old layout below an anchor line.
  auto anchored = [&] {
    view.setLayoutWidth(80);
    view.clear();
    for (int i = 0; i < 40; ++i) addText("line " + std::to_string(i) + " of the text");
    view.scrollTo(40 * kLine);
    view.setLayoutWidth(160);
    view.relayoutKeepingView();
    return view.anchorLine().has_value();
  };
  ASSERT_TRUE(anchored());
  int told = 0;
  host.onGoing = [&](Paragraph& going) {
    ++told;
    EXPECT_EQ(view.paragraphAt(0), &going) << "still in the document";
    EXPECT_EQ(view.line(0).paragraph, &going) << "its lines still stored";
  };
  view.trimScrollBack(10);
  EXPECT_GT(told, 0);
  EXPECT_NE(view.line(0).paragraph, nullptr);
  EXPECT_FALSE(view.anchorLine().has_value()) << "the anchor line was trimmed away";

  host.onGoing = nullptr;
  ASSERT_TRUE(anchored());
  TextSelection& selection = TextSelection::instance();
  const std::uint64_t first = view.firstLineSequence();
  selection.select(view, {first, 0}, {first + 1, 2});
  selection.setDrag(&view, 0);
  view.clear();
  EXPECT_FALSE(view.anchorLine().has_value());
  EXPECT_FALSE(selection.active());
  EXPECT_EQ(selection.dragView(), nullptr);
}

TEST_F(TextLayoutTest, ATrimmedFormatSwitchStillHoldsForTheTextAfterIt) {
  add("<output class='mono'/>");
  addText("one");
  addText("two");
  addText("three");
  view.trimScrollBack(2);
  EXPECT_TRUE(view.firstOutput().mono());
  view.relayoutAll(true);
  for (const LayoutLine& l : view.lines()) EXPECT_TRUE(l.columnFont);
}

TEST_F(TextLayoutTest, ScrollingSnapsToTheEndWithinFivePixelsAndStaysInRange) {
  for (int i = 0; i < 20; ++i) addText("l" + std::to_string(i));
  const int end = view.endPosition();
  ASSERT_EQ(end, 20 * kLine - 5 * kLine);
  view.scrollTo(end - 5);
  EXPECT_EQ(view.viewPosition(), end);
  EXPECT_FALSE(view.scrolledBack());
  view.scrollTo(end - 6);
  EXPECT_EQ(view.viewPosition(), end - 6);
  EXPECT_TRUE(view.scrolledBack());
  view.scrollTo(-40);
  EXPECT_EQ(view.viewPosition(), 0);
  view.scrollTo(end + 400);
  EXPECT_EQ(view.viewPosition(), end);
}

// What the window shows, for its report: the lines in view.
TEST_F(TextLayoutTest, TheShownTextIsTheLinesInView) {
  EXPECT_EQ(view.shownText(), "");
  for (int i = 0; i < 20; ++i) addText("l" + std::to_string(i));
  EXPECT_EQ(view.shownText(), "l0\nl1\nl2\nl3\nl4");
  view.scrollTo(view.endPosition());
  EXPECT_EQ(view.shownText(), "l15\nl16\nl17\nl18\nl19");
  view.scrollTo(2 * kLine);
  EXPECT_EQ(view.shownText(), "l2\nl3\nl4\nl5\nl6");
}

TEST_F(TextLayoutTest, ARelayoutKeepingTheViewKeepsTheLineAtTheBottomAndLaysOlderLinesOutLater) {
  for (int i = 0; i < 40; ++i) addText("line " + std::to_string(i) + " of the text");
  // Each paragraph takes two lines at 80 pixels; the view shows lines 40 to 44.
  view.scrollTo(40 * kLine);
  std::string scratch;
  const LayoutLine& bottom = view.line(*view.findLineAt(view.viewPosition() + view.viewHeight() - 1));
  const std::string reading(bottom.paragraph->text());

  view.setLayoutWidth(160);
  view.relayoutKeepingView();
  ASSERT_TRUE(view.anchorLine().has_value());
  const LayoutLine& now = view.line(*view.findLineAt(view.viewPosition() + view.viewHeight() - 1));
  EXPECT_EQ(now.paragraph->text(), reading);
  EXPECT_EQ(view.lineText(view.line(0), scratch), "line 0 of") << "above the anchor, the old layout";

  // Scrolling above the anchor lays everything out anew.
  view.scrollTo(0);
  EXPECT_FALSE(view.anchorLine().has_value());
  EXPECT_EQ(view.lineText(view.line(0), scratch), "line 0 of the text");
}

// A resize as a text window makes it: the new height, the text laid out again for a new width
// keeping what the view shows, then the end for a window that follows its text. Maximized, made
// small and maximized again, the last line stays in view.
TEST_F(TextLayoutTest, AViewAtItsEndStaysAtItsEndThroughAnyResize) {
  for (int i = 0; i < 60; ++i) addText("line " + std::to_string(i) + " of the text");
  addText(">");
  const auto resize = [&](int width, int lines) {
    view.setViewHeight(lines * kLine);
    if (width != view.layoutWidth()) {
      view.setLayoutWidth(width);
      view.relayoutKeepingView();
    }
    view.scrollTo(view.endPosition());
  };
  struct Size {
    int width;
    int lines;
  };
  resize(240, 30);
  for (const Size size : {Size{80, 5}, Size{240, 30}, Size{160, 12}, Size{80, 3}, Size{240, 40}}) {
    resize(size.width, size.lines);
    const std::string shown = view.shownText();
    EXPECT_TRUE(view.viewAtEnd()) << size.width << " by " << size.lines << " lines";
    EXPECT_EQ(shown.substr(shown.rfind('\n') + 1), ">") << size.width << " by " << size.lines << " lines";
  }
}

TEST_F(TextLayoutTest, AFailedMeasurementIsReportedAndStopsTheLayout) {
  class Failing : public TextMeasurer {
   public:
    int charAdvance(const platform::LogicalFont&, unsigned char) override { return -1; }
    int textHeight(const platform::LogicalFont&) override { return 15; }
  };
  TextMeasurerInstallation failing(std::make_shared<Failing>());
  addText("anything");
  EXPECT_EQ(view.lineCount(), 0u);
  EXPECT_EQ(host.failures, 1);
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_NE(services.boxes->shown()[0].request.text.find("LayoutParagraph: GetTextExtentExPoint"), std::string::npos);
}

TEST_F(TextLayoutTest, PicturesPushTheLinesBesideThemAndThePromptBelowThem) {
  Paragraph& first = addText("abcdefghij");
  view.addEmbeddedWindow(first, 77, 40, 3 * kLine);
  // Beside the picture the lines are 40 pixels (five characters) narrower.
  EXPECT_EQ(lineTexts(), (std::vector<std::string>{"abcde", "fghij"}));
  EXPECT_EQ(view.line(0).left, 40);
  EXPECT_EQ(view.line(1).left, 40);
  add("<prompt>&gt;</prompt>");
  const LayoutLine& prompt = view.line(view.lineCount() - 1);
  EXPECT_EQ(prompt.left, 0);
  EXPECT_EQ(view.topOf(prompt), 3 * kLine) << "the prompt starts below the picture";
}

// A frame's sizing border may reach over the view's left edge: a margin keeps every line clear of
// it, beside a picture too, and a press in the margin finds the line's first character.
TEST_F(TextLayoutTest, ALeftMarginKeepsEveryLineClearOfTheViewsEdge) {
  view.setLeftMargin(3);
  addText("abcdefghij");
  // Ten characters fill the whole width: the margin leaves room for nine.
  EXPECT_EQ(lineTexts(), (std::vector<std::string>{"abcdefghi", "j"}));
  EXPECT_EQ(view.line(0).left, 3);
  EXPECT_EQ(view.line(1).left, 3);
  const std::optional<TextPosition> inMargin = view.hitTest(1, 2);
  ASSERT_TRUE(inMargin.has_value());
  EXPECT_EQ(inMargin->index, 0);
  view.clear();
  Paragraph& beside = addText("abcdefghij");
  view.addEmbeddedWindow(beside, 77, 40, 3 * kLine);
  EXPECT_EQ(view.line(0).left, 43);
}

TEST_F(TextLayoutTest, EveryRowOfAPaintIsFilledAlsoBesideAPictureTallerThanItsLines) {
  addText("before");
  Paragraph& pictured = addText("abc");
  view.addEmbeddedWindow(pictured, 77, 40, 3 * kLine);
  addText("after");
  // The picture's one line, then two rows with no line beside the picture, then "after".
  ASSERT_EQ(view.topOf(view.line(2)), 4 * kLine);
  const LinePaintStyle style;
  const EdgeRect areas[] = {
      {0, 0, 80, 5 * kLine}, {0, kLine + 4, 80, 3 * kLine + 4}, {10, 2 * kLine + 2, 60, 3 * kLine}};
  for (const EdgeRect& area : areas) {
    RecordingCanvas canvas;
    view.paint(canvas, area, style);
    for (int y = area.top; y < area.bottom; ++y) {
      bool filled = false;
      for (const RecordingCanvas::Fill& f : canvas.fills)
        filled = filled || (f.color == style.background && f.rect.top <= y && y < f.rect.bottom &&
                            f.rect.left <= area.left && f.rect.right >= area.right);
      EXPECT_TRUE(filled) << "row " << y << " of the paint of " << area.top << " to " << area.bottom;
    }
  }
}

// Whatever order pictures come in, each stands from the top of its paragraph (a paragraph's
// several ones one below the other) with its paragraph's lines beside it, and what follows below.
TEST_F(TextLayoutTest, APictureTakesItsParagraphsPlaceWhateverOrderThePicturesComeIn) {
  struct Picture {
    std::size_t paragraph;
    int width, height;
    std::int64_t top;  // expected
  };
  struct Case {
    const char* what;
    std::vector<Picture> pictures;  // in the order they come
    std::vector<std::int64_t> lineTops;
    std::vector<int> lineLefts;
  };
  const Case cases[] = {
      {"a picture coming after a later paragraph's",
       {{3, 40, 2 * kLine, 5 * kLine}, {1, 40, 3 * kLine, kLine}},
       {0, kLine, 4 * kLine, 5 * kLine, 7 * kLine},
       {0, 40, 0, 40, 0}},
      {"two pictures of one paragraph",
       {{1, 40, 2 * kLine, kLine}, {1, 60, 2 * kLine, 3 * kLine}},
       {0, kLine, 5 * kLine, 6 * kLine, 7 * kLine},
       {0, 60, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    view.clear();
    std::vector<Paragraph*> added;
    for (const char* text : {"a", "b", "c", "d", "e"}) added.push_back(&addText(text));
    skin::WindowId window = 70;
    for (const Picture& p : c.pictures) view.addEmbeddedWindow(*added[p.paragraph], ++window, p.width, p.height);

    std::vector<std::int64_t> tops;
    std::vector<int> lefts;
    for (const LayoutLine& l : view.lines()) {
      tops.push_back(view.yOf(l));
      lefts.push_back(l.left);
    }
    EXPECT_EQ(tops, c.lineTops) << c.what;
    EXPECT_EQ(lefts, c.lineLefts) << c.what;
    for (const Picture& p : c.pictures) {
      const auto placed =
          std::find_if(view.embeddedWindows().begin(), view.embeddedWindows().end(),
                       [&](const EmbeddedWindow& e) { return e.height == p.height && e.width == p.width; });
      ASSERT_NE(placed, view.embeddedWindows().end()) << c.what;
      EXPECT_EQ(placed->top - view.offset(), p.top) << c.what << ": the picture of paragraph " << p.paragraph;
    }
  }
}

// A picture's place goes with its paragraph however it goes, and with its window when its maker
// ends that sooner: what follows lies right below the lines before it.
TEST_F(TextLayoutTest, APicturesPlaceGoesWithItsParagraphOrItsWindow) {
  const struct {
    const char* what;
    bool pictureLast;  // the paragraph with the picture is the last one, else the second of three
    std::function<void(TextView&, Paragraph& pictured)> go;
  } cases[] = {
      {"trimmed", false, [](TextView& v, Paragraph&) { v.trimScrollBack(1); }},
      {"taken back open", true,
       [](TextView& v, Paragraph& pictured) {
         v.setOpenParagraph(&pictured);
         v.takeOpenParagraph();
       }},
      {"cleared", false, [](TextView& v, Paragraph&) { v.clear(); }},
      {"its window ended", false, [](TextView& v, Paragraph&) { v.removeEmbeddedWindow(77); }},
  };
  for (const auto& c : cases) {
    view.clear();
    addText("a");
    Paragraph& second = addText("b");
    Paragraph& pictured = c.pictureLast ? addText("c") : second;
    view.addEmbeddedWindow(pictured, 77, 40, 3 * kLine);
    if (!c.pictureLast) addText("c");
    c.go(view, pictured);
    EXPECT_TRUE(view.embeddedWindows().empty()) << c.what;
    addText("after");
    const std::size_t n = view.lineCount();
    EXPECT_EQ(view.topOf(view.line(n - 1)), n == 1 ? view.offset() : view.topOf(view.line(n - 2)) + kLine) << c.what;
    EXPECT_EQ(view.line(n - 1).left, 0) << c.what;
  }
}

}  // namespace
}  // namespace kestrane::test
