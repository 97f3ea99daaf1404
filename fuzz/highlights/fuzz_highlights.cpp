// The highlight matcher over arbitrary entries and arbitrary marked-up lines (the server sends
// the lines; settings, which the server also keeps, give the entries). The input is entries,
// one a line, up to an empty line, then the lines to mark up: an entry's first byte gives its
// flags, the text runs to a '|', and the colour and background colour follow, '|' apart (an
// empty one is none). Nothing may crash or hang; the marked-up line keeps the line's text, and
// every span it opens is closed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/automation/highlights/HighlightTable.h"
#include "kestrane/automation/highlights/TagMgr.h"

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<std::string> field(const std::vector<std::string_view>& fields, std::size_t i) {
  if (i >= fields.size() || fields[i].empty()) return std::nullopt;
  return std::string(fields[i]);
}

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t blank = input.find("\n\n");
  const std::string_view entries = input.substr(0, blank);
  const std::string_view lines = blank == std::string_view::npos ? std::string_view() : input.substr(blank + 2);

  kestrane::HighlightTable table;
  for (std::string_view entry : split(entries, '\n')) {
    if (entry.empty()) continue;
    const auto flags = static_cast<std::uint32_t>(static_cast<unsigned char>(entry[0]) & 31);
    const std::vector<std::string_view> fields = split(entry.substr(1), '|');
    table.add(fields[0], field(fields, 1), field(fields, 2), std::nullopt, flags);
  }

  kestrane::HighlightResult result;
  for (std::string_view piece : split(lines, '\n')) {
    const std::string line(piece);
    table.apply(line, result);
    const kestrane::TagMgr before(line);
    const kestrane::TagMgr after(result.markedUp);
    if (result.plainText != before.plainText() || after.plainText() != before.plainText()) std::abort();
    const std::size_t opened = count(result.markedUp, "<span") - count(line, "<span");
    const std::size_t closed = count(result.markedUp, "</span>") - count(line, "</span>");
    if (opened != closed) std::abort();
  }
  return 0;
}
