#pragma once
// Cuts received bytes into lines: each ends at LF, and a CR right before the LF is dropped.
// An unfinished line waits for the bytes that complete it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gameserver {

class LineAssembler {
 public:
  explicit LineAssembler(std::size_t longestLine) : longestLine_(longestLine) {}

  // Appends the complete lines to lines; false once an unfinished line is longer than the
  // longest allowed (the bytes are then dropped).
  bool append(std::string_view bytes, std::vector<std::string>& lines);
  const std::string& unfinished() const { return unfinished_; }

 private:
  std::size_t longestLine_;
  std::string unfinished_;
};

}  // namespace gameserver
