/*
 * Paints one line of text and builds the position-sorted list of changes that tells the painter
 * where colours and links begin and end. The painter cuts the text at those changes and at the
 * selection's bounds, then draws each piece with the state in force. Open colours wait on two
 * stacks, one for text and one for background, so closing one brings back another still open. A
 * colour's end finds its start by list index, so insertion keeps these indices right. Hit testing
 * stands apart and turns an x into a character index.
 */
#include "kestrane/link/text/TextMarkers.h"

#include <algorithm>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/text/TextCanvas.h"
#include "kestrane/link/text/TextMeasurer.h"

namespace kestrane {
namespace {

// The colour markers of the link presets have no place in a line; these ids stand for them.
constexpr int kLinkColorId = -2;
// Negative ids cannot equal a change's list index, and they keep clear of the -1 stored in changes
// that refer to no On.
constexpr int kLinkBkColorId = -3;
constexpr int kSelectedColorId = -4;
constexpr int kSelectedBkColorId = -5;

// One flag shared by every paint, whichever window it is for. It is a plain bool, so painting has
// to stay on one thread.
bool& painting() {
  static bool busy = false;
  return busy;
}

// Clears the flag on every way out, exceptions included. It resets to false rather than to the
// earlier value, so it may be made only after paintLine has found the flag clear.
class PaintScope {
 public:
  PaintScope() { painting() = true; }
  ~PaintScope() { painting() = false; }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
};

// The state of one line's paint.
class LinePainter {
 public:
  LinePainter(TextCanvas& canvas, const LinePaint& line, const LinePaintStyle& style)
      : canvas_(canvas), line_(line), style_(style) {}

  void paint();

 private:
  struct Entry {
    int id;
    ColorRef color;
  };

  void apply(const TextChange& change, int index);
  // While locked, the entry is still stacked but the colour in force stays, so it can take effect
  // once the lock is lifted.
  void push(std::vector<Entry>& stack, int id, ColorRef color, bool locked, ColorRef& current) {
    stack.push_back({id, color});
    if (!locked) current = color;
  }
  // Removes by id, not from the top, because ranges may overlap without nesting: with red over 0
  // to 6 and blue over 4 to 10, red's end at 6 leaves blue in force. An id that was never pushed
  // only refreshes the current colour.
  void pop(std::vector<Entry>& stack, int id, bool locked, ColorRef& current, ColorRef fallback) {
    auto it = std::find_if(stack.begin(), stack.end(), [id](const Entry& e) { return e.id == id; });
    if (it != stack.end()) stack.erase(it);
    if (!locked) current = stack.empty() ? fallback : stack.back().color;
  }
  void linkOn(const LinkData* link);
  void linkOff(LinkData* link);

  TextCanvas& canvas_;
  const LinePaint& line_;
  const LinePaintStyle& style_;
  ColorRef text_ = 0;
  ColorRef background_ = 0;
  ColorRef defaultText_ = 0;
  ColorRef defaultBackground_ = 0;
  std::vector<Entry> textStack_;
  std::vector<Entry> backgroundStack_;
  bool textLocked_ = false;
  bool backgroundLocked_ = false;
  bool underlineOn_ = false;
  ColorRef pen_ = kNoColor;
  int currentX_ = 0;
  int linkStartX_ = 0;
};

void LinePainter::paint() {
  const std::string_view text = line_.text;
  FontMetrics& font = *line_.font;
  canvas_.selectFont(font.font());
  if (text.empty()) return;

  text_ = style_.text;
  background_ = style_.background;
  ColorRef lineBackground = line_.background;
  const PresetStyle& own = line_.paragraphStyle;
  if (own.color != kNoColor) text_ = own.color;
  if (own.bgColor != kNoColor) background_ = own.bgColor;
  if (own.line && lineBackground == kNoColor) lineBackground = own.bgColor;
  if (lineBackground != kNoColor) {
    background_ = lineBackground;
    canvas_.fillRect({0, line_.top, std::max(style_.clientWidth, line_.left), line_.top + line_.height},
                     lineBackground);
  }
  currentX_ = line_.left;
  // Taken after the paragraph's and the line's colours are settled, so an emptied stack falls back
  // to those and not to the window's.
  defaultText_ = text_;
  defaultBackground_ = background_;
  pen_ = style_.underline;

  // Without markers the list is empty; the const reference keeps the temporary alive for the whole
  // function.
  const auto& changes = line_.markers != nullptr ? line_.markers->changes() : std::vector<TextChange>{};
  std::size_t next = 0;
  const int length = static_cast<int>(text.size());
  bool selecting = false;
  int index = 0;
  while (index < length) {
    // The selection's colours overwrote the current ones, so the stacks supply them again. This
    // comes before the changes at the same position, which then build on the restored colours.
    if (line_.selectionEnd == index && selecting) {
      selecting = false;
      if (!textLocked_) text_ = textStack_.empty() ? defaultText_ : textStack_.back().color;
      if (!backgroundLocked_)
        background_ = backgroundStack_.empty() ? defaultBackground_ : backgroundStack_.back().color;
    }
    if (line_.selectionStart == index) selecting = true;
    for (; next < changes.size() && changes[next].position <= index; ++next)
      apply(changes[next], static_cast<int>(next));
    // Repeated for each run after the changes are applied, since a change inside the selection may
    // just have set another colour. A hovered link's locked colours win over the selection.
    if (selecting) {
      if (!textLocked_) text_ = style_.selectionText;
      if (!backgroundLocked_) background_ = style_.selectionBackground;
    }

    // The run stops at the nearest boundary ahead. With ten characters, selection 3 to 7 and a
    // colour from 5 to 10, the runs are 0-3, 3-5, 5-7 and 7-10.
    int end = next < changes.size() ? std::min(changes[next].position, length) : length;
    if (selecting) {
      if (line_.selectionEnd > index) end = std::min(end, line_.selectionEnd);
    } else if (line_.selectionStart > index) {
      end = std::min(end, line_.selectionStart);
    }
    if (end <= index) end = index + 1;

    const std::string_view run = text.substr(static_cast<std::size_t>(index), static_cast<std::size_t>(end - index));
    const int width = std::max(font.width(run), 0);
    // Fill, underline, then text: each lies over the one before. A background of 0 is left
    // unfilled just as kNoColor is.
    if (background_ != 0 && background_ != kNoColor)
      canvas_.fillRect({currentX_, line_.top, currentX_ + width, line_.top + line_.height}, background_);
    if (underlineOn_ && pen_ != kNoColor)
      canvas_.drawHorizontalLine(currentX_, currentX_ + width, line_.top + line_.height - 2, pen_);
    canvas_.drawText(currentX_, line_.top, run, text_);
    currentX_ += width;
    index = end;
  }
  // Changes at the end of the text are never reached by the loop; applying them here lets a link
  // that runs to the line's end still report its rectangle.
  for (; next < changes.size(); ++next) apply(changes[next], static_cast<int>(next));
}

void LinePainter::apply(const TextChange& change, int index) {
  using Kind = TextChange::Kind;
  switch (change.kind) {
    case Kind::ColorOn:
      push(textStack_, index, change.color, textLocked_, text_);
      break;
    case Kind::ColorOff:
      pop(textStack_, change.on, textLocked_, text_, defaultText_);
      break;
    case Kind::BkColorOn:
      push(backgroundStack_, index, change.color, backgroundLocked_, background_);
      break;
    case Kind::BkColorOff:
      pop(backgroundStack_, change.on, backgroundLocked_, background_, defaultBackground_);
      break;
    case Kind::LinkOn:
      linkOn(change.link);
      break;
    case Kind::LinkOff:
      linkOff(change.link);
      break;
  }
}

void LinePainter::linkOn(const LinkData* link) {
  if (!showLinksFlag()) return;
  linkStartX_ = currentX_;
  // The null test keeps a null link from matching when nothing is hovered.
  if (link != nullptr && link == style_.hovered) {
    const PresetStyle& selected = style_.selectedLink;
    if (selected.color != kNoColor) {
      // Pushed as unlocked so the colour takes hold, and only then locked against changes inside
      // the link.
      push(textStack_, kSelectedColorId, selected.color, false, text_);
      textLocked_ = true;
    }
    if (selected.bgColor != kNoColor) {
      push(backgroundStack_, kSelectedBkColorId, selected.bgColor, false, background_);
      backgroundLocked_ = true;
    }
  } else {
    // An explicit colour already in force wins over the link's.
    const PresetStyle& plain = style_.link;
    if (plain.color != kNoColor && textStack_.empty()) push(textStack_, kLinkColorId, plain.color, textLocked_, text_);
    if (plain.bgColor != kNoColor && backgroundStack_.empty())
      push(backgroundStack_, kLinkBkColorId, plain.bgColor, backgroundLocked_, background_);
  }
  underlineOn_ = link != nullptr;
  if (link == nullptr) return;
  // A link's own underline colour replaces the style's, even for a sample; a sample without one
  // gets no underline.
  const ColorRef own = link->underlineColor();
  if (own != kNoColor)
    pen_ = own;
  else if (link->isSample())
    underlineOn_ = false;
}

void LinePainter::linkOff(LinkData* link) {
  if (!showLinksFlag()) return;
  if (link != nullptr && link == style_.hovered) {
    // Unlocked before the pops, so the colours of ranges still open come back.
    textLocked_ = false;
    backgroundLocked_ = false;
    pop(textStack_, kSelectedColorId, false, text_, defaultText_);
    pop(backgroundStack_, kSelectedBkColorId, false, background_, defaultBackground_);
  } else {
    pop(textStack_, kLinkColorId, textLocked_, text_, defaultText_);
    pop(backgroundStack_, kLinkBkColorId, backgroundLocked_, background_, defaultBackground_);
  }
  underlineOn_ = false;
  pen_ = style_.underline;
  if (link == nullptr || link->isSample()) return;
  // Tells the link where it was drawn on this line, from the x noted at its start to the current
  // one.
  link->shown(style_.window, {linkStartX_, line_.top, currentX_, line_.top + line_.height});
}

}  // namespace

// Returns the index the change landed on, which holds until something is inserted at or before it.
int LineMarkers::addChangeAt(int position, TextChange change) {
  change.position = position;
  // After every change at this position or before it.
  auto at = std::upper_bound(changes_.begin(), changes_.end(), position,
                             [](int p, const TextChange& c) { return p < c.position; });
  // An Off refers to its On by index: keep those indices right when inserting in the middle.
  const int inserted = static_cast<int>(at - changes_.begin());
  // With a colour over 4 to 8 stored, an On added at 1 lands at index 0, so the older Off's
  // reference moves from 0 to 1. References of -1 are never touched.
  for (TextChange& c : changes_) {
    if (c.on >= inserted) ++c.on;
  }
  changes_.insert(at, change);
  return inserted;
}

void LineMarkers::addColor(ColorRef color, int from, int to) {
  const int on = addChangeAt(from, {TextChange::Kind::ColorOn, from, color, -1, nullptr});
  // The Off goes after the On (to is not before from), which keeps the On's index.
  addChangeAt(std::max(to, from), {TextChange::Kind::ColorOff, to, kNoColor, on, nullptr});
}

void LineMarkers::addBkColor(ColorRef color, int from, int to) {
  const int on = addChangeAt(from, {TextChange::Kind::BkColorOn, from, color, -1, nullptr});
  addChangeAt(std::max(to, from), {TextChange::Kind::BkColorOff, to, kNoColor, on, nullptr});
}

// Link ends carry no index, as the painter pops link colours by fixed ids. The pointer is used
// again at paint time, so the link must still exist then.
void LineMarkers::addLink(LinkData* link, int from, int to) {
  addChangeAt(from, {TextChange::Kind::LinkOn, from, kNoColor, -1, link});
  addChangeAt(std::max(to, from), {TextChange::Kind::LinkOff, to, kNoColor, -1, link});
}

bool paintLine(TextCanvas& canvas, const LinePaint& line, const LinePaintStyle& style) {
  if (painting()) {
    debugMessage("LayoutLine::Paint reentered?", true);
    return false;
  }
  // The painter dereferences the font without a test of its own. A line with empty text still
  // counts as painted.
  if (line.font == nullptr) return false;
  PaintScope scope;
  LinePainter(canvas, line, style).paint();
  return true;
}

// The first character whose middle is at or past x wins. With left 10 and two characters 8 wide, x
// 14 gives 0, 15 gives 1 and 23 gives 2, the position after the text.
int hitTestRun(std::string_view text, int left, FontMetrics& font, int x) {
  int start = left;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps Windows-1252 bytes above 127 from turning negative where char is signed.
    const int w = std::max(font.advance(static_cast<unsigned char>(text[i])), 0);
    if (start + w / 2 >= x) return static_cast<int>(i);
    start += w;
  }
  return static_cast<int>(text.size());
}

}  // namespace kestrane
