#include "kestrane/link/text/PackedMarkup.h"

#include <algorithm>

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// What a packed item starts with, besides the "<" of a tag.
constexpr char kTextRun = '\x01';     // then the run's length: that much of the text
constexpr char kEscapedRun = '\x02';  // then its text's length, its own length and the run as written

void putLength(std::string& out, std::size_t n) {
  while (n >= 0x80) {
    out += static_cast<char>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  out += static_cast<char>(n);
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

bool packMarkup(std::string_view markup, std::string_view text, std::string& out) {
  const std::size_t base = out.size();
  std::size_t i = 0;
  std::size_t position = 0;  // in the text
  const auto fail = [&] {
    out.resize(base);
    return false;
  };
  // The runs and tags are read as textOfMarkup reads them.
  while (i < markup.size()) {
    const std::size_t lt = markup.find('<', i);
    const std::size_t stop = lt == std::string_view::npos ? markup.size() : lt;
    if (stop > i) {
      const std::string_view run = markup.substr(i, stop - i);
      if (run.find('&') == std::string_view::npos) {
        if (text.substr(position, run.size()) != run) return fail();
        out += kTextRun;
        putLength(out, run.size());
        position += run.size();
      } else {
        const std::string read = TeskDomNode::unescape(run);
        if (text.substr(position, read.size()) != read) return fail();
        out += kEscapedRun;
        putLength(out, read.size());
        putLength(out, run.size());
        out += run;
        position += read.size();
      }
    }
    if (lt == std::string_view::npos) break;
    const std::size_t gt = markup.find('>', lt);
    // A tag left open takes the rest, which holds no text.
    const std::size_t end = gt == std::string_view::npos ? markup.size() : gt + 1;
    out += markup.substr(lt, end - lt);
    i = end;
  }
  if (position != text.size()) return fail();
  return true;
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
    } else if (packed[i] == kEscapedRun) {
      ++i;
      position += takeLength(packed, i);
      const std::size_t n = takeLength(packed, i);
      out += packed.substr(i, n);
      i += std::min(n, packed.size() - i);
    } else {
      const std::size_t gt = packed.find('>', i);
      const std::size_t end = gt == std::string_view::npos ? packed.size() : gt + 1;
      out += packed.substr(i, end - i);
      i = end;
    }
  }
}

}  // namespace kestrane
