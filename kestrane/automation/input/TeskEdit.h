#pragma once
// The command line's own single-line editor: one line of Windows-1252 bytes with a caret, one
// selection, horizontal scrolling in steps of a quarter of its width, word-wise selection after
// a double click, a limit of 1000 bytes on what is typed or pasted, and a one-level undo that
// toggles (a second undo redoes). Platform-free: it measures, places its caret and tells its
// owner of changes through its window (TeskEditWindow); the window side draws it from the state
// read here. Word boundaries know one separator: the space.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/ui/ColorRef.h"

namespace kestrane {

namespace platform {
class FontHandle;
}

class TeskEditWindow;

class TeskEdit {
 public:
  static constexpr int kMaxLength = 1000;

  TeskEdit();
  TeskEdit(const TeskEdit&) = delete;
  TeskEdit& operator=(const TeskEdit&) = delete;

  // The window it measures, draws and notifies through; null (headless) measures nothing and
  // notifies nobody.
  void setWindow(TeskEditWindow* window) { window_ = window; }
  TeskEditWindow* window() const { return window_; }

  // --- state
  const std::string& text() const { return text_; }
  int caret() const { return caret_; }
  int anchor() const { return anchor_; }
  // The smaller and the larger of anchor and caret.
  void getSelection(int& start, int& end) const;
  bool hasSelection() const { return anchor_ != caret_; }
  std::string selectedText() const;
  // Pixels scrolled out on the left, and the first character not scrolled out.
  int scrollX() const { return scrollX_; }
  int firstVisible() const { return firstVisible_; }
  int wordAnchor() const { return wordAnchor_; }
  int undoStart() const { return undoStart_; }
  int undoEnd() const { return undoEnd_; }
  const std::string& undoText() const { return undoText_; }
  ColorRef textColor() const { return textColor_; }
  int caretHeight() const { return caretHeight_; }

  // --- operations of the owner
  void setFont(const platform::FontHandle* font, int textHeight);
  void setTextColor(ColorRef color);
  void setFocus();
  // Empties the line; caret, selection, scroll and undo back to 0.
  void clear();
  // The whole line (the limit does not apply), caret at its end, undo emptied.
  void setText(std::string_view text);
  // Replaces the selection (typing, deleting a selection, undo, cut, paste); a text beyond the
  // limit is cut to fit, with the beep.
  void replaceSelection(std::string_view text);
  // Moves the caret (clamped to the line; word-wise while a double click's word mode lasts);
  // with collapse the anchor follows.
  void moveCaret(int index, bool collapse);
  // The anchor joins the caret.
  void updateSelection() { moveCaret(caret_, true); }
  void undo();

  // --- input from the window
  // A key press; true when the edit handled it (no character follows), false otherwise.
  bool keyDown(int key, bool shift, bool control);
  // A typed byte: printable ones (0x20 to 0x7E) replace the selection, others beep.
  void typeChar(unsigned char byte);
  // Mouse in client pixels; shift extends the selection.
  void leftButtonDown(int x, bool shift);
  void leftDoubleClick(int x, bool shift);
  void mouseMove(int x);
  void leftButtonUp();
  void captureLost();
  void focusGained();
  void focusLost();

  // --- measuring (also for drawing)
  // The advance of every character of the line; zeros when measuring failed (reported).
  const std::vector<int>& measureLine(const char* failureContext = "TeskEdit GetCharacterPlacement");
  // The sum of the widths of the characters before index, of the last measurement.
  int widthBefore(int index) const;
  // The first character whose middle is at or right of x (client pixels), or the length.
  int indexAtX(int x);

  static int wordStart(const std::string& text, int index);
  static int wordEnd(const std::string& text, int index);

 private:
  int length() const { return static_cast<int>(text_.size()); }
  void updateCaret();
  void moveCaretToX(int x, bool collapse);
  void selectWordAt(int x, bool collapse);
  void backspace();
  void deleteForward();
  void notify();
  void beep();

  std::string text_;
  int anchor_ = 0;
  int caret_ = 0;
  int scrollX_ = 0;
  int firstVisible_ = 0;
  int caretHeight_ = 0;
  ColorRef textColor_ = 0;
  int wordAnchor_ = -1;
  int undoStart_ = 0;
  int undoEnd_ = 0;
  std::string undoText_;
  TeskEditWindow* window_ = nullptr;
  // The widths of the last measurement, kept so that measuring allocates only when a line grows.
  std::vector<int> widths_;
};

}  // namespace kestrane
