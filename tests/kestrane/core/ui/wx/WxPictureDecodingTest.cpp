// A GIF and a JPEG decode to what the toolkit's own decoding gave the rest of the program: a GIF's
// frame's colours as the palette, and the transparent colour as a magenta mask (a magenta of the
// picture's own moved aside so that it stays visible); a JPEG's pixels exactly. A JPEG's decoding
// stops when asked.
#include "kestrane/core/ui/wx/WxPictureDecoding.h"

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// After <cstdio>: it uses FILE.
#include <jpeglib.h>

#include "kestrane/core/ui/wx/WxJpegDecoding.h"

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

// A JPEG of width x height in the colour space, of a pattern of its channels, as an encoder makes
// one (progressive when asked).
std::string jpegOf(int width, int height, J_COLOR_SPACE space, int channels, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = channels;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width * channels));
  while (info.next_scanline < info.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>(i * 7 + info.next_scanline * 13);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return bytes;
}

TEST(WxPictureDecoding, AJpegDecodesToTheToolkitsPixels) {
  prepareWxPictureDecoding();
  const std::string rgb = jpegOf(200, 120, JCS_RGB, 3, false);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"RGB", rgb},
      {"grey", jpegOf(16, 9, JCS_GRAYSCALE, 1, false)},
      {"CMYK", jpegOf(20, 12, JCS_CMYK, 4, false)},
      {"progressive", jpegOf(33, 17, JCS_RGB, 3, true)},
      {"cut short", rgb.substr(0, rgb.size() * 3 / 4)},
      {"progressive, with little of its data", test::progressiveJpeg(48, 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    wxImage expected;
    const wxLogNull quiet;
    wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
    ASSERT_TRUE(expected.LoadFile(stream, wxBITMAP_TYPE_JPEG));
    const wxImage image = decodeWxJpeg(c.bytes);
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetSize(), expected.GetSize());
    EXPECT_EQ(std::memcmp(image.GetData(), expected.GetData(), 3u * image.GetWidth() * image.GetHeight()), 0);
    EXPECT_FALSE(image.HasAlpha());
  }
  EXPECT_FALSE(decodeWxJpeg(rgb.substr(0, 20)).IsOk()) << "no header";
}

// A JPEG that takes seconds to decode (5,600 x 5,600 from 222 bytes) stops as soon as it is asked.
TEST(WxPictureDecoding, AJpegsDecodingStopsWhenAsked) {
  prepareWxPictureDecoding();
  const std::atomic<bool> stop{true};
  std::string refusal;
  EXPECT_FALSE(
      decodeWxPicture(test::progressiveJpeg(5600, 5600), PictureLimits{}, PictureKind::Jpeg, &refusal, &stop).IsOk());
  EXPECT_EQ(refusal, "its decoding was stopped");
}

}  // namespace
}  // namespace kestrane
