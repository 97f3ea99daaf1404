#pragma once
// The one selection of the program: a range of text in one text window, made with the mouse
// (a press sets the anchor, moves extend it, a double click takes whole words, a triple click
// whole paragraphs), and the window that holds the mouse while a selection is dragged. Windows
// tell it when lines go, so that it never points at a line that is no longer there. It also keeps
// the link under the mouse (LinkData's hover). Made on first use.
#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/link/text/TextView.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class LinkData;

class TextSelection : public Singleton<TextSelection> {
 public:
  static TextSelection& instance() { return obtain(); }

  // The window that holds the selection (it may be empty), or null.
  TextView* view() const { return view_; }
  // Whether a range is selected.
  bool active() const { return view_ != nullptr && active_; }
  const TextPosition& earlier() const { return earlier_; }
  const TextPosition& later() const { return later_; }
  // 0 single, 1 double, 2 triple click.
  int clicks() const { return clicks_; }

  // The left button went down at (x, document y) of the view at a tick. Returns the new click
  // count (a press within the double-click time of the last one counts up to a triple click).
  int press(TextView& view, int x, std::int64_t y, bool extend, std::int64_t tick, std::int64_t doubleClickMillis);
  // The moving end goes to (x, document y).
  void extendTo(TextView& view, int x, std::int64_t y);
  // Selects from one paragraph offset to another (both within the view's lines).
  void select(TextView& view, TextPosition from, TextPosition to);
  // No selection any more (its lines are painted again).
  void drop();
  // The view goes, or all of its lines: nothing of it may stay.
  void forget(TextView& view);
  // Lines of the view go (by sequence, both included): a selection touching them is dropped.
  // Returns true when it was.
  bool linesGoing(TextView& view, std::uint64_t first, std::uint64_t last);

  // The window that holds the mouse for a selection drag, and the last mouse y of the drag.
  TextView* dragView() const { return dragView_; }
  int dragY() const { return dragY_; }
  void setDrag(TextView* view, int y) {
    dragView_ = view;
    dragY_ = y;
  }

  // The link under the mouse (see hoverLink); it does not keep the link alive.
  std::weak_ptr<LinkData> hovered;
  // The last link that came with "annotate" (its markup as the server sent it) and the tick at
  // which its mark ends (0 once ended): an open line laid out again makes its links anew, and they
  // keep the time left instead of starting a new mark.
  struct AnnotatedLink {
    std::string markup;
    std::int64_t end = 0;
  } annotated;

  // The selected text of the view: paragraphs joined with "\r\n", "output" elements left out.
  std::string text(const TextView& view) const;

 private:
  friend class Singleton<TextSelection>;
  TextSelection() = default;
  void order();
  void widen(TextView& view);

  TextView* view_ = nullptr;
  TextPosition anchor_;
  TextPosition moving_;
  TextPosition earlier_;
  TextPosition later_;
  bool active_ = false;
  int clicks_ = 0;
  std::int64_t lastPress_ = 0;
  bool pressed_ = false;
  TextView* dragView_ = nullptr;
  int dragY_ = 0;
};

}  // namespace kestrane
