#pragma once
// The bytes of a picture from outside, read with bounds: every read is asked for with `has` first,
// so that a header or block that claims more than came is never read past the end. The GIF's
// block layout, shared by its header's reader and its decoder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

class PictureByteReader {
 public:
  explicit PictureByteReader(std::string_view bytes) : bytes_(bytes) {}
  bool has(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
  unsigned byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::int64_t le16(std::size_t at) const { return byte(at) | (byte(at + 1) << 8); }
  std::int64_t be16(std::size_t at) const { return (byte(at) << 8) | byte(at + 1); }
  std::int64_t be32(std::size_t at) const { return (be16(at) << 16) | be16(at + 2); }
  std::int32_t le32Signed(std::size_t at) const {
    const std::uint32_t value =
        byte(at) | (byte(at + 1) << 8) | (byte(at + 2) << 16) | (std::uint32_t{byte(at + 3)} << 24);
    return static_cast<std::int32_t>(value);
  }
  bool startsWith(std::string_view prefix) const { return bytes_.substr(0, prefix.size()) == prefix; }
  std::string_view slice(std::size_t at, std::size_t count) const { return bytes_.substr(at, count); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string_view bytes_;
};

// The colours of a GIF's screen or frame table its flags byte announces (none without its high bit).
inline int gifTableColours(unsigned flags) { return (flags & 0x80) != 0 ? 2 << (flags & 7) : 0; }

// Walks a GIF's data sub-blocks from at, appending their data to joined when given; the position
// after their terminator, or nothing when the bytes end before it.
inline std::optional<std::size_t> gifSubBlocksEnd(const PictureByteReader& in, std::size_t at,
                                                  std::string* joined = nullptr) {
  while (in.has(at, 1)) {
    const std::size_t length = in.byte(at);
    if (length == 0) return at + 1;
    if (!in.has(at + 1, length)) return std::nullopt;
    if (joined != nullptr) joined->append(in.slice(at + 1, length));
    at += 1 + length;
  }
  return std::nullopt;
}

}  // namespace kestrane
