#pragma once
// The least, middle and greatest of a bench's figures, as one line of its report.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrane::bench {

// The three figures printed with `format` (three doubles: min, median, max); `none` without any.
inline std::string spread(std::vector<double> values, const char* format, const char* none) {
  if (values.empty()) return none;
  std::sort(values.begin(), values.end());
  char text[128];
  std::snprintf(text, sizeof text, format, values.front(), values[values.size() / 2], values.back());
  return text;
}

}  // namespace kestrane::bench
