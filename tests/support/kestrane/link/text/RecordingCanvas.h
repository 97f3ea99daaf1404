#pragma once
// Test double for the drawing engine: remembers every call, in order, so that tests can check what
// was painted where and in which colours.
#include <string>
#include <vector>

#include "kestrane/link/text/TextCanvas.h"

namespace kestrane::test {

class RecordingCanvas : public TextCanvas {
 public:
  struct Text {
    int x, y;
    std::string text;
    ColorRef color;
  };
  struct Fill {
    EdgeRect rect;
    ColorRef color;
  };
  struct Line {
    int x1, x2, y;
    ColorRef color;
  };

  void selectFont(const platform::LogicalFont& font) override { fonts.push_back(font.faceName); }
  void fillRect(const EdgeRect& rect, ColorRef color) override { fills.push_back({rect, color}); }
  void drawText(int x, int y, std::string_view text, ColorRef color) override {
    texts.push_back({x, y, std::string(text), color});
  }
  void drawHorizontalLine(int x1, int x2, int y, ColorRef color) override { lines.push_back({x1, x2, y, color}); }

  // The runs drawn with their top at y, joined.
  std::string textAt(int y) const {
    std::string out;
    for (const Text& t : texts) {
      if (t.y == y) out += t.text;
    }
    return out;
  }
  // Every run, each as "text@x,y".
  std::vector<std::string> runs() const {
    std::vector<std::string> out;
    for (const Text& t : texts) out.push_back(t.text + "@" + std::to_string(t.x) + "," + std::to_string(t.y));
    return out;
  }
  // The first run that holds part.
  const Text* runWith(const std::string& part) const {
    for (const Text& t : texts) {
      if (t.text.find(part) != std::string::npos) return &t;
    }
    return nullptr;
  }
  void clear() {
    fonts.clear();
    fills.clear();
    texts.clear();
    lines.clear();
  }

  std::vector<std::string> fonts;
  std::vector<Fill> fills;
  std::vector<Text> texts;
  std::vector<Line> lines;
};

}  // namespace kestrane::test
