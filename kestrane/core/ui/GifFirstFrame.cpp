#include "kestrane/core/ui/GifFirstFrame.h"

#include <cstddef>
#include <cstdint>

namespace kestrane {
namespace {

constexpr std::size_t kScreenBytes = 13;
constexpr std::size_t kDescriptorBytes = 10;
constexpr int kMaxCodeBits = 12;

class GifReader {
 public:
  explicit GifReader(std::string_view bytes) : bytes_(bytes) {}
  bool has(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
  unsigned byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::string_view slice(std::size_t at, std::size_t count) const { return bytes_.substr(at, count); }

 private:
  std::string_view bytes_;
};

std::size_t gifTableBytes(unsigned flags) { return (flags & 0x80) != 0 ? 3u << ((flags & 7) + 1) : 0; }

// The data of the sub-blocks from at, joined; the position after their terminator. Nothing when
// the bytes end before it.
std::optional<std::size_t> joinSubBlocks(const GifReader& in, std::size_t at, std::string* joined) {
  while (in.has(at, 1)) {
    const std::size_t length = in.byte(at);
    if (length == 0) return at + 1;
    if (!in.has(at + 1, length)) return std::nullopt;
    if (joined != nullptr) joined->append(in.slice(at + 1, length));
    at += 1 + length;
  }
  return std::nullopt;
}

// Whether the codes can be followed as a decoder follows them: every code names a colour, the
// table's next entry, or a string already in the table, and the first after a clear is a colour.
// Data that ends without the end code ends the picture there, as decoders do.
bool codesFollow(std::string_view data, int codeSize) {
  const int clear = 1 << codeSize;
  const int end = clear + 1;
  int bits = codeSize + 1;
  int next = clear + 2;
  bool afterClear = true;
  std::uint32_t held = 0;
  int heldBits = 0;
  std::size_t at = 0;
  for (;;) {
    while (heldBits < bits && at < data.size()) {
      held |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at++])) << heldBits;
      heldBits += 8;
    }
    if (heldBits < bits) return true;
    const int code = static_cast<int>(held & ((1u << bits) - 1));
    held >>= bits;
    heldBits -= bits;
    if (code == clear) {
      bits = codeSize + 1;
      next = clear + 2;
      afterClear = true;
      continue;
    }
    if (code == end) return true;
    if (afterClear) {
      if (code > clear) return false;
      afterClear = false;
      continue;
    }
    if (code > next) return false;
    if (next < (1 << kMaxCodeBits)) {
      ++next;
      if (next == (1 << bits) && bits < kMaxCodeBits) ++bits;
    }
  }
}

}  // namespace

std::optional<std::string> gifWithFirstFrameAlone(std::string_view bytes) {
  const GifReader in(bytes);
  if (!in.has(0, kScreenBytes) || (bytes.substr(0, 6) != "GIF87a" && bytes.substr(0, 6) != "GIF89a"))
    return std::nullopt;
  const std::size_t screenEnd = kScreenBytes + gifTableBytes(in.byte(10));
  if (!in.has(0, screenEnd)) return std::nullopt;
  std::string rebuilt(bytes.substr(0, screenEnd));
  rebuilt.replace(0, 6, "GIF89a");
  std::string transparency;
  std::size_t at = screenEnd;
  while (in.has(at, 2) && in.byte(at) == 0x21) {
    const unsigned label = in.byte(at + 1);
    // The control block: its four bytes of flags, delay and transparent colour, nothing else.
    if (label == 0xF9 && in.has(at + 2, 5) && in.byte(at + 2) >= 4)
      transparency = std::string("\x21\xF9\x04", 3) + std::string(in.slice(at + 3, 4)) + '\0';
    const std::optional<std::size_t> after = joinSubBlocks(in, at + 2, nullptr);
    if (!after) return std::nullopt;
    at = *after;
  }
  if (!in.has(at, kDescriptorBytes) || in.byte(at) != 0x2C) return std::nullopt;
  const std::size_t colours = gifTableBytes(in.byte(at + 9));
  const std::size_t codeSizeAt = at + kDescriptorBytes + colours;
  if (!in.has(codeSizeAt, 1)) return std::nullopt;
  const int codeSize = static_cast<int>(in.byte(codeSizeAt));
  if (codeSize < 2 || codeSize > 8) return std::nullopt;
  std::string data;
  const std::optional<std::size_t> end = joinSubBlocks(in, codeSizeAt + 1, &data);
  if (!end || !codesFollow(data, codeSize)) return std::nullopt;
  rebuilt += transparency;
  rebuilt.append(in.slice(at, *end - at));
  rebuilt += '\x3B';
  return rebuilt;
}

}  // namespace kestrane
