/*
 * Joins received bytes to the kept unfinished line and moves each finished line to the caller's
 * list.
 */
#include "tools/game-server/LineAssembler.h"

namespace gameserver {

bool LineAssembler::append(std::string_view bytes, std::vector<std::string>& lines) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      unfinished_ += bytes;
      break;
    }
    unfinished_ += bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    if (!unfinished_.empty() && unfinished_.back() == '\r') unfinished_.pop_back();
    // The length is taken without the CR. Lines finished earlier in this call stay in the list.
    if (unfinished_.size() > longestLine_) {
      unfinished_.clear();
      return false;
    }
    lines.push_back(std::move(unfinished_));
    unfinished_.clear();
  }
  if (unfinished_.size() > longestLine_) {
    unfinished_.clear();
    return false;
  }
  return true;
}

}  // namespace gameserver
