// Pictures in the text: the thumbnail asked for, shared through the cache, dropped when it does not
// decode, and the full picture zooming in a pop-up over it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/link/media/PictureCache.h"
#include "tests/kestrane/link/media/MediaFixture.h"

namespace kestrane::test {
namespace {

// Drives pictures in the story text through fakes for the downloads, the decoder, the windows and
// the clock, so each stage happens only when a test asks for it. A server line with a resource tag
// requests a thumbnail, completing the download hands over its bytes, and finishDecoding turns
// them into a window. A mouse move on that window then takes the full picture down the same road
// to a pop-up, which clock ticks and the cursor's place grow or shrink. The order matters: a
// download can be completed only once something has asked for it, and windows are looked up only
// after decoding.
class PicturesTest : public MediaFixture {
 protected:
  static std::string art(const std::string& file) { return portalBaseUrl() + "pnx/DR-art/" + file; }
  void SetUp() override { story(); }

  // The picture's thumbnail of 40x30 shown (the newest thumbnail) and its full picture of
  // 400x300 fetched: the pop-up, or 0.
  WindowId zoomOpened(const std::string& name) {
    // Each stage that fails returns 0, so callers must check the id before they use it as a key
    // into the records.
    serverLine("A map.<resource picture=\"" + name + "\"/>");
    if (!downloads->complete(art(name + "_t.jpg"), FakePictureWindows::bytesOf(40, 30), "image/jpeg")) return 0;
    pictures->finishDecoding();
    if (pictures->windowsOf(false).empty()) return 0;
    // Only this move asks for the full picture; without it the completion on the next line would
    // have no request to answer.
    pictures->records[pictures->windowsOf(false).back()].events->onThumbnailMouseMove();
    if (!downloads->complete(art(name + ".jpg"), FakePictureWindows::bytesOf(400, 300), "image/jpeg")) return 0;
    pictures->finishDecoding();
    return pictures->windowsOf(true).size() == 1u ? pictures->windowsOf(true).front() : 0;
  }
  // The pointer kept on the pop-up until it is fully zoomed in.
  void zoomFully(WindowId popup) {
    // The zoom needs 18 ticks from 0.1 to 1.0 at 0.05 a tick, so 40 leave room to spare while
    // still ending the loop if the zoom stalls. The loop also stops if the pop-up goes.
    for (int i = 0; i < 40 && pictures->exists(popup); ++i) {
      const EdgeRect at = pictures->records[popup].rect;
      // The cursor is set again before each tick because the pop-up's rectangle changes as it
      // grows and is shifted to stay within the work area; a fixed point could end up outside and
      // start the shrinking.
      pictures->cursor = {(at.left + at.right) / 2, (at.top + at.bottom) / 2};
      services.clock->advance(FEpicture::kZoomMillis);
    }
  }
};

TEST_F(PicturesTest, OnlyAPlainPictureNameWithImagesOnAsksForItsThumbnail) {
  struct Case {
    const char* line;
    bool imagesOff;
    std::vector<std::string> asked;
  } cases[] = {
      {"<resource picture=\"abc\"/>", false, {art("abc_t.jpg")}},
      {"<resource picture=\"0\"/>", false, {}},
      {"<resource picture=\"abc\"/>", true, {}},
      {"<resource picture=\"../etc/x\"/>", false, {}},
      {"<resource picture=\"\"/>", false, {}},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the comparison sees just this line's requests.
    downloads->urls.clear();
    // Assigned in both directions, so the one case with images off does not silence the cases
    // after it.
    MediaSwitches::instance().imagesOff = c.imagesOff;
    serverLine(std::string("Look.") + c.line);
    EXPECT_EQ(downloads->urls, c.asked) << c.line;
  }
  // The element shows no text of its own.
  EXPECT_EQ(paragraphs(story()).back(), "Look.");
}

TEST_F(PicturesTest, ADecodedThumbnailShowsBelowItsParagraphAndTheCacheSharesIt) {
  serverLine("One.<resource picture=\"abc\"/>");
  serverLine("Two.<resource picture=\"abc\"/>");
  EXPECT_EQ(downloads->urls.size(), 1u) << "the two share one download";
  ASSERT_TRUE(downloads->complete(art("abc_t.jpg"), FakePictureWindows::bytesOf(40, 30), "image/jpeg"));
  EXPECT_EQ(pictures->finishDecoding(), 1) << "one decoding for both";
  ASSERT_EQ(pictures->windowsOf(false).size(), 2u);
  EXPECT_EQ(story()->view().embeddedWindows().size(), 2u);
  const WindowId thumb = pictures->windowsOf(false).front();
  EXPECT_EQ(pictures->records[thumb].parent, story()->textArea());
  EXPECT_EQ(pictures->records[thumb].rect.width(), 40);
  // One reference for each thumbnail on show, though there was a single download and a single
  // decoding.
  EXPECT_EQ(PictureCache::instance().references(art("abc_t.jpg")), 2);

  // A third comes from the cache at once; closing two keeps the image for the last.
  serverLine("Three.<resource picture=\"abc\"/>");
  EXPECT_EQ(downloads->urls.size(), 1u);
  EXPECT_EQ(pictures->windowsOf(false).size(), 3u);
  pictures->destroyWindow(pictures->windowsOf(false)[0]);
  // Index 0 again on purpose: the first closing took its window off the list, so this closes the
  // second of the three.
  pictures->destroyWindow(pictures->windowsOf(false)[0]);
  EXPECT_EQ(FEpicture::count(), 1u);
  EXPECT_EQ(PictureCache::instance().references(art("abc_t.jpg")), 1);
  story()->clear();
  EXPECT_EQ(FEpicture::count(), 0u);
  EXPECT_EQ(PictureCache::instance().size(), 0u);
}

// A thumbnail is its picture's: however its paragraph goes, the window goes with the picture and
// the cache's entry, and the text keeps no place for it.
TEST_F(PicturesTest, AThumbnailGoesWithItsParagraphHoweverThatGoes) {
  ContentWindow::markSetupDone();
  const struct {
    const char* what;
    std::function<void(ScrollTextWindow&)> go;
  } cases[] = {
      {"the window cleared", [](ScrollTextWindow&) { serverLine("<clearStream id='pics'/>"); }},
      {"the scroll-back trimmed",
       [](ScrollTextWindow& w) {
         // With two paragraphs kept, the three lines that follow push the picture's paragraph out
         // of the text.
         w.setScrollBackLimit(2);
         for (const char* line : {"one", "two", "three"})
           serverLine(std::string("<pushStream id='pics'/>") + line + "<popStream/>");
       }},
      {"the window closed", [](ScrollTextWindow& w) { StreamRegistry::instance().destroy(&w); }},
  };
  for (const auto& c : cases) {
    serverLine("<streamWindow id='pics' title='Pictures'/>");
    ScrollTextWindow* window = findStreamWindow("spics");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->textArea(), 0u);
    serverLine("<pushStream id='pics'/>A map.<resource picture=\"abc\"/><popStream/>");
    // Succeeds in the later rounds only because the round before emptied the cache, so the same
    // name is downloaded afresh.
    ASSERT_TRUE(downloads->complete(art("abc_t.jpg"), FakePictureWindows::bytesOf(40, 30), "image/jpeg"));
    pictures->finishDecoding();
    ASSERT_EQ(pictures->windowsOf(false).size(), 1u) << c.what;
    c.go(*window);
    EXPECT_TRUE(pictures->windowsOf(false).empty()) << c.what;
    EXPECT_EQ(FEpicture::count(), 0u) << c.what;
    EXPECT_EQ(PictureCache::instance().size(), 0u) << c.what;
    // Looked up again instead of using the earlier pointer, which dangles once the last case has
    // destroyed the window.
    if (ScrollTextWindow* left = findStreamWindow("spics")) {
      EXPECT_TRUE(left->view().embeddedWindows().empty()) << c.what;
    }
  }
}

TEST_F(PicturesTest, WhatIsNoPictureIsDroppedWithADebugLineAndNoCacheEntry) {
  struct Case {
    const char* body;
    const char* type;
    const char* debug;
  } cases[] = {
      {"not a picture", "image/jpeg", "abc_t.jpg dropped"},
      {"PICTURE 0x30", "image/jpeg", "abc_t.jpg dropped"},
      {"PICTURE 40x30", "text/html", "abc_t.jpg wrong type [text/html]"},
  };
  for (const Case& c : cases) {
    // The first two cases expect the same text, so a line left from the first would let the second
    // pass wrongly.
    services.debug->clear();
    serverLine("Bad.<resource picture=\"abc\"/>");
    // The completion itself succeeds even for the wrong type; the refusal shows only in the debug
    // line and the absent window.
    ASSERT_TRUE(downloads->complete(art("abc_t.jpg"), c.body, c.type));
    pictures->finishDecoding();
    EXPECT_NE(debugText().find(c.debug), std::string::npos) << c.body << "\n" << debugText();
    EXPECT_TRUE(pictures->windowsOf(false).empty()) << c.body;
    EXPECT_EQ(PictureCache::instance().size(), 0u) << c.body;
    FEpicture::clearAll();
  }
}

TEST_F(PicturesTest, ThePointerOnTheThumbnailZoomsTheFullPictureInAndLeavingZoomsItOut) {
  serverLine("A map.<resource picture=\"abc\"/>");
  ASSERT_TRUE(downloads->complete(art("abc_t.jpg"), FakePictureWindows::bytesOf(40, 30), "image/jpeg"));
  pictures->finishDecoding();
  ASSERT_EQ(pictures->windowsOf(false).size(), 1u);
  const WindowId thumb = pictures->windowsOf(false).front();
  PictureEvents* events = pictures->records[thumb].events;
  events->onThumbnailMouseMove();
  events->onThumbnailMouseMove();
  EXPECT_EQ(downloads->urls.back(), art("abc.jpg"));
  EXPECT_EQ(downloads->urls.size(), 2u) << "asked once";
  EXPECT_TRUE(pictures->records[thumb].busy);
  ASSERT_TRUE(downloads->complete(art("abc.jpg"), FakePictureWindows::bytesOf(400, 300), "image/jpeg"));
  pictures->finishDecoding();
  ASSERT_EQ(pictures->windowsOf(true).size(), 1u);
  const WindowId popup = pictures->windowsOf(true).front();
  const EdgeRect start = pictures->records[popup].rect;
  EXPECT_EQ(start, pictures->records[thumb].rect) << "exactly over the thumbnail";

  // Inside: 0.05 a tick up to the full size, growing from the lower-left corner.
  const EdgeRect screen = pictures->screenRect(popup);
  // Five pixels inside the lower-left corner, the one that stays put, so the pointer is within the
  // pop-up at every size.
  pictures->cursor = {screen.left + 5, screen.bottom - 5};
  services.clock->advance(FEpicture::kZoomMillis);
  // The zoom starts at 40/400 = 0.1; one tick makes it 0.15, which is 60 by 45 of the 400x300
  // picture.
  EXPECT_EQ(pictures->records[popup].rect, (EdgeRect{start.left, start.bottom - 45, start.left + 60, start.bottom}));
  services.clock->advance(FEpicture::kZoomMillis * 40);
  EXPECT_EQ(pictures->records[popup].rect.width(), 400);
  EXPECT_DOUBLE_EQ(static_cast<FEpicture*>(events)->zoom(), 1.0);

  // Away: it shrinks and goes once narrower than the thumbnail; the next move asks again.
  pictures->cursor = {-100, -100};
  services.clock->advance(FEpicture::kZoomMillis);
  EXPECT_EQ(pictures->records[popup].rect.width(), 380);
  // From 0.95, 18 ticks bring the zoom to 0.05, a width of 20 against the thumbnail's 40, so 40
  // ticks surely close it.
  services.clock->advance(FEpicture::kZoomMillis * 40);
  EXPECT_TRUE(pictures->windowsOf(true).empty());
  events->onThumbnailMouseMove();
  // Thumbnail, full picture, and the full picture once more: it is not kept after its pop-up has
  // gone.
  EXPECT_EQ(downloads->urls.size(), 3u);
}

// The picture grows up and to the right from the thumbnail's lower-left corner, and is shifted
// only as far as the work area demands. With 100 pixels to the right, a width of 400 puts the left
// edge at 100 - 400 = -300; with 100 above, a height of 300 puts the bottom at 200. The last area
// is 200x150, so the 400x300 picture is halved and fills it exactly.
TEST_F(PicturesTest, TheZoomIsAWindowOfItsOwnThatShowsWholeOnTheMonitorWhereverTheThumbnailIs) {
  // Where the thumbnail's lower-left corner is on the screen, and the work areas around it.
  const struct {
    const char* where;
    int left, above, right, below;  // the area's edges from the thumbnail's lower-left corner
    EdgeRect expected;              // from the same corner
  } cases[] = {
      {"in the middle of the monitor", 600, 600, 600, 600, {0, -300, 400, 0}},
      {"near the monitor's right edge", 600, 600, 100, 600, {-300, -300, 100, 0}},
      {"near the monitor's top", 600, 100, 600, 600, {0, -100, 400, 200}},
      {"on a monitor smaller than the picture", 40, 100, 160, 50, {-40, -100, 160, 50}},
  };
  int shown = 0;
  for (const auto& c : cases) {
    // Drops the previous case's pop-up, since zoomOpened accepts exactly one on show.
    FEpicture::clearAll();
    pictures->workArea = {};
    // A new name for each case gives it downloads of its own, whatever the cache held before.
    const WindowId popup = zoomOpened("chart" + std::to_string(++shown));
    ASSERT_NE(popup, 0u) << c.where;
    const WindowId thumb = pictures->windowsOf(false).back();
    const EdgeRect thumbOnScreen = pictures->screenRect(thumb);
    EXPECT_EQ(pictures->records[popup].parent, 0u) << c.where << ": no window of the text clips it";
    EXPECT_EQ(pictures->records[popup].rect, thumbOnScreen) << c.where << ": it starts over the thumbnail";
    const skin::Point corner{thumbOnScreen.left, thumbOnScreen.bottom};
    // Set only after the pop-up opens, because the area is measured from where the thumbnail
    // turned out to lie.
    pictures->workArea = {corner.x - c.left, corner.y - c.above, corner.x + c.right, corner.y + c.below};
    zoomFully(popup);
    const EdgeRect at = pictures->records[popup].rect;
    EXPECT_EQ(at, (EdgeRect{corner.x + c.expected.left, corner.y + c.expected.top, corner.x + c.expected.right,
                            corner.y + c.expected.bottom}))
        << c.where;
    // The zoom counts towards the size that fits, not the picture's own: it reaches 1.0 even where
    // the picture is shown at half size.
    EXPECT_DOUBLE_EQ(static_cast<FEpicture*>(pictures->records[thumb].events)->zoom(), 1.0) << c.where;
  }
}

}  // namespace
}  // namespace kestrane::test
