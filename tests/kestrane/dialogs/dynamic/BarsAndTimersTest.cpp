// Progress bars, countdowns and the up/down thumb drag on the fake clock, bar colours kept in the
// settings, the link style, and pictures fetched from the web.
#include "DialogFixture.h"
#include "kestrane/core/skinhost/Palette.h"
#include "support/kestrane/platform/ScriptedColorDialogs.h"

namespace kestrane::test {
namespace {

// The parts of a bar are named the same for progress bars and timers: "rt" is the track and
// "rtbar" the fill, with "rtnum" the number over the track and "rtBarNum" the one over the fill.
// The scripted colour dialogs are installed in the constructor, before a test opens its first
// dialog.
class Bars : public DialogFixture {
 protected:
  Bars() : colors(std::make_shared<platform::ScriptedColorDialogs>()) {
    platform::Services::instance().install(std::shared_ptr<platform::ColorDialogService>(colors));
  }
  // The control must have a skin element and the part must exist in it, as nothing on the way is
  // checked for null.
  int partWidth(const DynamicControl* c, const char* part) {
    return c->skinElement->findChild(part, false)->object()->width();
  }
  std::string partText(const DynamicControl* c, const char* part) {
    return c->skinElement->findChild(part, false)->getText();
  }
  std::shared_ptr<platform::ScriptedColorDialogs> colors;
};

TEST_F(Bars, AProgressBarFillsItsShareOfTheBar) {
  open("d", "<progressBar id='p' value='50' text='50/100' width='200' height='18'/>");
  DynamicControl* bar = control("d", "p");
  EXPECT_EQ(partWidth(bar, "rt"), 200);
  // 50 of the default hundred on a bar 200 wide fills 100 pixels.
  EXPECT_EQ(partWidth(bar, "rtbar"), 100);
  EXPECT_EQ(partText(bar, "rtnum"), "50/100");
  EXPECT_EQ(partWidth(bar, "rtBarNum"), 200);
  serverLine("<dialogData id='d'><progressBar id='p' value='-20' width='200' height='18'/></dialogData>");
  // A negative value stops at an empty bar instead of giving a negative width.
  EXPECT_EQ(partWidth(control("d", "p"), "rtbar"), 0);
}

TEST_F(Bars, ACountdownCountsOnTheServersClock) {
  // Two clocks are at work: links->now is the server's time in seconds, which value='1030' is
  // measured against, and services.clock runs the ticks that redraw the bar. Moving the first
  // shows nothing until the second is advanced.
  links->now = 1000;
  DynamicDialog* dialog = open("d", "<timer id='t' value='1030' max='60' width='200' height='18'/>");
  DynamicControl* timer = control("d", "t");
  // At creation: the value over the range.
  EXPECT_EQ(partWidth(timer, "rtbar"), 3433);
  EXPECT_TRUE(dialog->hasTimers());
  services.clock->advance(500);
  EXPECT_EQ(partText(timer, "rtnum"), "30");
  // The full bar stands for the 30 seconds left at the start, not for max, which would give 200 *
  // 30 / 60 = 100. With 15 seconds left, half of it remains.
  EXPECT_EQ(partWidth(timer, "rtbar"), 200);
  links->now = 1015;
  services.clock->advance(500);
  EXPECT_EQ(partText(timer, "rtBarNum"), "15");
  EXPECT_EQ(partWidth(timer, "rtbar"), 100);
  // Ten seconds past the end: the count stops at 0 and does not go negative.
  links->now = 1040;
  services.clock->advance(500);
  EXPECT_EQ(partText(timer, "rtnum"), "0");
  EXPECT_EQ(partWidth(timer, "rtbar"), 0);
}

TEST_F(Bars, ACountdownsTwoNumbersLieOneOverTheOtherWhateverTheBarsWidth) {
  // The number over the fill must span the bar as the one over the track does, or the bar shows
  // the count twice, side by side, at any width but the skin's own.
  links->now = 1000;
  for (const char* width : {"100", "160", "333", "50%"}) {
    DynamicDialog* dialog = open(
        "d", std::string("<timer id='t' value='1030' max='60' height='18' top='0' left='0' width='") + width + "'/>");
    DynamicControl* timer = control("d", "t");
    // Checked before any tick, as the width has to be right from creation on and not only once the
    // countdown redraws itself.
    EXPECT_EQ(partWidth(timer, "rtBarNum"), partWidth(timer, "rt")) << width << ", as made";
    services.clock->advance(500);
    EXPECT_EQ(partText(timer, "rtBarNum"), "30");
    EXPECT_EQ(partWidth(timer, "rtBarNum"), partWidth(timer, "rt")) << width << ", counting";
    // Matters above all for the 50% case, where the bar's width follows the dialog's.
    dialog->resizeTo(500, 200);
    EXPECT_EQ(partWidth(timer, "rtBarNum"), partWidth(timer, "rt")) << width << ", the dialog resized";
    // The refresh carries a new end time but no width, so the bar has to keep the one it has.
    serverLine("<dialogData id='d'><timer id='t' value='1045'/></dialogData>");
    EXPECT_EQ(partWidth(timer, "rtBarNum"), partWidth(timer, "rt")) << width << ", refreshed";
    // Closes the dialog so that the next width is tried on a newly made one.
    serverLine("<closeDialog id='d'/>");
  }
}

TEST_F(Bars, ACountdownToATimeOnTheServersRealClockCountsWithoutOverflow) {
  // Scaling such a value to the bar, 200 * 1800000600, gives 360000120000, far beyond 32 bits, so
  // the product needs a wider type even though the count itself is only 600.
  links->now = 1800000000;  // seconds since 1970, as servers send them
  open("d", "<timer id='t' value='1800000600' max='600' width='200' height='18'/>");
  DynamicControl* timer = control("d", "t");
  services.clock->advance(500);
  EXPECT_EQ(partText(timer, "rtnum"), "600");
  EXPECT_EQ(partWidth(timer, "rtbar"), 200);
}

TEST_F(Bars, ACountdownWithoutClockOrEndOrRangeShowsNothingNew) {
  DynamicDialog* dialog = open("d", "<timer id='t' value='30' max='0' width='200' height='18'/>");
  DynamicControl* timer = control("d", "t");
  EXPECT_EQ(partWidth(timer, "rtbar"), 0);  // no range, no fill
  // Until a tick has a server time to count from, the number is the value as it was sent.
  EXPECT_EQ(partText(timer, "rtnum"), "30");
  services.clock->advance(1000);  // the server never told its time
  EXPECT_EQ(partText(timer, "rtnum"), "30");
  links->now = 5;
  serverLine("<dialogData id='d'><timer id='t' value=''/></dialogData>");
  services.clock->advance(500);
  EXPECT_EQ(timer->timerTotal, 0);
  EXPECT_EQ(partText(timer, "rtnum"), "30");
  // A clock set back past the start: the whole bar, and no division by zero.
  serverLine("<dialogData id='d'><timer id='t' value='5'/></dialogData>");
  // The countdown was defined at time 5 with its end at 5, so it began with nothing left. At time
  // 2 there are 3 seconds to go, more than at the start, and the fill stops at the full 200.
  links->now = 2;
  services.clock->advance(500);
  EXPECT_EQ(partText(timer, "rtnum"), "3");
  EXPECT_EQ(partWidth(timer, "rtbar"), 200);
  (void)dialog;
}

TEST_F(Bars, ABarsTipShowsWhereverThePointerRestsOnIt) {
  links->now = 1000;
  open("d",
       "<timer id='t' value='1030' max='60' width='200' height='18' tooltip='Until the tide'/>"
       "<progressBar id='p' value='25' text='25/100' width='200' height='18' tooltip='Health'/>");
  for (const auto& [id, tip] : {std::pair{"t", "Until the tide"}, std::pair{"p", "Health"}}) {
    const skin::Object* bar = control("d", id)->skinElement->object();
    ASSERT_NE(bar, nullptr) << id;
    // On the progress bar the fill is 50 pixels wide, 25 of 100 on a width of 200, so the first
    // point lies on it and the points at 100 and 197 lie past it. The parts cover one another, and
    // the tip must come from whichever is under the pointer.
    const skin::Rect r = bar->windowRect();
    // On the fill, on the number in the middle, and on the track past the fill.
    for (const int x : {r.x + 2, r.x + r.width / 2, r.x + r.width - 3}) {
      EXPECT_EQ(bar->instance().toolTipAt({x, r.y + r.height / 2}), tip) << id << " at x=" << x;
    }
  }
}

TEST_F(Bars, BarColorsAreKeptInTheSettingsWithANumberThatReads) {
  struct Case {
    ColorRef color;
    ColorRef number;
  };
  for (const Case& c : std::initializer_list<Case>{{rgb(200, 40, 10), rgb(255, 255, 255)},
                                                   {rgb(255, 0, 0), rgb(255, 255, 255)},
                                                   {rgb(250, 250, 250), rgb(0, 0, 0)},
                                                   {rgb(0, 0, 128), rgb(255, 255, 255)},
                                                   {rgb(0, 0, 255), rgb(0, 0, 0)},
                                                   {rgb(255, 255, 0), rgb(0, 0, 0)}}) {
    DynamicDialog* dialog = open("d", "<progressBar id='hp' value='50' width='100' height='10'/>");
    // The colour and the menu answer are both queued before the right click, because that one call
    // runs the menu, and the colour dialog its second item opens, through to the end.
    colors->answerNext(c.color);
    skinWindows.menuAnswers = {2};
    windows->rightDown(control("d", "hp")->window);
    DynamicControl* bar = dialog->findControl("hp");
    EXPECT_EQ(bar->skinElement->findChild("rtBarNum", false)->textColor(), c.number) << std::hex << c.color;
    EXPECT_EQ(bar->skinElement->findChild("rtbar", false)->backgroundColor(), c.color);
    // The next round needs a bar made anew; the colour stored under the id "hp" outlives the
    // closed dialog and is replaced by the next choice.
    serverLine("<closeDialog id='d'/>");
  }
  // The last choice is in the settings, and a new bar of that id takes it.
  const TeskDomNode* display = Settings::instance()->findSection("display");
  ASSERT_NE(display, nullptr);
  const TeskDomNode* entry = display->findChildByAttribute("id", "hp");
  ASSERT_NE(entry, nullptr);
  // Written as red, green and blue in hexadecimal: the last case, rgb(255, 255, 0), becomes
  // #FFFF00.
  EXPECT_EQ(entry->getAttribute("color"), "#FFFF00");
  open("d", "<progressBar id='hp' value='50' width='100' height='10'/>");
  EXPECT_EQ(control("d", "hp")->barColour, "#FFFF00");
  EXPECT_EQ(control("d", "hp")->skinElement->findChild("rt", false)->backgroundColor(), rgb(255, 255, 0));
  // The dialog opens with the stored colour; cancelled, nothing changes.
  skinWindows.menuAnswers = {2};
  windows->rightDown(control("d", "hp")->window);
  // No colour was queued for this click, so the dialog counts as cancelled, yet it still records
  // the colour it was opened with.
  EXPECT_EQ(colors->initialColors().back(), rgb(255, 255, 0));
  EXPECT_EQ(Settings::instance()->findSection("display")->findChildByAttribute("id", "hp")->getAttribute("color"),
            "#FFFF00");
  // "Default" goes back to the skin's colours.
  skinWindows.menuAnswers = {1};
  windows->rightDown(control("d", "hp")->window);
  EXPECT_EQ(control("d", "hp")->barColour, "skin");
  // The entry stays in the settings with the word "skin" as its colour; it is not removed.
  EXPECT_EQ(Settings::instance()->findSection("display")->findChildByAttribute("id", "hp")->getAttribute("color"),
            "skin");
  // Half of 100: the changes of colour have left the fill's width alone.
  EXPECT_EQ(partWidth(control("d", "hp"), "rtbar"), 50);
}

TEST_F(Bars, DraggingTheThumbChangesTheValueByThePixel) {
  DynamicDialog* dialog =
      open("d", "<upDown id='u' value='5' min='0' max='100' width='32' height='28'/><label id='l' value='%u%'/>");
  DynamicControl* upDown = control("d", "u");
  const EdgeRect at = windows->screenRect(upDown->window);
  // The pointer's height when the drag starts. The value is counted from here, one for each pixel
  // up.
  const int middle = (at.top + at.bottom) / 2;
  windows->cursor = {at.left + 4, middle};
  click(upDown, "Thumb");  // the press starts the drag; its release ends it
  EXPECT_EQ(dialog->heldControl(), nullptr);
  // Held: the pointer goes up 7 pixels.
  ASSERT_EQ(dialog->onMouseDown(upDown->skinElement->findChild("Thumb", false), 1, 0, 0), 1);
  EXPECT_EQ(dialog->heldControl(), upDown);
  EXPECT_EQ(windows->capture, upDown->window);
  windows->cursor.y = middle - 7;
  // The drag follows no mouse-move events: a timer reads the pointer every 10 milliseconds, so a
  // move shows only after the clock advances. Seven pixels up from 5 gives 12.
  services.clock->advance(10);
  EXPECT_EQ(upDown->value, "12");
  // The label's text %u% stands for the value of control u, and it has to follow during the drag,
  // not just at its end.
  EXPECT_EQ(control("d", "l")->value, "12");
  // Past the top: the value stops at max and the pointer is put back.
  windows->cursor.y = middle - 500;
  services.clock->advance(10);
  EXPECT_EQ(upDown->value, "100");
  // From 5 to the maximum of 100 is 95 pixels, so the pointer returns to 95 above the start.
  // Moving down again then lowers the value at once, with no dead stretch to cross first.
  EXPECT_EQ(windows->cursor.y, middle - 95);
  // The capture went: the next tick ends the drag, and the timer with it.
  windows->capture = 0;
  services.clock->advance(10);
  EXPECT_EQ(dialog->heldControl(), nullptr);
  EXPECT_FALSE(dialog->timerRunning());
}

TEST_F(Bars, AThumbDragAtTheScreensEdgeCarriesOn) {
  // The maximum of 5000 is far more than the screen has rows, so the drag must be able to go on
  // past the edge.
  DynamicDialog* dialog = open("d", "<upDown id='u' value='0' min='0' max='5000' width='32' height='28'/>");
  DynamicControl* upDown = control("d", "u");
  const EdgeRect at = windows->screenRect(upDown->window);
  const int middle = (at.top + at.bottom) / 2;
  windows->cursor = {10, middle};
  dialog->onMouseDown(upDown->skinElement->findChild("Thumb", false), 1, 0, 0);
  windows->cursor.y = 0;
  services.clock->advance(10);
  // The pointer went from middle to row 0, and the value rose from 0 by as many pixels.
  EXPECT_EQ(upDown->value, std::to_string(middle));
  EXPECT_EQ(windows->cursor.y, 798);  // the bottom of the screen, one row up
  services.clock->advance(10);
  // The jump to the bottom moves the starting point down by the screen's height of 800 as well, so
  // the value is the distance from 800 + middle up to row 798.
  EXPECT_EQ(upDown->value, std::to_string(800 + middle - 798));
  // The release goes to the control's own element and not to the thumb, and must still end the
  // drag and give up the capture.
  dialog->onMouseUp(upDown->skinElement, 1, 0, 0);
  EXPECT_EQ(dialog->heldControl(), nullptr);
  EXPECT_EQ(windows->capture, 0u);
}

TEST_F(Bars, LinksFollowTheLinkStyle) {
  DynamicDialog* dialog = open("d", "<link id='l' value='look' cmd='look'/>");
  SkinElement* underline = control("d", "l")->skinElement->findChild("underline", false);
  EXPECT_TRUE(underline->object()->visible());
  // A link style without underline colour hides the line.
  TeskDomNode* link = Settings::instance()->findEntry("presets", "link");
  ASSERT_NE(link, nullptr);
  link->setAttribute("ulcolor", "");
  // Editing the preset shows nothing by itself: links read their style again only when told of a
  // change of kind 1.
  manager().settingsChanged(1);
  EXPECT_FALSE(underline->object()->visible());
  link->setAttribute("ulcolor", "#102030");
  manager().settingsChanged(2);  // other changes leave links alone
  EXPECT_FALSE(underline->object()->visible());
  manager().settingsChanged(1);
  EXPECT_TRUE(underline->object()->visible());
  // The underline is the same element throughout, updated in place, and #102030 reads as red 0x10,
  // green 0x20 and blue 0x30.
  EXPECT_EQ(underline->textColor(), rgb(0x10, 0x20, 0x30));
  (void)dialog;
}

class Pictures : public DialogFixture {};

TEST_F(Pictures, ComeFromThePortalAndMustBeOfAKnownType) {
  open("d", "<image id='i' name='sword 1.gif' width='32' height='32'/>");
  // The space in the picture's name has to be sent as %20.
  const std::string url = "https://portal.test/images/tfcontent/sword%201.gif";
  ASSERT_EQ(downloads->urls, (std::vector<std::string>{url}));
  DynamicControl* image = control("d", "i");
  debugLines();
  ASSERT_TRUE(downloads->complete(url, "\x89PNG...", "image/png"));
  EXPECT_TRUE(debugSaid("Unupported image type: image/png"));
  EXPECT_FALSE(image->hasPicture);
  // A new definition of the control asks again.
  serverLine("<dialogData id='d'><image id='i' name='sword 1.gif' width='32' height='32'/></dialogData>");
  // Looked up again by id, so that the pointer from before the new definition is not relied on.
  image = control("d", "i");
  ASSERT_TRUE(downloads->complete(url, "GIF89a...", "image/gif"));
  EXPECT_TRUE(image->hasPicture);
  EXPECT_EQ(windows->window(image->window).picture, "GIF89a...");
}

TEST_F(Pictures, FailuresAreDebugLinesAndTheControlKeepsWhatItHad) {
  open("d",
       "<image id='i' name='a' width='32' height='32'/><image id='j' name='b' width='32' height='32'/>"
       "<image id='k' name='c' width='32' height='32'/><image id='m' name='e' width='32' height='32'/>");
  debugLines();
  // The four controls i, j, k and m wait for the pictures a, b, c and e, one for each way to fail.
  // This first one gets no answer but an error.
  downloads->fail("https://portal.test/images/tfcontent/a", "HTTP status 404");
  EXPECT_TRUE(
      debugSaid("Failed to get DynamicControl file 'https://portal.test/images/tfcontent/a' http request failed"));
  // Data without a content type is refused, as the type decides whether it is taken as a picture.
  downloads->complete("https://portal.test/images/tfcontent/b", "data", "");
  EXPECT_TRUE(debugSaid("Failed to get DynamicControl file 'https://portal.test/images/tfcontent/b'."));
  downloads->complete("https://portal.test/images/tfcontent/c", "<html>", "text/html");
  EXPECT_TRUE(debugSaid("Dynamic Image control received an unsupported file of type: text/html"));
  // The type names a known format, but the bytes cannot be decoded, so the control still ends up
  // without a picture.
  downloads->complete("https://portal.test/images/tfcontent/e", "not a jpeg", "image/jpeg; charset=x");
  EXPECT_FALSE(control("d", "m")->hasPicture);
  // A picture for a control that is no picture.
  DynamicControl* label = nullptr;
  serverLine("<dialogData id='d'><label id='lab' value='x'/></dialogData>");
  label = control("d", "lab");
  debugLines();
  // Called directly, because a label never asks for a download. The data and type would do for an
  // image, so only the kind of control can be the reason for the refusal.
  manager().findDialog("d")->loadImageData(*label, std::make_shared<const std::string>("GIF89a"), "image/gif");
  EXPECT_TRUE(debugSaid("Only Dynamic Image and MenuImage controls can load data from the website. Control ID: lab"));
}

// The controls waiting for one picture are given one copy of its bytes, and show it only once it
// has been decoded.
TEST_F(Pictures, ControlsOfOnePictureShareItsBytesAndShowItOnceDecoded) {
  // Has to be set before the download completes, so that the pictures stay undecoded until
  // finishPictures().
  windows->holdPictures = true;
  open("d", "<image id='a' name='p.gif' width='32' height='32'/><image id='b' name='p.gif' width='20' height='20'/>");
  const std::string url = "https://portal.test/images/tfcontent/p.gif";
  // Two controls ask for the same address, and a single request serves both.
  ASSERT_EQ(downloads->pending.size(), 1u);
  ASSERT_TRUE(downloads->complete(url, "GIF89a...", "image/gif"));
  // Each control still gets its own picture to decode, although the bytes came only once.
  ASSERT_EQ(windows->heldPictures.size(), 2u);
  EXPECT_EQ(windows->heldPictures[0].bytes, windows->heldPictures[1].bytes);
  EXPECT_FALSE(control("d", "a")->hasPicture);
  windows->finishPictures();
  EXPECT_TRUE(control("d", "a")->hasPicture);
  EXPECT_TRUE(control("d", "b")->hasPicture);
}

TEST_F(Pictures, AControlThatGoesDropsItsDownload) {
  open("d", "<image id='i' name='a' width='32' height='32'/>");
  ASSERT_EQ(downloads->pending.size(), 1u);
  // Closing the dialog removes its controls, and the request has to go with them, or a late answer
  // would arrive for a control that no longer exists.
  serverLine("<closeDialog id='d'/>");
  EXPECT_TRUE(downloads->pending.empty());
}

TEST_F(Pictures, ASkinObjectOfThatNameIsUsedInstead) {
  open("d", "<image id='i' name='scrollCorner' width='16' height='16'/>");
  // The skin is asked first: scrollCorner is an object it has, so nothing is fetched and the
  // control shows a skin element.
  EXPECT_TRUE(downloads->urls.empty());
  ASSERT_NE(control("d", "i")->skinElement, nullptr);
}

}  // namespace
}  // namespace kestrane::test
