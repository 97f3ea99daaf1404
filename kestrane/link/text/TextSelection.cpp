/*
 * Turns presses and drags in a TextView into one range of text and copies that range out. press
 * and select set the anchor and extendTo moves the other end; these two stay as given, while order
 * sorts them into earlier_ and later_, and widen stretches only the sorted pair to words or
 * paragraphs. extendTo does nothing unless the view already holds the selection, so press or
 * select comes first. Ends are line sequence numbers, so widen and text look the lines up again
 * and check for null.
 */
#include "kestrane/link/text/TextSelection.h"

#include <algorithm>
#include <cctype>

namespace kestrane {
namespace {

bool before(const TextPosition& a, const TextPosition& b) {
  return a.line < b.line || (a.line == b.line && a.index < b.index);
}

// Letters and digits of the code page (its letters above 127 included).
bool isWordCharacter(char c) {
  // isalnum needs the unsigned value, since a negative char is undefined behaviour there. 0xD7 and
  // 0xF7 are the multiplication and division signs among the letters of Windows-1252.
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u == 0x8A || u == 0x8C || u == 0x8E || u == 0x9A || u == 0x9C || u == 0x9E || u == 0x9F ||
         (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

}  // namespace

int TextSelection::press(TextView& view, int x, std::int64_t y, bool extend, std::int64_t tick,
                         std::int64_t doubleClickMillis) {
  // With a limit of 500, presses at ticks 1000, 1300 and 1700 count 0, 1 and 2, and one at 2300 is
  // 0 again. Further quick presses stay at 2; a tick that runs backwards resets the count.
  if (!pressed_ || tick < lastPress_ || tick - lastPress_ > doubleClickMillis)
    clicks_ = 0;
  else
    clicks_ = std::min(clicks_ + 1, 2);
  pressed_ = true;
  lastPress_ = tick;
  if (extend && view_ == &view) {
    extendTo(view, x, y);
    return clicks_;
  }
  // The old range goes even when hitTest finds no position; view_ then stays null and extendTo
  // ignores the drag.
  drop();
  auto at = view.hitTest(x, y);
  if (!at) return clicks_;
  view_ = &view;
  anchor_ = moving_ = earlier_ = later_ = *at;
  // A single click leaves only an anchor: nothing is selected until extendTo moves away from it.
  active_ = false;
  if (clicks_ > 0) {
    active_ = true;
    widen(view);
    view.invalidateLines(earlier_.line, later_.line);
  }
  return clicks_;
}

void TextSelection::extendTo(TextView& view, int x, std::int64_t y) {
  if (view_ != &view) return;
  auto at = view.hitTest(x, y);
  if (!at) return;
  const bool was = active_;
  const TextPosition oldEarlier = earlier_;
  const TextPosition oldLater = later_;
  moving_ = *at;
  // Sorting starts from the unwidened ends each time, so a drag by words or paragraphs can shrink
  // as well as grow.
  order();
  if (clicks_ == 0 && anchor_ == moving_) active_ = false;
  if (active_) widen(view);
  // The lines whose marking changed are painted again.
  std::uint64_t first = active_ ? earlier_.line : anchor_.line;
  std::uint64_t last = active_ ? later_.line : anchor_.line;
  if (was) {
    first = std::min(first, oldEarlier.line);
    last = std::max(last, oldLater.line);
  }
  view.invalidateLines(first, last);
}

void TextSelection::select(TextView& view, TextPosition from, TextPosition to) {
  drop();
  view_ = &view;
  anchor_ = from;
  moving_ = to;
  // A later extendTo then goes by character, whatever the last click count was.
  clicks_ = 0;
  order();
  if (anchor_ == moving_) active_ = false;
  view.invalidateLines(earlier_.line, later_.line);
}

void TextSelection::order() {
  active_ = true;
  if (before(moving_, anchor_)) {
    earlier_ = moving_;
    later_ = anchor_;
  } else {
    earlier_ = anchor_;
    later_ = moving_;
  }
}

void TextSelection::widen(TextView& view) {
  std::string scratch;
  if (clicks_ == 1) {
    // Words: back and forth over letters and digits of their lines.
    if (const LayoutLine* line = view.lineBySequence(earlier_.line)) {
      const std::string_view text = view.lineText(*line, scratch);
      // In "foo bar", a double click at index 5 moves the start back to 4 here and the end on to 7
      // below.
      int i = std::min(earlier_.index, static_cast<int>(text.size()));
      while (i > 0 && isWordCharacter(text[static_cast<std::size_t>(i - 1)])) --i;
      earlier_.index = i;
    }
    if (const LayoutLine* line = view.lineBySequence(later_.line)) {
      const std::string_view text = view.lineText(*line, scratch);
      int i = std::min(later_.index, static_cast<int>(text.size()));
      while (i < static_cast<int>(text.size()) && isWordCharacter(text[static_cast<std::size_t>(i)])) ++i;
      later_.index = i;
    }
  } else if (clicks_ == 2) {
    // Paragraphs: from the first line's start to the last line's end.
    if (const LayoutLine* line = view.lineBySequence(earlier_.line)) earlier_ = {view.firstLineOf(*line->paragraph), 0};
    if (const LayoutLine* line = view.lineBySequence(later_.line)) {
      const Paragraph& p = *line->paragraph;
      const std::uint64_t last = view.firstLineOf(p) + (p.lineCount > 0 ? p.lineCount - 1 : 0);
      const LayoutLine* end = view.lineBySequence(last);
      later_ = {last, end != nullptr ? static_cast<int>(end->length) : 0};
    }
  }
}

void TextSelection::drop() {
  TextView* view = view_;
  const bool was = active_;
  const TextPosition a = earlier_, b = later_;
  view_ = nullptr;
  active_ = false;
  if (view != nullptr && was) view->invalidateLines(a.line, b.line);
}

// Unlike drop it asks for no repaint, as the view's destructor calls it too.
void TextSelection::forget(TextView& view) {
  if (view_ == &view) {
    view_ = nullptr;
    active_ = false;
  }
  if (dragView_ == &view) dragView_ = nullptr;
}

bool TextSelection::linesGoing(TextView& view, std::uint64_t first, std::uint64_t last) {
  if (view_ != &view) return false;
  auto inside = [&](const TextPosition& p) { return p.line >= first && p.line <= last; };
  // The anchor counts even with nothing selected, because a later extendTo would start from it.
  // Testing the ends is enough for removeLinesAfter, whose range runs to the last line: a
  // selection reaching into it has its later end inside.
  if (!inside(anchor_) && !inside(moving_) && !(active_ && (inside(earlier_) || inside(later_)))) return false;
  view_ = nullptr;
  active_ = false;
  if (dragView_ == &view) dragView_ = nullptr;
  view.invalidateAll();
  return true;
}

std::string TextSelection::text(const TextView& view) const {
  if (!active() || view_ != &view) return {};
  const LayoutLine* a = view.lineBySequence(earlier_.line);
  const LayoutLine* b = view.lineBySequence(later_.line);
  if (a == nullptr || b == nullptr) return {};
  const Paragraph* first = a->paragraph;
  const Paragraph* last = b->paragraph;
  const std::size_t from = a->offset + static_cast<std::size_t>(earlier_.index);
  const std::size_t to = b->offset + static_cast<std::size_t>(later_.index);
  const std::string_view firstText = first->text();
  auto part = [](std::string_view text, std::size_t start, std::size_t count) {
    // substr throws for a start past the end, which a selection inside the time stamp added by
    // layoutText can give.
    return start >= text.size() ? std::string() : std::string(text.substr(start, count));
  };
  if (first == last) return part(firstText, from, to > from ? to - from : 0);
  std::string out = part(firstText, from, std::string::npos);
  for (std::uint64_t serial = first->serial + 1; serial < last->serial; ++serial) {
    const Paragraph* p = view.findParagraph(serial);
    if (p == nullptr || p->isOutput()) continue;
    out += "\r\n";
    out += p->text();
  }
  out += "\r\n";
  out += part(last->text(), 0, to);
  return out;
}

}  // namespace kestrane
