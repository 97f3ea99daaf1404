// Pictures in the text: the thumbnail asked for, shared through the cache, dropped when it does not
// decode, and the full picture zooming in a pop-up over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/link/media/PictureCache.h"
#include "tests/kestrane/link/media/MediaFixture.h"

namespace kestrane::test {
namespace {

class PicturesTest : public MediaFixture {
 protected:
  static std::string art(const std::string& file) { return portalBaseUrl() + "pnx/DR-art/" + file; }
  void SetUp() override { story(); }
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
    downloads->urls.clear();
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
  EXPECT_EQ(PictureCache::instance().references(art("abc_t.jpg")), 2);

  // A third comes from the cache at once; closing two keeps the image for the last.
  serverLine("Three.<resource picture=\"abc\"/>");
  EXPECT_EQ(downloads->urls.size(), 1u);
  EXPECT_EQ(pictures->windowsOf(false).size(), 3u);
  pictures->destroyWindow(pictures->windowsOf(false)[0]);
  pictures->destroyWindow(pictures->windowsOf(false)[0]);
  EXPECT_EQ(FEpicture::count(), 1u);
  EXPECT_EQ(PictureCache::instance().references(art("abc_t.jpg")), 1);
  story()->clear();
  EXPECT_EQ(FEpicture::count(), 0u);
  EXPECT_EQ(PictureCache::instance().size(), 0u);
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
    services.debug->clear();
    serverLine("Bad.<resource picture=\"abc\"/>");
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
  pictures->cursor = {screen.left + 5, screen.bottom - 5};
  services.clock->advance(FEpicture::kZoomMillis);
  EXPECT_EQ(pictures->records[popup].rect, (EdgeRect{start.left, start.bottom - 45, start.left + 60, start.bottom}));
  services.clock->advance(FEpicture::kZoomMillis * 40);
  EXPECT_EQ(pictures->records[popup].rect.width(), 400);
  EXPECT_DOUBLE_EQ(static_cast<FEpicture*>(events)->zoom(), 1.0);

  // Away: it shrinks and goes once narrower than the thumbnail; the next move asks again.
  pictures->cursor = {-100, -100};
  services.clock->advance(FEpicture::kZoomMillis);
  EXPECT_EQ(pictures->records[popup].rect.width(), 380);
  services.clock->advance(FEpicture::kZoomMillis * 40);
  EXPECT_TRUE(pictures->windowsOf(true).empty());
  events->onThumbnailMouseMove();
  EXPECT_EQ(downloads->urls.size(), 3u);
}

}  // namespace
}  // namespace kestrane::test
