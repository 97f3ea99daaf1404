/*
 * Maps a scroll event to a new top line without limiting it: a line up from 0 gives -1, so the
 * caller must bring the result into range.
 */
#include "kestrane/dialogs/skinned/ScrollSteps.h"

namespace kestrane {

std::optional<int> scrolledTop(skin::ScrollCode code, int top, int page, int thumb, bool thumbRelease) {
  switch (code) {
    case skin::ScrollCode::LineUp:
      return top - 1;
    case skin::ScrollCode::LineDown:
      return top + 1;
    case skin::ScrollCode::PageUp:
      return top - page;
    case skin::ScrollCode::PageDown:
      return top + page;
    case skin::ScrollCode::ThumbTrack:
      return thumb;
    case skin::ScrollCode::ThumbPosition:
      // Without thumbRelease, only ThumbTrack moves the list.
      if (thumbRelease) return thumb;
      return std::nullopt;
    case skin::ScrollCode::EndScroll:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace kestrane
