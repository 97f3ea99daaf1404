#include "kestrane/core/skinhost/SkinEventSink.h"

#include <string>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/skin/Object.h"

namespace kestrane {
namespace {

// Walks from object up its parents; the first registered element whose handler returns
// non-zero stops the walk. The engine keeps the objects alive while an event is delivered, even
// when a handler unbinds their window.
template <typename Call>
bool route(skin::Object& object, Call call) {
  for (skin::Object* current = &object; current; current = current->parent()) {
    SkinElement* element = SkinElement::lookupWrapper(current);
    if (SkinEventHandler* handler = handlerOf(element)) {
      if (call(*handler, element) != 0) return true;
    }
  }
  return false;
}

}  // namespace

SkinEventSink::SkinEventSink(skin::Engine& engine, SkinWindowHost& windows) : repeat_(engine, windows) {}

void SkinEventSink::onClick(skin::Object& object) {
  if (!route(object, [](SkinEventHandler& h, SkinElement* e) { return h.onClick(e); }))
    debugMessage("unhandled click skin object name=" + platform::fromUtf8(object.name()), true);
}

void SkinEventSink::onDoubleClick(skin::Object& object) {
  if (!route(object, [](SkinEventHandler& h, SkinElement* e) { return h.onDoubleClick(e); }))
    debugMessage("unhandled dblclick skin object name=" + platform::fromUtf8(object.name()), true);
}

void SkinEventSink::onMouseDown(skin::Object& object, int button, int x, int y) {
  if (!repeat_.repeating()) repeat_.mouseDown(object, x, y);
  route(object, [&](SkinEventHandler& h, SkinElement* e) { return h.onMouseDown(e, button, x, y); });
}

void SkinEventSink::onMouseUp(skin::Object& object, int button, int x, int y) {
  repeat_.mouseUp();
  route(object, [&](SkinEventHandler& h, SkinElement* e) { return h.onMouseUp(e, button, x, y); });
}

void SkinEventSink::onPressedMove(skin::Object& pressed, int x, int y) {
  route(pressed, [&](SkinEventHandler& h, SkinElement* e) { return h.onPressedMove(e, x, y); });
}

void SkinEventSink::onPressLost(skin::Object& pressed) {
  repeat_.mouseUp();
  route(pressed, [](SkinEventHandler& h, SkinElement* e) { return h.onPressLost(e); });
}

void SkinEventSink::onScroll(skin::Object& scrollBar, skin::ScrollCode code, int trackPosition) {
  route(scrollBar, [&](SkinEventHandler& h, SkinElement* e) { return h.onScroll(e, code, trackPosition); });
}

}  // namespace kestrane
