/*
 * Finds which named object lies under a screen point and sets the pop-up's pointer to match.
 */
#include "kestrane/dialogs/skinned/LinkPointer.h"

#include "kestrane/dialogs/skinned/SkinnedPopup.h"

namespace kestrane {

std::string_view pointAtLinks(const SkinnedPopup& popup, skin::Point screen,
                              std::initializer_list<std::string_view> links) {
  if (!popup.isOpen()) return {};
  PopupWindows& windows = popupWindows();
  const skin::Point origin = windows.clientToScreen(popup.window(), {0, 0});
  const skin::Point at{screen.x - origin.x, screen.y - origin.y};
  std::string_view hit;
  for (std::string_view name : links) {
    const EdgeRect rect = popup.rectOf(name);
    // The edges themselves miss: with left 10 and right 20, x hits from 11 to 19. Where objects
    // overlap, the first name in the list wins.
    if (at.x > rect.left && at.x < rect.right && at.y > rect.top && at.y < rect.bottom) {
      hit = name;
      break;
    }
  }
  windows.setPointer(popup.window(), hit.empty() ? WindowCursor::Arrow : WindowCursor::Hand);
  return hit;
}

}  // namespace kestrane
