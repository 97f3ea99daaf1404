// A GIF decodes to what the toolkit's own decoding gave the rest of the program: its frame's
// colours as the palette, and the transparent colour as a magenta mask (a magenta of the picture's
// own moved aside so that it stays visible).
#include "kestrane/core/ui/wx/WxPictureDecoding.h"

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/palette.h>

#include <string>

#include "support/kestrane/core/ui/PictureBytes.h"

namespace kestrane {
namespace {

TEST(WxPictureDecoding, AGifsTransparentColourBecomesTheMagentaMask) {
  prepareWxPictureDecoding();
  // Index 1 is transparent; index 2 is made magenta in the screen's table.
  std::string bytes = test::gifOf({3, 1, {0, 1, 2}, 2, false, false, 1});
  bytes[13 + 6] = '\xff';
  bytes[13 + 7] = '\0';
  bytes[13 + 8] = '\xff';
  std::string refusal;
  const wxImage image = decodeWxPicture(bytes, PictureLimits{}, PictureKind::Gif, &refusal);
  ASSERT_TRUE(image.IsOk()) << refusal;
  ASSERT_EQ(image.GetWidth(), 3);
  EXPECT_TRUE(image.HasMask());
  EXPECT_EQ(image.GetMaskRed(), 255);
  EXPECT_EQ(image.GetMaskGreen(), 0);
  EXPECT_EQ(image.GetMaskBlue(), 255);
  EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), wxColour(0, 255, 7));
  EXPECT_EQ(wxColour(image.GetRed(1, 0), image.GetGreen(1, 0), image.GetBlue(1, 0)), wxColour(255, 0, 255));
  EXPECT_EQ(wxColour(image.GetRed(2, 0), image.GetGreen(2, 0), image.GetBlue(2, 0)), wxColour(255, 0, 254));
  ASSERT_TRUE(image.HasPalette());
  EXPECT_EQ(image.GetPalette().GetColoursCount(), 4);

  // Cut before its data ends, it is refused with a reason.
  EXPECT_FALSE(decodeWxPicture(bytes.substr(0, bytes.size() - 2), PictureLimits{}, PictureKind::Gif, &refusal).IsOk());
  EXPECT_EQ(refusal, "the picture did not decode");
}

}  // namespace
}  // namespace kestrane
