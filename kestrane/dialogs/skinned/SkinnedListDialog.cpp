/*
 * While a line's editor is open, the busy flag swallows clicks, sends popup focus back to the
 * editor and ignores line activation.
 */
#include "kestrane/dialogs/skinned/SkinnedListDialog.h"

#include <utility>

namespace kestrane {

int SkinnedListDialog::onClick(SkinElement* element) {
  if (busy_) {
    onClickWhileBusy();
    // Nonzero counts as handled, so SkinnedPopup::clickButton reports its key as taken.
    return 1;
  }
  return SkinnedDialog::onClick(element);
}

void SkinnedListDialog::makeList(std::string_view area, std::string_view scrollBar, int tabStop, std::string firstArrow,
                                 std::string secondArrow) {
  // Until this runs, list_ is null and sortBy has only empty arrow names.
  list_ = std::make_unique<SkinList>(popup_, area, scrollBar, tabStop, static_cast<SkinList::Listener*>(this));
  firstArrow_ = std::move(firstArrow);
  secondArrow_ = std::move(secondArrow);
}

void SkinnedListDialog::sortBy(bool first) {
  sort_.click(first);
  // Follows the click so that the refill can read the new sort state.
  refillList();
  sort_.showArrows(popup_, firstArrow_, secondArrow_);
}

void SkinnedListDialog::onPopupFocused(skin::WindowId) {
  if (busy_) focusEditor();
}

void SkinnedListDialog::onLineActivated(int) {
  if (!busy_) editSelected();
}

}  // namespace kestrane
