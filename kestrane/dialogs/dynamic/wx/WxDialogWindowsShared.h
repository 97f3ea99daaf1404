#pragma once
// What the two halves of the wx dialog windows share: moving a rect.
#include "kestrane/core/ui/EdgeRect.h"

namespace kestrane {

inline EdgeRect shifted(const EdgeRect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace kestrane
