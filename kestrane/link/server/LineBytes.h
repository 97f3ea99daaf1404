#pragma once
// Which of the bytes the link asks about a line a run of bytes holds, found in one pass over it: a
// tag's "<", an entity's "&", a bell, the escape marker's first byte, and the "://" and "www." that
// a web address needs (a ':' or '.' at the run's edge, where they might be cut, counts as one). The reader finds them
// with the line's end, and every question asked of the line, or of a part of it, afterwards reads them instead of
// passing over the bytes once more for each: a byte they do not hold is in no part; one they hold may be in a part,
// which is then looked at.
#include <cstdint>
#include <string_view>

namespace kestrane {

class LineBytes {
 public:
  enum Byte : std::uint8_t { kTag = 1, kEntity = 2, kBell = 4, kMarker = 8, kColon = 16, kDot = 32 };

  // Nothing yet: the bytes of an empty run.
  constexpr LineBytes() = default;
  // The bytes of text.
  static LineBytes of(std::string_view text);
  // The first line feed in [from, end), or end without one; the bytes before it are added to seen.
  static const char* findLineEnd(const char* from, const char* end, LineBytes& seen);

  bool mayHold(Byte byte) const { return (bits_ & byte) != 0; }
  void add(Byte byte) { bits_ = static_cast<std::uint8_t>(bits_ | byte); }
  // Whether text (these bytes' run, or a part of it) holds byte c, which stands for that Byte.
  bool holds(std::string_view text, Byte byte, char c) const {
    return mayHold(byte) && text.find(c) != std::string_view::npos;
  }
  // Whether text (as above) holds a tag or an entity: anything but its own text.
  bool holdsMarkup(std::string_view text) const { return holds(text, kTag, '<') || holds(text, kEntity, '&'); }

 private:
  std::uint8_t bits_ = 0;
};

}  // namespace kestrane
