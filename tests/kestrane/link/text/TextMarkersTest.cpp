// Painting one line through its markers: colours nest, links take their preset colours unless an
// explicit colour is in force, the selected link wins, the selection marks its part.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/text/TextMarkers.h"
#include "kestrane/link/text/TextMeasurer.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/link/text/RecordingCanvas.h"

namespace kestrane::test {
namespace {

// Each test puts markers over the ten characters of text, paints the line into a recording canvas
// and compares the runs drawn, in order. The fixture ties line to its font and markers by pointer,
// so a test need only add markers or change a field of line or style before it paints. Characters
// are 8 pixels wide, so character 4 stands at x 32. The last test paints nothing and asks
// hitTestRun which index an x gives.
constexpr ColorRef kText = rgb(200, 200, 200);
constexpr ColorRef kBack = rgb(10, 10, 10);
constexpr ColorRef kRed = rgb(255, 0, 0);
constexpr ColorRef kBlue = rgb(0, 0, 255);
constexpr ColorRef kLinkColor = rgb(0, 255, 255);
constexpr ColorRef kSelected = rgb(255, 255, 0);

// The markup must start with the element wanted, as only the first child is read.
std::shared_ptr<LinkData> linkOf(const std::string& markup) {
  auto root = TeskDomNode::createElement("root");
  root->parse(markup);
  return LinkData::create(*root->firstChild());
}

class TextMarkersTest : public ::testing::Test {
 protected:
  TextMarkersTest() {
    style.text = kText;
    style.background = kBack;
    style.link.color = kLinkColor;
    style.selectedLink.color = kSelected;
    style.underline = rgb(1, 2, 3);
    line.text = text;
    line.height = 16;
    line.font = &font;
    line.markers = &markers;
  }

  // Each run as "text=colour".
  std::vector<std::string> colors() const {
    std::vector<std::string> out;
    for (const auto& t : canvas.texts) {
      // The first match names the run. The fixture leaves selectionText at its default, so a
      // default equal to one of the constants would show under the earlier name. An unexpected
      // colour comes out as its number, which a failed comparison then prints.
      std::string name = t.color == kText                 ? "text"
                         : t.color == kRed                ? "red"
                         : t.color == kBlue               ? "blue"
                         : t.color == kLinkColor          ? "link"
                         : t.color == kSelected           ? "selected"
                         : t.color == style.selectionText ? "highlight"
                                                          : std::to_string(t.color);
      out.push_back(t.text + "=" + name);
    }
    return out;
  }

  ClientTestServices services;
  std::string text = "0123456789";
  FontMetrics font;
  LineMarkers markers;
  LinePaintStyle style;
  LinePaint line;
  RecordingCanvas canvas;
};

TEST_F(TextMarkersTest, ColorsNestAndComeBackAtTheirEnds) {
  markers.addColor(kRed, 2, 8);
  markers.addColor(kBlue, 4, 6);
  ASSERT_TRUE(paintLine(canvas, line, style));
  EXPECT_EQ(colors(), (std::vector<std::string>{"01=text", "23=red", "45=blue", "67=red", "89=text"}));
  // Runs stand where the layout measured them.
  EXPECT_EQ(canvas.runs()[2], "45@32,0");
}

TEST_F(TextMarkersTest, MarkersAtOnePositionApplyInTheOrderAdded) {
  markers.addColor(kRed, 3, 10);
  // Both ranges run from 3 up to 10, so nothing but the order of the calls puts blue on top.
  markers.addColor(kBlue, 3, 10);
  paintLine(canvas, line, style);
  EXPECT_EQ(colors().back(), "3456789=blue");
  ASSERT_GE(markers.changes().size(), 2u);
  EXPECT_EQ(markers.changes()[0].color, kRed);
  EXPECT_EQ(markers.changes()[1].color, kBlue);
}

TEST_F(TextMarkersTest, AnOffWhoseOnIsNotInForceRestoresTheTopColor) {
  markers.addColor(kRed, 0, 10);
  // This off is added by hand, without a start of its own. The line still splits at 5 although red
  // goes on: a change ends the run even where the colour stays the same.
  markers.addChangeAt(5, {TextChange::Kind::ColorOff, 5, kNoColor, 42, nullptr});
  paintLine(canvas, line, style);
  EXPECT_EQ(colors(), (std::vector<std::string>{"01234=red", "56789=red"}));
}

TEST_F(TextMarkersTest, ALinkTakesItsPresetColorsUnlessAnExplicitColorIsInForce) {
  auto link = linkOf("<a exist='1' noun='x'>x</a>");
  markers.addLink(link.get(), 0, 3);
  markers.addColor(kRed, 5, 10);
  // This link lies inside the red range, so 6 and 7 stay red but still form a run of their own.
  markers.addLink(link.get(), 6, 8);
  paintLine(canvas, line, style);
  EXPECT_EQ(colors(), (std::vector<std::string>{"012=link", "34=text", "5=red", "67=red", "89=red"}));
  // Both link runs are underlined with the link pen, 2 pixels above the line's bottom.
  ASSERT_EQ(canvas.lines.size(), 2u);
  EXPECT_EQ(canvas.lines[0].x1, 0);
  EXPECT_EQ(canvas.lines[0].x2, 24);
  EXPECT_EQ(canvas.lines[0].y, 14);
  EXPECT_EQ(canvas.lines[0].color, style.underline);
}

TEST_F(TextMarkersTest, TheSelectedLinkWinsOverEverythingEvenTheSelection) {
  auto link = linkOf("<a exist='1'>x</a>");
  style.hovered = link.get();
  markers.addColor(kRed, 0, 10);
  markers.addLink(link.get(), 2, 6);
  line.selectionStart = 4;
  line.selectionEnd = 8;
  paintLine(canvas, line, style);
  // The link covers 2 to 5 and the selection 4 to 7. They overlap on 4 and 5, where the link's
  // colour wins; 6 and 7 are highlighted, and the rest keeps the red beneath.
  EXPECT_EQ(colors(), (std::vector<std::string>{"01=red", "23=selected", "45=selected", "67=highlight", "89=red"}));
}

TEST_F(TextMarkersTest, SampleLinksAreNotUnderlinedUnlessTheySayHowAndLinksCanBeSwitchedOff) {
  auto sample = linkOf("<a sample=''>x</a>");
  auto colored = linkOf("<a sample='' underline='#FF0000'>x</a>");
  markers.addLink(sample.get(), 0, 2);
  markers.addLink(colored.get(), 4, 6);
  paintLine(canvas, line, style);
  ASSERT_EQ(canvas.lines.size(), 1u);
  EXPECT_EQ(canvas.lines[0].color, kRed);

  canvas.clear();
  showLinksFlag() = false;
  paintLine(canvas, line, style);
  // Put back before the checks, so that tests run later find links switched on.
  showLinksFlag() = true;
  EXPECT_TRUE(canvas.lines.empty());
  EXPECT_EQ(colors().front(), "01=text");
}

TEST_F(TextMarkersTest, AnEmptyLinePaintsNothingAndTheSelectionMarksItsPart) {
  line.text = "";
  paintLine(canvas, line, style);
  EXPECT_TRUE(canvas.texts.empty());
  EXPECT_TRUE(canvas.fills.empty());

  line.text = text;
  line.selectionStart = 0;  // from a line above, on past this line's end
  paintLine(canvas, line, style);
  EXPECT_EQ(colors(), (std::vector<std::string>{"0123456789=highlight"}));
  ASSERT_FALSE(canvas.fills.empty());
  EXPECT_EQ(canvas.fills.back().color, style.selectionBackground);
}

TEST_F(TextMarkersTest, PaintingEnteredAgainFromInsideAPaintDrawsNothingAndSaysSo) {
  clientFlags().debugOutput = true;
  // A canvas whose drawing leads back into painting a line, as a report shown mid-paint could.
  class ReenteringCanvas : public RecordingCanvas {
   public:
    void drawText(int x, int y, std::string_view t, ColorRef color) override {
      RecordingCanvas::drawText(x, y, t, color);
      // Goes back in once, on the first run drawn, when innerResult is still empty. The inner
      // canvas is a plain RecordingCanvas, so an inner paint that did draw would not lead here
      // again.
      if (inner.texts.empty() && !innerResult.has_value()) innerResult = paintLine(inner, *line, *style);
    }
    const LinePaint* line = nullptr;
    const LinePaintStyle* style = nullptr;
    RecordingCanvas inner;
    // Empty until the inner call returns, so the comparison with false also fails if that call was
    // never made.
    std::optional<bool> innerResult;
  } reentering;
  reentering.line = &line;
  reentering.style = &style;
  // The colour cuts the line into 01, 234567 and 89, so the inner call comes with two runs still
  // to draw.
  markers.addColor(kRed, 2, 8);
  EXPECT_TRUE(paintLine(reentering, line, style));
  EXPECT_EQ(reentering.innerResult, false);
  EXPECT_TRUE(reentering.inner.texts.empty());
  EXPECT_TRUE(reentering.inner.fills.empty());
  EXPECT_EQ(reentering.textAt(0), text) << "the outer paint goes on unharmed";
  EXPECT_NE(services.debug->text().find("LayoutLine::Paint reentered?"), std::string::npos);
  EXPECT_TRUE(paintLine(canvas, line, style)) << "and painting works again afterwards";
}

TEST_F(TextMarkersTest, HitTestingFindsTheCharacterWhoseMiddleReachesX) {
  struct Case {
    int x;
    int index;
  };
  // The index is the number of characters whose middle lies left of x. Middles stand at 4, 12 and
  // so on up to 76: x 4 gives 0, x 5 gives 1, x 79 gives 10, and an x outside the text is held to
  // 0 or 10.
  for (const Case c : {Case{-5, 0}, Case{4, 0}, Case{5, 1}, Case{12, 1}, Case{13, 2}, Case{79, 10}, Case{300, 10}})
    EXPECT_EQ(hitTestRun(text, 0, font, c.x), c.index) << c.x;
  EXPECT_EQ(hitTestRun(text, 40, font, 44), 0) << "from the line's indent";
}

}  // namespace
}  // namespace kestrane::test
