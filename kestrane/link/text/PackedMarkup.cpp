#include "kestrane/link/text/PackedMarkup.h"

#include <algorithm>
#include <cstring>

namespace kestrane {
namespace {

// What a run of text packs into, then its length: that much of the text. Anything else is a tag.
constexpr char kTextRun = '\x01';

// A length takes no more bytes than a run of that length (one byte up to 127): a run of text
// packs into at most twice its bytes, as packedMarkupBound counts on.
char* putLength(char* out, std::size_t n) {
  while (n >= 0x80) {
    *out++ = static_cast<char>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  *out++ = static_cast<char>(n);
  return out;
}

std::size_t takeLength(std::string_view packed, std::size_t& at) {
  std::size_t n = 0;
  for (int shift = 0; at < packed.size() && shift < 64; shift += 7) {
    const auto byte = static_cast<unsigned char>(packed[at++]);
    n |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  return n;
}

}  // namespace

std::optional<std::size_t> packMarkup(std::string_view markup, std::string_view text, char* out) {
  const char* at = markup.data();
  const char* const end = at + markup.size();
  const char* textAt = text.data();
  const char* const textEnd = textAt + text.size();
  char* const start = out;
  // The runs and tags are read as textOfMarkup reads them. A run with entities is not the text it
  // reads as, which the comparison with the text finds: no pass over the markup for them first.
  while (at < end) {
    const char* lt = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at)));
    if (lt == nullptr) lt = end;
    if (lt > at) {
      const auto size = static_cast<std::size_t>(lt - at);
      if (static_cast<std::size_t>(textEnd - textAt) < size || std::memcmp(textAt, at, size) != 0) return std::nullopt;
      *out++ = kTextRun;
      out = putLength(out, size);
      textAt += size;
    }
    if (lt == end) break;
    const char* gt = static_cast<const char*>(std::memchr(lt, '>', static_cast<std::size_t>(end - lt)));
    // A tag left open takes the rest, which holds no text.
    const char* const stop = gt == nullptr ? end : gt + 1;
    std::memcpy(out, lt, static_cast<std::size_t>(stop - lt));
    out += stop - lt;
    at = stop;
  }
  if (textAt != textEnd) return std::nullopt;
  return static_cast<std::size_t>(out - start);
}

void unpackMarkup(std::string_view packed, std::string_view text, std::string& out) {
  std::size_t i = 0;
  std::size_t position = 0;
  while (i < packed.size()) {
    if (packed[i] == kTextRun) {
      ++i;
      const std::size_t n = takeLength(packed, i);
      out += text.substr(std::min(position, text.size()), n);
      position += n;
    } else {
      const std::size_t gt = packed.find('>', i);
      const std::size_t end = gt == std::string_view::npos ? packed.size() : gt + 1;
      out += packed.substr(i, end - i);
      i = end;
    }
  }
}

}  // namespace kestrane
