#pragma once
// Turns the engine's events into calls on the registered SkinEventHandlers: each event climbs
// from the object under the pointer through its parents to the first registered element whose
// handler takes it. Mouse down and up also drive the scroll-bar auto-repeat.
#include "kestrane/core/skinhost/ScrollBarRepeat.h"
#include "kestrane/skin/EventListener.h"

namespace kestrane {

class SkinEventSink : public skin::EventListener {
 public:
  SkinEventSink(skin::Engine& engine, SkinWindowHost& windows);

  void onClick(skin::Object& object) override;
  void onDoubleClick(skin::Object& object) override;
  void onMouseDown(skin::Object& object, int button, int x, int y) override;
  void onMouseUp(skin::Object& object, int button, int x, int y) override;
  void onPressedMove(skin::Object& pressed, int x, int y) override;
  void onPressLost(skin::Object& pressed) override;
  void onScroll(skin::Object& scrollBar, skin::ScrollCode code, int trackPosition) override;

  ScrollBarRepeat& repeat() { return repeat_; }

 private:
  ScrollBarRepeat repeat_;
};

}  // namespace kestrane
