#include "kestrane/link/server/InlineTagLine.h"

#include <array>
#include <string>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"

namespace kestrane {
namespace {

// The inline tags a window renders from the markup itself. The bold pushes and pops, style tags
// and component definitions also pass through their handlers, yet the paragraph's rendering walks
// them as elements: they take the way through the tree.
constexpr std::array<std::string_view, 4> kInlineTagNames{"a", "d", "b", "preset"};
// Deeper nesting is rare enough to take the way through the tree.
constexpr std::size_t kInlineTagDepth = 8;

bool isInlineTagName(std::string_view name) {
  for (std::string_view n : kInlineTagNames) {
    if (n == name) return true;
  }
  return false;
}

// Whether the tag's handler only hands the element on (a test or a later handler may replace it).
bool inlineTagPassesThrough(std::string_view name) {
  const ServerCommandHandler* handler = ServerCommandRegistry::find(std::string(name));
  return handler != nullptr && handler->passesThrough();
}

}  // namespace

bool isInlineTagLine(std::string_view line) {
  std::array<std::string_view, kInlineTagDepth> open{};
  std::size_t depth = 0;
  for (std::size_t lt = line.find('<'); lt != std::string_view::npos; lt = line.find('<', lt)) {
    const std::size_t gt = line.find('>', lt);
    if (gt == std::string_view::npos) return false;
    const std::string_view tag = line.substr(lt, gt - lt + 1);
    lt = gt + 1;
    if (tag.size() > 1 && tag[1] == '/') {
      // An end tag closes the innermost open element, by its exact name.
      if (depth == 0 || tag.substr(2, tag.size() - 3) != open[depth - 1]) return false;
      --depth;
      continue;
    }
    // The name runs up to a blank, "/" or ">", as the parse reads it.
    std::size_t end = 1;
    while (end < tag.size() && tag[end] != ' ' && tag[end] != '/' && tag[end] != '>') ++end;
    const std::string_view name = tag.substr(1, end - 1);
    if (!isInlineTagName(name)) return false;
    if (depth == 0 && !inlineTagPassesThrough(name)) return false;
    if (tag[tag.size() - 2] == '/') continue;  // closed at once
    if (depth == kInlineTagDepth) return false;
    open[depth++] = name;
  }
  return depth == 0;
}

}  // namespace kestrane
