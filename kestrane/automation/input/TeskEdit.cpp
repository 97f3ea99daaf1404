/*
 * Edits one line of bytes and keeps its caret in view. Keys, printable characters and the mouse
 * lead to moveCaret, which sets caret and anchor, or to an edit that records an undo group:
 * undoStart_ to undoEnd_ is what was inserted, undoText_ what stood there before. A changed caret
 * index goes on to updateCaret, which measures the line and scrolls by whole characters, moving
 * scrollX_ and firstVisible_ together.
 */
#include "kestrane/automation/input/TeskEdit.h"

#include <algorithm>
#include <cstdlib>

#include "kestrane/automation/input/TeskEditWindow.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/platform/KeyNames.h"

namespace kestrane {
namespace {

// Caret placement and scrolling give up after this many steps, whatever the widths.
constexpr int kMaxScrollPasses = 100;

// What the "C" locale counts as printable; bytes above 0x7E are not.
bool isPrintable(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E; }

}  // namespace

TeskEdit::TeskEdit() { clear(); }

void TeskEdit::getSelection(int& start, int& end) const {
  start = std::min(anchor_, caret_);
  end = std::max(anchor_, caret_);
}

std::string TeskEdit::selectedText() const {
  int start = 0;
  int end = 0;
  getSelection(start, end);
  return text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void TeskEdit::setFont(const platform::FontHandle* font, int textHeight) {
  caretHeight_ = textHeight;
  if (window_ == nullptr) return;
  window_->setFont(font);
  if (window_->hasFocus()) {
    window_->createCaret(caretHeight_);
    updateCaret();
  }
}

void TeskEdit::setTextColor(ColorRef color) {
  textColor_ = color;
  notify();
}

void TeskEdit::setFocus() {
  if (window_ != nullptr) window_->setFocus();
}

void TeskEdit::clear() {
  scrollX_ = 0;
  firstVisible_ = 0;
  text_.clear();
  moveCaret(0, true);
  undoStart_ = 0;
  undoEnd_ = 0;
  undoText_.clear();
  notify();
}

void TeskEdit::setText(std::string_view text) {
  scrollX_ = 0;
  firstVisible_ = 0;
  text_.assign(text);
  moveCaret(length(), true);
  // An empty group at the end of the text: after setText("look") it is 4 to 4, and typing there
  // grows it, so one undo takes out just what was typed.
  undoStart_ = caret_;
  undoEnd_ = caret_;
  undoText_.clear();
  notify();
}

void TeskEdit::replaceSelection(std::string_view s) {
  int start = 0;
  int end = 0;
  getSelection(start, end);
  const int count = end - start;
  // A line of 998 with 3 selected has room for 5. A line that setText made longer than the limit
  // gives 0, not a negative room.
  const int room = std::max(0, kMaxLength - length() + count);
  if (static_cast<int>(s.size()) > room) {
    s = s.substr(0, static_cast<std::size_t>(room));
    beep();
  }
  const int inserted = static_cast<int>(s.size());
  // Typing at the end of the last insertion grows that group; anything else starts a new one.
  if (count > 0 || undoEnd_ != start) {
    undoStart_ = start;
    undoText_ = text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
  }
  undoEnd_ = start + inserted;
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(count), s);
  // The text scrolled out on the left has changed, so its summed width no longer holds and the
  // scroll starts from 0 again.
  if (firstVisible_ > start) {
    scrollX_ = 0;
    firstVisible_ = 0;
  }
  moveCaret(start + inserted, true);
  notify();
}

void TeskEdit::moveCaret(int index, bool collapse) {
  if (index < 0) {
    index = 0;
  } else if (index > length()) {
    index = length();
  } else if (wordAnchor_ >= 0) {
    // Whole words either way from the double-clicked word; once, as the word ends are not fixed
    // points of themselves.
    if (index <= wordAnchor_) {
      // In "one two three" with wordAnchor_ 4, index 10 selects 4 to 13, while index 2 puts the
      // anchor at 8 and the caret at 0. The anchor changes sides so that the double-clicked word
      // stays selected either way.
      anchor_ = wordEnd(text_, wordAnchor_);
      index = wordStart(text_, index);
    } else {
      anchor_ = wordStart(text_, wordAnchor_);
      index = wordEnd(text_, index);
    }
  }
  if (index != caret_) {
    caret_ = index;
    updateCaret();
  }
  if (collapse) anchor_ = caret_;
}

void TeskEdit::undo() {
  const int start = undoStart_;
  const int end = start + static_cast<int>(undoText_.size());
  // A copy, as replaceSelection takes a view and may rewrite undoText_. Emptying undoText_ matters
  // when nothing was inserted, since replaceSelection then keeps it: after Backspace at the end of
  // "abc" the group is 2 to 2 with "c"; undo puts "c" back and leaves the group 2 to 3 with no old
  // text.
  const std::string replaced = undoText_;
  caret_ = undoEnd_;
  anchor_ = undoStart_;
  undoText_.clear();
  // Records the reverse as the new group: a second undo redoes.
  replaceSelection(replaced);
  moveCaret(start, true);
  moveCaret(end, false);
}

bool TeskEdit::keyDown(int key, bool shift, bool control) {
  const bool collapse = !shift;
  switch (key) {
    case platform::vk::kBack:
      if (hasSelection())
        replaceSelection({});
      else
        backspace();
      return true;
    case platform::vk::kDelete:
      if (hasSelection())
        replaceSelection({});
      else
        deleteForward();
      return true;
    case platform::vk::kHome:
      moveCaret(0, collapse);
      return true;
    case platform::vk::kEnd:
      moveCaret(length(), collapse);
      return true;
    case platform::vk::kLeft:
      // One step back first, as a word's start is its own start: from 8 in "one two three",
      // wordStart(7) gives 4. From 0 the -1 comes back unchanged and moveCaret clamps it.
      moveCaret(control ? wordStart(text_, caret_ - 1) : caret_ - 1, collapse);
      return true;
    case platform::vk::kRight:
      moveCaret(control ? wordEnd(text_, caret_ + 1) : caret_ + 1, collapse);
      return true;
    case 'Z':
      // Without Control the key is left to arrive as a typed character.
      if (!control) return false;
      undo();
      return true;
    default:
      return false;
  }
}

void TeskEdit::typeChar(unsigned char byte) {
  if (isPrintable(byte)) {
    const char c = static_cast<char>(byte);
    replaceSelection(std::string_view(&c, 1));
  } else {
    beep();
  }
}

void TeskEdit::backspace() {
  if (caret_ == 0) return;
  if (caret_ != undoStart_ || caret_ != undoEnd_) undoText_.clear();
  // Put in front, as the run goes leftwards: two Backspaces at the end of "abc" gather "bc" at 1.
  // A Backspace away from the group's spot has just dropped the old text.
  undoText_.insert(undoText_.begin(), text_[static_cast<std::size_t>(caret_ - 1)]);
  undoStart_ = undoEnd_ = caret_ - 1;
  text_.erase(static_cast<std::size_t>(caret_ - 1), 1);
  moveCaret(caret_ - 1, true);
}

void TeskEdit::deleteForward() {
  if (caret_ >= length()) return;
  if (caret_ != undoStart_ || caret_ != undoEnd_) undoText_.clear();
  // Appended, as the character stood right of the caret; a Backspace and a Delete at one spot thus
  // share a group in text order.
  undoText_ += text_[static_cast<std::size_t>(caret_)];
  undoStart_ = undoEnd_ = caret_;
  text_.erase(static_cast<std::size_t>(caret_), 1);
}

void TeskEdit::leftButtonDown(int x, bool shift) {
  moveCaretToX(x, !shift);
  if (window_ != nullptr) window_->captureMouse();
}

void TeskEdit::leftDoubleClick(int x, bool shift) {
  selectWordAt(x, !shift);
  if (window_ != nullptr) window_->captureMouse();
}

void TeskEdit::mouseMove(int x) {
  if (window_ != nullptr && window_->hasCapture()) moveCaretToX(x, false);
}

void TeskEdit::leftButtonUp() {
  if (window_ == nullptr || !window_->hasCapture()) return;
  window_->releaseMouse();
  wordAnchor_ = -1;
}

// Word mode must end here too, or later caret moves would still snap to whole words.
void TeskEdit::captureLost() { wordAnchor_ = -1; }

void TeskEdit::focusGained() {
  if (window_ == nullptr) return;
  window_->createCaret(caretHeight_);
  updateCaret();
}

void TeskEdit::focusLost() {
  if (window_ != nullptr) window_->destroyCaret();
}

const std::vector<int>& TeskEdit::measureLine(const char* failureContext) {
  widths_.assign(text_.size(), 0);
  if (window_ != nullptr && !text_.empty() && !window_->measure(text_, widths_)) {
    // Measuring failed: the operation goes on with nothing measured.
    widths_.assign(text_.size(), 0);
    reportWindowsError(failureContext);
  }
  if (widths_.size() != text_.size()) widths_.resize(text_.size(), 0);
  return widths_;
}

int TeskEdit::widthBefore(int index) const {
  int sum = 0;
  const int end = std::min(index, static_cast<int>(widths_.size()));
  for (int i = 0; i < end; ++i) sum += widths_[static_cast<std::size_t>(i)];
  return sum;
}

int TeskEdit::indexAtX(int x) {
  measureLine("LayoutLine::Paint GetCharacterPlacement");
  const int target = x + scrollX_;
  int before = 0;
  for (int i = 0; i < length(); ++i) {
    const int w = widths_[static_cast<std::size_t>(i)];
    // With widths of 10 and no scroll, x 5 gives 0 and x 6 to 15 gives 1.
    if (before + w / 2 >= target) return i;
    before += w;
  }
  return length();
}

void TeskEdit::updateCaret() {
  if (window_ == nullptr) return;
  if (text_.empty()) {
    scrollX_ = 0;
    firstVisible_ = 0;
    window_->placeCaret(1, 0);
    return;
  }
  measureLine();
  const int caretX = widthBefore(caret_);
  const int total = widthBefore(length());
  // The line is not empty here, so the division holds. The average keeps about one character's
  // room at the right: 40 characters of 10 in 110 pixels give visible 100 and quarter 25, so from
  // no scroll a caret at 120 scrolls by 30 and is placed at 91.
  const int average = total / length();
  const int visible = window_->clientWidth() - average;
  const int quarter = visible / 4;

  // Back by a quarter while the caret is at or left of the left edge.
  for (int pass = 0; pass < kMaxScrollPasses && scrollX_ > 0 && caretX <= scrollX_; ++pass) {
    int moved = 0;
    while (moved < quarter && firstVisible_ > 0) {
      --firstVisible_;
      const int w = widths_[static_cast<std::size_t>(firstVisible_)];
      scrollX_ -= w;
      moved += w;
    }
  }
  // On by a quarter while the caret is right of the visible part.
  for (int pass = 0; pass < kMaxScrollPasses && caretX > scrollX_ + visible; ++pass) {
    int moved = 0;
    while (moved < quarter && scrollX_ + visible < total && firstVisible_ < length()) {
      const int w = widths_[static_cast<std::size_t>(firstVisible_)];
      ++firstVisible_;
      scrollX_ += w;
      moved += w;
    }
  }
  window_->placeCaret(caretX - scrollX_ + 1, 0);
}

void TeskEdit::moveCaretToX(int x, bool collapse) { moveCaret(indexAtX(x), collapse); }

void TeskEdit::selectWordAt(int x, bool collapse) {
  moveCaretToX(x, collapse);
  // Set after the move above, which must not yet go word-wise. A click in "two" of "one two three"
  // selects 4 to 8, space included; with shift the anchor stays and word mode is not started.
  if (collapse) wordAnchor_ = anchor_ = wordStart(text_, caret_);
  caret_ = anchor_ <= caret_ ? wordEnd(text_, caret_) : wordStart(text_, caret_);
  updateCaret();
}

int TeskEdit::wordStart(const std::string& text, int index) {
  if (index < 1) return index;
  while (index > 0 && text[static_cast<std::size_t>(index - 1)] != ' ') --index;
  return index;
}

// The end lies past the space: in "one two" index 0 gives 4, and 4 gives 7.
int TeskEdit::wordEnd(const std::string& text, int index) {
  const int size = static_cast<int>(text.size());
  if (index >= size) return index;
  while (index < size) {
    if (text[static_cast<std::size_t>(index++)] == ' ') break;
  }
  return index;
}

void TeskEdit::notify() {
  if (window_ != nullptr) window_->notifyChange();
}

void TeskEdit::beep() {
  if (window_ != nullptr) window_->beep();
}

}  // namespace kestrane
