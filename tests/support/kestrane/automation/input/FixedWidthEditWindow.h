#pragma once
// Test double for the edit control's window: every byte is `charWidth` pixels wide, the client
// area `width` pixels; it keeps the caret, the capture and the focus, and counts notifications
// and beeps.
#include <string_view>
#include <vector>

#include "kestrane/automation/input/TeskEditWindow.h"

namespace kestrane::test {

class FixedWidthEditWindow : public TeskEditWindow {
 public:
  explicit FixedWidthEditWindow(int charWidth = 10, int width = 200) : charWidth(charWidth), width(width) {}

  bool measure(std::string_view text, std::vector<int>& widths) override {
    ++measurements;
    if (failMeasuring) return false;
    widths.assign(text.size(), charWidth);
    return true;
  }
  int clientWidth() const override { return width; }
  void setFont(const platform::FontHandle*) override { ++fontChanges; }
  bool hasFocus() const override { return focused; }
  void setFocus() override { focused = true; }
  void createCaret(int height) override {
    caretShown = true;
    caretHeight = height;
  }
  void placeCaret(int x, int y) override {
    caretX = x;
    caretY = y;
  }
  void destroyCaret() override { caretShown = false; }
  void captureMouse() override { captured = true; }
  void releaseMouse() override { captured = false; }
  bool hasCapture() const override { return captured; }
  void beep() override { ++beeps; }
  void notifyChange() override { ++notifications; }

  int charWidth;
  int width;
  bool failMeasuring = false;
  bool focused = false;
  bool captured = false;
  bool caretShown = false;
  int caretHeight = 0;
  int caretX = -1;
  int caretY = -1;
  int beeps = 0;
  int notifications = 0;
  int measurements = 0;
  int fontChanges = 0;
};

}  // namespace kestrane::test
