#include "kestrane/core/skinhost/SkinEventSink.h"

#include <string>
#include <string_view>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/EntryPoint.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/skin/Object.h"

namespace kestrane {
namespace {

// Walks from object up its parents; the first registered element whose handler returns
// non-zero stops the walk. The engine keeps the objects alive while an event is delivered, even
// when a handler unbinds their window. Each handler call is an entry point: what escapes it is a
// debug line, the handler counts as having taken the event, and the engine finishes its own
// bookkeeping of the press.
template <typename Call>
bool routeSkinEvent(skin::Object& object, std::string_view where, Call call) {
  for (skin::Object* current = &object; current; current = current->parent()) {
    SkinElement* element = SkinElement::lookupWrapper(current);
    if (SkinEventHandler* handler = handlerOf(element)) {
      int handled = 1;
      atEntryPoint(where, [&] { handled = call(*handler, element); });
      if (handled != 0) return true;
    }
  }
  return false;
}

}  // namespace

SkinEventSink::SkinEventSink(skin::Engine& engine, SkinWindowHost& windows) : repeat_(engine, windows) {}

void SkinEventSink::onClick(skin::Object& object) {
  if (!routeSkinEvent(object, "SkinEventHandler::onClick",
                      [](SkinEventHandler& h, SkinElement* e) { return h.onClick(e); }))
    debugMessage("unhandled click skin object name=" + platform::fromUtf8(object.name()), true);
}

void SkinEventSink::onDoubleClick(skin::Object& object) {
  if (!routeSkinEvent(object, "SkinEventHandler::onDoubleClick",
                      [](SkinEventHandler& h, SkinElement* e) { return h.onDoubleClick(e); }))
    debugMessage("unhandled dblclick skin object name=" + platform::fromUtf8(object.name()), true);
}

void SkinEventSink::onMouseDown(skin::Object& object, int button, int x, int y) {
  if (!repeat_.repeating()) repeat_.mouseDown(object, x, y);
  routeSkinEvent(object, "SkinEventHandler::onMouseDown",
                 [&](SkinEventHandler& h, SkinElement* e) { return h.onMouseDown(e, button, x, y); });
}

void SkinEventSink::onMouseUp(skin::Object& object, int button, int x, int y) {
  repeat_.mouseUp();
  routeSkinEvent(object, "SkinEventHandler::onMouseUp",
                 [&](SkinEventHandler& h, SkinElement* e) { return h.onMouseUp(e, button, x, y); });
}

void SkinEventSink::onPressedMove(skin::Object& pressed, int x, int y) {
  routeSkinEvent(pressed, "SkinEventHandler::onPressedMove",
                 [&](SkinEventHandler& h, SkinElement* e) { return h.onPressedMove(e, x, y); });
}

void SkinEventSink::onPressLost(skin::Object& pressed) {
  repeat_.mouseUp();
  routeSkinEvent(pressed, "SkinEventHandler::onPressLost",
                 [](SkinEventHandler& h, SkinElement* e) { return h.onPressLost(e); });
}

void SkinEventSink::onScroll(skin::Object& scrollBar, skin::ScrollCode code, int trackPosition) {
  routeSkinEvent(scrollBar, "SkinEventHandler::onScroll",
                 [&](SkinEventHandler& h, SkinElement* e) { return h.onScroll(e, code, trackPosition); });
}

}  // namespace kestrane
