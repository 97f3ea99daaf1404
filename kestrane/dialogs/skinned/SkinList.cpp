/*
 * Keeps the lines, the top line and the selection, and pushes them to the list window and the
 * skin's scroll bar. Clicks, keys, the wheel and the bar all change this state through select or
 * scrollTo. scrollTo limits the top line and then calls show, which redraws both sides, so bar and
 * list stay in step. Either side may be absent: without a window or a bar, show skips that part
 * and the state is still kept.
 */
#include "kestrane/dialogs/skinned/SkinList.h"

#include <algorithm>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/skinned/ScrollSteps.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/TextCase.h"
#include "kestrane/skin/Object.h"

namespace kestrane {

SkinList::SkinList(const SkinnedPopup& popup, std::string_view area, std::string_view scrollBar, int tabStop,
                   Listener* listener)
    : popup_(popup), area_(area), listener_(listener) {
  view_.tabStop = tabStop;
  // Leaving here keeps window_ at 0 and scrollBar_ null, which the other methods check for.
  if (!popup_.isOpen()) return;
  if (SkinElement* object = popup_.find(area_)) {
    object->setVisible(false);
    object->getFont(view_.font);
    view_.text = object->textColor();
    view_.background = object->backgroundColor();
    // An object without a background colour of its own still needs a solid one for the list
    // window.
    if (view_.background == kNoColor) view_.background = 0x171310;
  }
  scrollBar_ = popup_.find(scrollBar);
  if (scrollBar_ != nullptr) {
    // A skin that keeps the bar's place as a hidden object gets no bar; ours draws it.
    if (scrollBar_->typeName() == "scrollBar")
      scrollBar_->setVisible(true);
    else
      scrollBar_ = nullptr;
  }
  if (scrollBar_ != nullptr) addElement(scrollBar_);
  // The rectangle must be known before show runs, because pageLines divides its height into rows.
  rect_ = popup_.rectOf(area_);
  window_ = popupWindows().createList(popup_.window(), rect_, this);
  show();
}

SkinList::~SkinList() {
  // The window goes with the pop-up; only the scroll bar's registration is this list's.
  removeAllElements();
}

void SkinList::layout() {
  if (window_ == 0) return;
  // A new height changes the page size, so the top line is limited again after placing: a taller
  // list may have to scroll back to stay filled.
  rect_ = popup_.rectOf(area_);
  popupWindows().place(window_, rect_);
  scrollTo(top_);
}

void SkinList::setLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  // The old index could point at a different line or past the end of the new ones. The top line is
  // kept as far as the new count allows.
  selected_ = -1;
  scrollTo(top_);
}

std::optional<std::string> SkinList::selectedLine() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(lines_.size())) return std::nullopt;
  return lines_[static_cast<std::size_t>(selected_)];
}

std::optional<std::string> SkinList::selectedLineOrTell() const {
  std::optional<std::string> line = selectedLine();
  if (!line) showMessage("Nothing selected", "Select one of the items in the list box first.");
  return line;
}

void SkinList::select(int line) {
  selected_ = line >= 0 && line < static_cast<int>(lines_.size()) ? line : -1;
  int top = top_;
  if (selected_ >= 0) {
    if (selected_ < top) top = selected_;
    if (selected_ >= top + pageLines()) top = selected_ - pageLines() + 1;
  }
  scrollTo(top);
}

void SkinList::selectFirstStartingWith(std::string_view prefix) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].size() >= prefix.size() &&
        platform::equalsNoCase(std::string_view(lines_[i]).substr(0, prefix.size()), prefix)) {
      select(static_cast<int>(i));
      return;
    }
  }
  select(-1);
}

void SkinList::removeSelected() {
  if (selected_ < 0 || selected_ >= static_cast<int>(lines_.size())) return;
  lines_.erase(lines_.begin() + selected_);
  selected_ = -1;
  scrollTo(top_);
}

int SkinList::pageLines() const {
  const int row = popupWindows().rowHeight(view_.font);
  // A partly visible row does not count: height 95 with rows of 16 gives 5. The minimum of 1 keeps
  // paging moving even in a tiny list.
  return std::max(1, row > 0 ? rect_.height() / row : 1);
}

void SkinList::scrollTo(int top) {
  const int count = static_cast<int>(lines_.size());
  // The last page stays full: 25 lines at 10 a page allow a top of at most 15. With fewer lines
  // than a page the top is 0.
  top_ = std::clamp(top, 0, std::max(0, count - pageLines()));
  show();
}

void SkinList::show() {
  if (scrollBar_ != nullptr && scrollBar_->hasObject()) {
    const int count = static_cast<int>(lines_.size());
    scrollBar_->object()->setScrollState({0, std::max(0, count - 1), pageLines(), top_});
    // A list with nothing to scroll (an empty one too) keeps its bar, disabled.
    scrollBar_->object()->setEnabled(count > pageLines());
    scrollBar_->redraw();
  }
  if (window_ == 0) return;
  view_.lines = lines_;
  view_.top = top_;
  view_.selected = selected_;
  popupWindows().showList(window_, view_);
}

int SkinList::onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) {
  if (element != scrollBar_) return 0;
  if (const std::optional<int> top = scrolledTop(code, top_, pageLines(), trackPosition)) scrollTo(*top);
  return 1;
}

void SkinList::onListRowClicked(skin::WindowId, int row, bool doubleClick) {
  const int line = top_ + row;
  if (line < 0 || line >= static_cast<int>(lines_.size())) {
    // A single click below the last line clears the selection, while a double click there changes
    // nothing.
    if (!doubleClick) select(-1);
    return;
  }
  select(line);
  // The listener is told last, when the selection is already set, since its handler may close the
  // dialog.
  if (doubleClick && listener_ != nullptr) listener_->onLineActivated(line);
}

void SkinList::onListWheel(skin::WindowId, int notches) { scrollTo(top_ - notches * 3); }

void SkinList::onListKey(skin::WindowId, ListKey key) {
  const int last = static_cast<int>(lines_.size()) - 1;
  if (last < 0) return;
  int line = selected_;
  switch (key) {
    case ListKey::Up:
      line = line < 0 ? 0 : line - 1;
      break;
    case ListKey::Down:
      line = line + 1;
      break;
    case ListKey::PageUp:
      line = line - pageLines();
      break;
    case ListKey::PageDown:
      line = line + pageLines();
      break;
    case ListKey::Home:
      line = 0;
      break;
    case ListKey::End:
      line = last;
      break;
  }
  select(std::clamp(line, 0, last));
}

}  // namespace kestrane
