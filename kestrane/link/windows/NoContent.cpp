/*
 * Sizes a dragged window's placeholder and keeps a plain pointer to that window, without owning
 * it.
 */
#include "kestrane/link/windows/NoContent.h"

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// Any "open" value but "f" counts as open.
int placeholderHeight(ContentWindow& source) {
  return source.getSettingsNode()->getAttribute("open") != "f" ? source.height() : 0;
}

}  // namespace

NoContent::NoContent(ContentWindow& source)
    : ContentWindow(kWindowDockable, "builtin", "NoContent", source.getTitle(), "", 0, placeholderHeight(source),
                    source.getFrameStyle()),
      source_(&source) {}

}  // namespace kestrane
