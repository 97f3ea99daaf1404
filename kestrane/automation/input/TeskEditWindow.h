#pragma once
// What the command line's own edit control needs of its window: measuring its text in its font,
// the caret, the mouse capture, the beep, and the change notification to its owner. The wx side
// implements it; headless tests use a fixed-width fake.
#include <string_view>
#include <vector>

namespace kestrane {

namespace platform {
class FontHandle;
}

class TeskEditWindow {
 public:
  virtual ~TeskEditWindow() = default;

  // The advance width of each byte of text, in pixels; false when the text could not be measured.
  virtual bool measure(std::string_view text, std::vector<int>& widths) = 0;
  virtual int clientWidth() const = 0;
  // The font to measure and draw with (null: the window's own).
  virtual void setFont(const platform::FontHandle* font) = 0;

  virtual bool hasFocus() const = 0;
  virtual void setFocus() = 0;
  // The caret: made (and shown) with a height, placed in client pixels, taken away.
  virtual void createCaret(int height) = 0;
  virtual void placeCaret(int x, int y) = 0;
  virtual void destroyCaret() = 0;

  virtual void captureMouse() = 0;
  virtual void releaseMouse() = 0;
  virtual bool hasCapture() const = 0;

  virtual void beep() = 0;
  // The text, the selection's text or the text colour changed: the owner redraws.
  virtual void notifyChange() = 0;
};

}  // namespace kestrane
