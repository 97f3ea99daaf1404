#pragma once

#include <string>

namespace kestrane::skin {

// A font as the skin describes it; the renderer turns it into a real font.
struct Font {
  std::string face = "Sans";
  int size = 13;     // character height in pixels
  int weight = 400;  // 100 .. 900; 700 is bold
  bool italic = false;
  bool underline = false;
  bool strikeout = false;

  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace kestrane::skin
