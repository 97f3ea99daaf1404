#pragma once
// Picture files made byte by byte, with whatever size their header should claim: a hostile
// server's picture bombs, and small valid pictures beside them.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrane::test {

inline void putLe(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void putBe(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * (count - 1 - i))) & 0xFF);
}

// A BMP with a 40-byte header claiming width x height (negative height: top-down); compression 1
// is RLE8. Rows of zero bytes follow, whatever the header claims (a few of them).
inline std::string bmpBytes(std::int32_t width, std::int32_t height, int bitsPerPixel = 24, int compression = 0,
                            std::size_t pixelBytes = 64) {
  const std::size_t palette = bitsPerPixel <= 8 ? 4u << bitsPerPixel : 0;
  std::string bytes(14 + 40 + palette + pixelBytes, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  putLe(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
  putLe(bytes, 10, static_cast<std::uint32_t>(14 + 40 + palette), 4);
  putLe(bytes, 14, 40, 4);
  putLe(bytes, 18, static_cast<std::uint32_t>(width), 4);
  putLe(bytes, 22, static_cast<std::uint32_t>(height), 4);
  putLe(bytes, 26, 1, 2);
  putLe(bytes, 28, static_cast<std::uint32_t>(bitsPerPixel), 2);
  putLe(bytes, 30, static_cast<std::uint32_t>(compression), 4);
  return bytes;
}

// A 24-bit BMP of width x height pixels of one colour.
inline std::string bmpOfColour(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  std::string bytes = bmpBytes(width, height, 24, 0, row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54 + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
      bytes[at] = static_cast<char>(blue);
      bytes[at + 1] = static_cast<char>(green);
      bytes[at + 2] = static_cast<char>(red);
    }
  }
  return bytes;
}

// 1,208 bytes claiming 8,192 x 8,190 pixels of 8 bits in RLE8: a zero palette, 64 runs of 16
// pixels, the end of the bitmap. Decoded whole, they take hundreds of megabytes.
inline std::string rle8Bomb() {
  std::string bytes = bmpBytes(8192, 8190, 8, 1, 130);
  const std::size_t pixels = 14 + 40 + 1024;
  for (std::size_t i = 0; i < 64; ++i) {
    bytes[pixels + 2 * i] = 0x10;
    bytes[pixels + 2 * i + 1] = 0x01;
  }
  bytes[pixels + 128] = 0x00;
  bytes[pixels + 129] = 0x01;
  return bytes;
}

struct GifFrame {
  int width = 1;
  int height = 1;
};

// A GIF of a logical screen and frames of their sizes, each with one code of data; extensions
// between the frames when asked.
inline std::string gifBytes(int screenWidth, int screenHeight, const std::vector<GifFrame>& frames,
                            bool extensions = false) {
  std::string bytes = "GIF89a";
  bytes.resize(13, '\0');
  putLe(bytes, 6, static_cast<std::uint32_t>(screenWidth), 2);
  putLe(bytes, 8, static_cast<std::uint32_t>(screenHeight), 2);
  bytes[10] = static_cast<char>(0x80);  // a global table of two colours
  bytes += std::string("\0\0\0\xff\xff\xff", 6);
  for (const GifFrame& frame : frames) {
    if (extensions) bytes += std::string("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
    std::string descriptor(10, '\0');
    descriptor[0] = 0x2C;
    putLe(descriptor, 5, static_cast<std::uint32_t>(frame.width), 2);
    putLe(descriptor, 7, static_cast<std::uint32_t>(frame.height), 2);
    bytes += descriptor;
    bytes += std::string("\x02\x02\x4c\x01\x00", 5);
  }
  bytes += '\x3b';
  return bytes;
}

// A frame's colour indices packed as a GIF's codes (a plain encoder: the table grows to 12 bits
// and starts again with a clear code before it is full), in sub-blocks with their terminator.
inline std::string gifCodes(const std::vector<std::uint8_t>& indices, int codeSize) {
  const int clear = 1 << codeSize;
  std::string packed;
  std::uint32_t held = 0;
  int heldBits = 0;
  int bits = codeSize + 1;
  int next = clear + 2;
  bool afterClear = true;
  std::map<std::pair<int, int>, int> table;
  // A code as wide as the decoder then reads it: it adds an entry for every code but the first
  // after a clear, one code behind the encoder.
  auto emit = [&](int code) {
    held |= static_cast<std::uint32_t>(code) << heldBits;
    for (heldBits += bits; heldBits >= 8; heldBits -= 8, held >>= 8) packed += static_cast<char>(held & 0xFF);
    if (code == clear) {
      bits = codeSize + 1;
      next = clear + 2;
      afterClear = true;
      table.clear();
    } else if (afterClear) {
      afterClear = false;
    } else if (++next == (1 << bits) && bits < 12) {
      ++bits;
    }
  };
  emit(clear);
  int string = indices.empty() ? 0 : indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const auto found = table.find({string, indices[i]});
    if (found != table.end()) {
      string = found->second;
      continue;
    }
    emit(string);
    const int entry = clear + 2 + static_cast<int>(table.size());
    if (entry < 4000)
      table[{string, indices[i]}] = entry;
    else
      emit(clear);
    string = indices[i];
  }
  if (!indices.empty()) emit(string);
  emit(clear + 1);
  if (heldBits > 0) packed += static_cast<char>(held & 0xFF);
  std::string blocks(1, static_cast<char>(codeSize));
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::string part = packed.substr(at, 255);
    blocks += static_cast<char>(part.size());
    blocks += part;
  }
  return blocks + '\0';
}

struct GifPicture {
  int width = 1;
  int height = 1;
  std::vector<std::uint8_t> indices;  // in the order the codes carry them
  int codeSize = 2;
  bool localColours = false;  // the frame's own table of 1 << codeSize greys, else the screen's
  bool interlaced = false;
  int transparent = -1;
};

// A GIF of one frame of the picture's indices; the screen's table holds 1 << codeSize colours
// (index i: red i, green 255 - i, blue 7).
inline std::string gifOf(const GifPicture& picture) {
  const int colours = 1 << picture.codeSize;
  const auto tableFlags = static_cast<std::uint32_t>(0x80 | (picture.codeSize - 1));
  std::string bytes = "GIF89a";
  bytes.resize(13, '\0');
  putLe(bytes, 6, static_cast<std::uint32_t>(picture.width), 2);
  putLe(bytes, 8, static_cast<std::uint32_t>(picture.height), 2);
  bytes[10] = static_cast<char>(tableFlags);
  for (int i = 0; i < colours; ++i) bytes += {static_cast<char>(i), static_cast<char>(255 - i), '\7'};
  if (picture.transparent >= 0)
    bytes += std::string("\x21\xf9\x04\x01\0\0", 6) + static_cast<char>(picture.transparent) + '\0';
  std::string descriptor(10, '\0');
  descriptor[0] = 0x2C;
  putLe(descriptor, 5, static_cast<std::uint32_t>(picture.width), 2);
  putLe(descriptor, 7, static_cast<std::uint32_t>(picture.height), 2);
  descriptor[9] = static_cast<char>((picture.localColours ? tableFlags : 0) | (picture.interlaced ? 0x40 : 0));
  bytes += descriptor;
  if (picture.localColours) {
    for (int i = 0; i < colours; ++i) bytes += std::string(3, static_cast<char>(i));
  }
  return bytes + gifCodes(picture.indices, picture.codeSize) + '\x3b';
}

// The signature and header chunk of a PNG claiming width x height (no picture data).
inline std::string pngHeaderBytes(std::uint32_t width, std::uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  bytes.resize(33, '\0');
  putBe(bytes, 16, width, 4);
  putBe(bytes, 20, height, 4);
  bytes[24] = 8;  // bit depth
  bytes[25] = 2;  // colour type: RGB
  return bytes;
}

// The start of a JPEG up to its frame header claiming width x height, after an application
// segment and fill bytes.
inline std::string jpegHeaderBytes(std::uint16_t width, std::uint16_t height, unsigned frameMarker = 0xC0) {
  std::string bytes("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xff", 10);
  std::string frame(11, '\0');
  frame[0] = static_cast<char>(frameMarker);
  putBe(frame, 1, 11, 2);
  frame[3] = 8;
  putBe(frame, 4, height, 2);
  putBe(frame, 6, width, 2);
  frame[8] = 1;
  return bytes + frame;
}

// A 1 x 1 BMP of 24 bits whose pixel is of the colour (0xRRGGBB), followed by that many bytes of
// padding.
inline std::string paddedBmp(std::uint32_t rgb, std::size_t padding) {
  std::string bytes = bmpBytes(1, 1, 24, 0, 4 + padding);
  for (int c = 0; c < 3; ++c) bytes[54 + c] = static_cast<char>((rgb >> (8 * c)) & 0xFF);
  return bytes;
}

// A progressive JPEG of three components claiming width x height, 222 bytes: its one scan (the
// first of the DC coefficients, all zero) ends long before the picture does, and a decoder makes
// the whole of it, grey, from what is there.
inline std::string progressiveJpeg(std::uint16_t width, std::uint16_t height) {
  std::string bytes("\xff\xd8", 2);
  bytes += std::string("\xff\xdb\x00\x43\x00", 5) + std::string(64, '\x01');
  std::string frame("\xff\xc2\x00\x11\x08\0\0\0\0\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 19);
  putBe(frame, 5, height, 2);
  putBe(frame, 7, width, 2);
  bytes += frame;
  // One code, of one bit, for a difference of 0.
  bytes += std::string("\xff\xc4\x00\x14\x00\x01", 6) + std::string(15, '\0') + std::string(1, '\0');
  bytes += std::string("\xff\xda\x00\x0c\x03\x01\x00\x02\x00\x03\x00\x00\x00\x00", 14);
  bytes += std::string(94, '\0');
  return bytes + std::string("\xff\xd9", 2);
}

}  // namespace kestrane::test
