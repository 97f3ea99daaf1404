// The one budget of decoded pictures: the same bytes for the same showing are decoded once and
// held once, the bytes once for all their showings in a session, a picture is kept no larger than
// it is shown, and one beyond the budget (with what it holds) is refused before decoding, with a
// debug line. The bytes it keeps for decoding count once however many wait for them.
#include "kestrane/core/ui/wx/WxPictureBudget.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/ui/wx/WxPictureDecoding.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/ui/PictureBytes.h"

namespace kestrane {
namespace {

std::string png(int width, int height) {
  prepareWxPictureDecoding();
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
  wxMemoryOutputStream stream;
  EXPECT_TRUE(image.SaveFile(stream, wxBITMAP_TYPE_PNG));
  std::string bytes(stream.GetSize(), '\0');
  stream.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

PictureRequest request(const char* role, wxSize shownAt = wxSize(0, 0), bool keepsProportions = true) {
  PictureRequest r;
  r.role = role;
  r.shownAt = shownAt;
  r.keepsProportions = keepsProportions;
  return r;
}

class WxPictureBudgetTest : public ::testing::Test {
 protected:
  WxPictureBudgetTest() { clientFlags().debugOutput = true; }
  std::string debugText() const { return services.debug->text(); }

  test::ClientTestServices services;
};

TEST_F(WxPictureBudgetTest, TheSameBytesForTheSameShowingAreHeldOnce) {
  auto budget = std::make_shared<WxPictureBudget>(100000);
  const std::string bytes = png(60, 40);
  std::shared_ptr<const wxImage> a = budget->picture(bytes, request("Map picture"));
  std::shared_ptr<const wxImage> b = budget->picture(bytes, request("Map picture"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b) << "one copy";
  EXPECT_EQ(budget->pixelsHeld(), 2400);
  // Another showing of the same bytes is a copy of its own.
  std::shared_ptr<const wxImage> small = budget->picture(bytes, request("Dialog image", wxSize(30, 20), false));
  ASSERT_NE(small, nullptr);
  EXPECT_NE(small, a);
  EXPECT_EQ(budget->pixelsHeld(), 3000);
  // The pixels come back with the last holder of each.
  a.reset();
  EXPECT_EQ(budget->pixelsHeld(), 3000);
  b.reset();
  EXPECT_EQ(budget->pixelsHeld(), 600);
  // A picture may outlive its budget.
  budget.reset();
  small.reset();
}

// A dialog's controls showing one picture at twenty sizes: one decoding, twenty copies; the same
// bytes come again in another copy of their own (another download) and find the copies made.
TEST_F(WxPictureBudgetTest, ASessionDecodesTheBytesOnceForEverySizeTheyAreShownAt) {
  WxPictureBudget budget;
  const std::string bytes = png(400, 300);
  std::vector<std::shared_ptr<const wxImage>> shown;
  std::int64_t pixels = 0;
  {
    WxPictureBudget::Session session(budget, bytes);
    for (int k = 1; k <= 20; ++k) {
      shown.push_back(session.picture(request("Dialog image", wxSize(20 + k, 20 + k), false)).image);
      ASSERT_NE(shown.back(), nullptr);
      EXPECT_EQ(shown.back()->GetSize(), wxSize(20 + k, 20 + k));
      pixels += (20 + k) * (20 + k);
    }
  }
  EXPECT_EQ(budget.decodes(), 1);
  EXPECT_EQ(budget.pixelsHeld(), pixels) << "the picture at its own size went with the session";
  const std::string again = bytes;
  EXPECT_EQ(budget.decode(again, request("Dialog image", wxSize(25, 25), false)).image, shown[4]);
  EXPECT_EQ(budget.decodes(), 1);

  // Bytes that do not decode are tried once.
  std::string broken = bytes;
  broken.resize(broken.size() / 2);
  WxPictureBudget::Session session(budget, broken);
  for (int k = 1; k <= 3; ++k) {
    const WxPictureBudget::Decoded decoded = session.picture(request("Dialog image", wxSize(k, k), false));
    EXPECT_EQ(decoded.image, nullptr);
    EXPECT_EQ(decoded.refusal, "Dialog image refused: the picture did not decode");
  }
  EXPECT_EQ(budget.decodes(), 2);
}

// The bytes of pictures waiting to be decoded (a dialog's twenty controls waiting for one picture)
// are kept once, within the budget's bytes, and given back with their last holder.
TEST_F(WxPictureBudgetTest, BytesKeptForDecodingCountOnceAndWithinTheBudget) {
  WxPictureBudget budget(WxPictureBudget::kDefaultPixels, 1000);
  const auto a = std::make_shared<const std::string>(600, 'a');
  std::vector<std::shared_ptr<const std::string>> holders;
  for (int i = 0; i < 20; ++i) {
    WxPictureBudget::KeptBytes kept = budget.keepBytes(a, "Dialog image");
    ASSERT_NE(kept.bytes, nullptr) << kept.refusal;
    EXPECT_EQ(kept.bytes.get(), a.get()) << "the copy itself, not another";
    holders.push_back(std::move(kept.bytes));
  }
  EXPECT_EQ(budget.bytesKept(), 600);
  const auto b = std::make_shared<const std::string>(*a);
  const WxPictureBudget::KeptBytes refused = budget.keepBytes(b, "Story picture");
  EXPECT_EQ(refused.bytes, nullptr);
  EXPECT_EQ(refused.refusal,
            "Story picture refused: its 600 bytes would take the bytes kept for pictures waiting to be decoded beyond "
            "their budget of 1000 (600 kept)");
  holders.resize(1);
  EXPECT_EQ(budget.bytesKept(), 600);
  holders.clear();
  EXPECT_EQ(budget.bytesKept(), 0);
  EXPECT_EQ(a.use_count(), 1) << "the budget keeps nothing of them";
  EXPECT_NE(budget.keepBytes(b, "Story picture").bytes, nullptr);
  EXPECT_EQ(budget.bytesKept(), 0);
}

TEST_F(WxPictureBudgetTest, APictureIsKeptNoLargerThanItIsShown) {
  WxPictureBudget budget;
  const std::string bytes = png(400, 300);
  const struct {
    const char* what;
    wxSize shownAt;
    bool keepsProportions;
    wxSize kept;
  } cases[] = {
      {"its own size", {0, 0}, true, {400, 300}},
      {"stretched over a 40 x 40 control", {40, 40}, false, {40, 40}},
      {"stretched over a control wider than it", {1000, 40}, false, {400, 40}},
      {"within a screen of 200 x 200", {200, 200}, true, {200, 150}},
      {"within a larger screen", {1920, 1080}, true, {400, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<const wxImage> image =
        budget.picture(bytes, request("Story picture", c.shownAt, c.keepsProportions));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSize(), c.kept);
    EXPECT_EQ(budget.pixelsHeld(), std::int64_t{c.kept.x} * c.kept.y);
  }
}

TEST_F(WxPictureBudgetTest, APictureBeyondTheRoomLeftIsRefusedWithADebugLine) {
  WxPictureBudget budget(5000);
  const std::shared_ptr<const wxImage> held = budget.picture(png(60, 40), request("Map picture"));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(budget.picture(png(60, 60), request("Dialog image", wxSize(10, 10), false)), nullptr)
      << "its size is checked before decoding, not the size it would be kept at";
  EXPECT_NE(debugText().find("Dialog image refused: a PNG picture of 60 x 60 has 3600 pixels, above 2600 (pictures "
                             "hold 2400 of their budget of 5000 pixels)\n"),
            std::string::npos)
      << debugText();
  // What the one it replaces holds alone is free for it.
  std::shared_ptr<const wxImage> replaced = budget.picture(png(10, 10), request("Map icon"));
  ASSERT_NE(replaced, nullptr);
  EXPECT_NE(budget.picture(png(20, 130), request("Map icon"), replaced), nullptr);
}

// Small files that claim sizes whose decoding alone would take hundreds of megabytes, however
// small they are shown: refused before any decoder sees them.
TEST_F(WxPictureBudgetTest, PicturesClaimingMorePixelsThanTheBudgetAreRefusedBeforeDecoding) {
  WxPictureBudget budget;
  const std::string rle8 = test::rle8Bomb();
  ASSERT_EQ(rle8.size(), 1208u);
  const struct {
    const char* what;
    std::string bytes;
    const char* refusal;
  } cases[] = {
      {"RLE8 bitmap", rle8, "Dialog image refused: a BMP picture of 8192 x 8190 has 67092480 pixels, above 33554432"},
      {"progressive JPEG", test::jpegHeaderBytes(8192, 8192, 0xC2),
       "Dialog image refused: a JPEG picture of 8192 x 8192 has 67108864 pixels, above 33554432"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(budget.picture(c.bytes, request("Dialog image", wxSize(40, 40), false)), nullptr);
    EXPECT_NE(debugText().find(c.refusal), std::string::npos) << debugText();
  }
  EXPECT_EQ(budget.pixelsHeld(), 0);
}

}  // namespace
}  // namespace kestrane
