#include "kestrane/core/ui/GifFrame.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "kestrane/core/ui/PictureByteReader.h"

namespace kestrane {
namespace {

constexpr std::size_t kScreenBytes = 13;
constexpr std::size_t kDescriptorBytes = 10;
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// Where the n-th row decoded goes: an interlaced frame comes every 8th row from 0, every 8th
// from 4, every 4th from 2, then every 2nd from 1.
int rowOf(int n, int height, bool interlaced) {
  if (!interlaced) return n;
  struct Pass {
    int first;
    int step;
  };
  constexpr Pass kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  for (const Pass& pass : kPasses) {
    const int rows = pass.first < height ? (height - pass.first + pass.step - 1) / pass.step : 0;
    if (n < rows) return pass.first + n * pass.step;
    n -= rows;
  }
  return height;  // past the frame
}

// Unpacks the codes into the frame's indices; false on a code that names no string. Data that
// ends before the end code ends the frame there, as decoders do.
class CodeUnpacker {
 public:
  CodeUnpacker(GifFrame& frame, bool interlaced) : frame_(frame), interlaced_(interlaced) {}

  bool unpack(std::string_view data, int codeSize) {
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    int bits = codeSize + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint8_t firstOfPrevious = 0;
    std::uint32_t held = 0;
    int heldBits = 0;
    std::size_t at = 0;
    for (;;) {
      while (heldBits < bits && at < data.size()) {
        held |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at++])) << heldBits;
        heldBits += 8;
      }
      if (heldBits < bits || done()) return true;
      const int code = static_cast<int>(held & ((1u << bits) - 1));
      held >>= bits;
      heldBits -= bits;
      if (code == clear) {
        bits = codeSize + 1;
        next = clear + 2;
        previous = -1;
        continue;
      }
      if (code == end) return true;
      if (previous < 0) {
        if (code > clear) return false;
        put(static_cast<std::uint8_t>(code));
        previous = code;
        firstOfPrevious = static_cast<std::uint8_t>(code);
        continue;
      }
      if (code > next) return false;
      // The string of the code, last index first; the table's next entry is the previous
      // string and its own first index.
      std::size_t depth = 0;
      int walk = code;
      if (code == next) {
        stack_[depth++] = firstOfPrevious;
        walk = previous;
      }
      while (walk > end) {
        stack_[depth++] = suffix_[walk];
        walk = prefix_[walk];
      }
      const auto first = static_cast<std::uint8_t>(walk);
      stack_[depth++] = first;
      while (depth > 0) put(stack_[--depth]);
      if (next < kTableSize) {
        prefix_[next] = static_cast<std::uint16_t>(previous);
        suffix_[next] = first;
        ++next;
        if (next == (1 << bits) && bits < kMaxCodeBits) ++bits;
      }
      previous = code;
      firstOfPrevious = first;
    }
  }

 private:
  bool done() const { return row_ >= frame_.height; }

  void put(std::uint8_t index) {
    if (done()) return;
    const int y = rowOf(row_, frame_.height, interlaced_);
    if (y < frame_.height)
      frame_.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame_.width) + column_] = index;
    if (++column_ == frame_.width) {
      column_ = 0;
      ++row_;
    }
  }

  GifFrame& frame_;
  bool interlaced_;
  int row_ = 0;
  int column_ = 0;
  std::array<std::uint16_t, kTableSize> prefix_{};
  std::array<std::uint8_t, kTableSize> suffix_{};
  // A string is at most one index longer than the table has entries.
  std::array<std::uint8_t, kTableSize + 1> stack_{};
};

}  // namespace

std::optional<GifFrame> decodeGifFirstFrame(std::string_view bytes, std::int64_t maxPixels) {
  const PictureByteReader in(bytes);
  if (!in.has(0, kScreenBytes) || (!in.startsWith("GIF87a") && !in.startsWith("GIF89a"))) return std::nullopt;
  const int screenColours = gifTableColours(in.byte(10));
  std::size_t at = kScreenBytes + 3 * static_cast<std::size_t>(screenColours);
  if (!in.has(0, at)) return std::nullopt;
  GifFrame frame;
  std::copy_n(bytes.data() + kScreenBytes, 3 * screenColours, frame.colours.begin());
  frame.colourCount = screenColours;
  while (in.has(at, 2) && in.byte(at) == 0x21) {
    // The control block: flags, delay, and the transparent colour when the flags say so.
    if (in.byte(at + 1) == 0xF9 && in.has(at + 2, 5) && in.byte(at + 2) >= 4)
      frame.transparent = (in.byte(at + 3) & 1) != 0 ? std::optional<int>(in.byte(at + 6)) : std::nullopt;
    const std::optional<std::size_t> after = gifSubBlocksEnd(in, at + 2);
    if (!after) return std::nullopt;
    at = *after;
  }
  if (!in.has(at, kDescriptorBytes) || in.byte(at) != 0x2C) return std::nullopt;
  frame.width = static_cast<int>(in.le16(at + 5));
  frame.height = static_cast<int>(in.le16(at + 7));
  const unsigned flags = in.byte(at + 9);
  if (frame.width == 0 || frame.height == 0 || std::int64_t{frame.width} * frame.height > maxPixels)
    return std::nullopt;
  at += kDescriptorBytes;
  if (const int colours = gifTableColours(flags); colours > 0) {
    if (!in.has(at, 3 * static_cast<std::size_t>(colours))) return std::nullopt;
    frame.colours.fill(0);
    std::copy_n(bytes.data() + at, 3 * colours, frame.colours.begin());
    frame.colourCount = colours;
    at += 3 * static_cast<std::size_t>(colours);
  }
  if (!in.has(at, 1)) return std::nullopt;
  const int codeSize = static_cast<int>(in.byte(at));
  if (codeSize < 2 || codeSize > 8) return std::nullopt;
  std::string data;
  if (!gifSubBlocksEnd(in, at + 1, &data)) return std::nullopt;
  // What the data does not reach stays clear.
  frame.indices.assign(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height),
                       static_cast<std::uint8_t>(frame.transparent.value_or(0)));
  CodeUnpacker unpacker(frame, (flags & 0x40) != 0);
  if (!unpacker.unpack(data, codeSize)) return std::nullopt;
  return frame;
}

}  // namespace kestrane
