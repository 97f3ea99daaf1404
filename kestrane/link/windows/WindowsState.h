#pragma once
// The client-wide state of the content windows and their frames, in one instance: what every
// content window shares (the active one, the live ones, the context menu's receiver), the
// floating frames' area, drag and auto-hide, the panels' drop indicator and drag, the two side
// groups, and whether the hand displays show. Made on first use; its end deletes the floating
// frames and the drop indicator while the window side still stands.
#include <cstdint>
#include <optional>
#include <vector>

#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/link/windows/FloatFrameState.h"
#include "kestrane/link/windows/FrameSkin.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class ContentWindow;
class PanelGroup;
class SkinElement;

// The receiver of the open context menu's choice: the content window's entries first, then the
// window's own, then its frame's.
class ContextMenuTarget : public MenuCallbackInterface {
 public:
  void onMenuCommand(int itemId) override;
  ContentWindow* window = nullptr;
};

struct ContentWindowState {
  ContentWindow* active = nullptr;
  // The active window became so by the player's press on it, not by the program placing it.
  bool activeByPlayer = false;
  bool setupDone = false;
  std::optional<std::int64_t> startDay;
  std::vector<ContentWindow*> live;
  ContextMenuTarget menuTarget;
};

// What every panel shares: the drop indicator, the skin's panel template, and the one drag.
struct PanelShared {
  bool made = false;
  WindowId indicator = 0;
  SkinElement* indicatorForm = nullptr;
  FormInsets text;  // "PanelFrameText" around its "PanelContentArea"
  int width = PanelFrame::kContentWidth;

  PanelGroup* dropGroup = nullptr;
  PanelFrame* dropIndex = nullptr;  // the panel a drop goes before; null: at the end
  PanelFrame* dragging = nullptr;
  PanelGroup* startGroup = nullptr;
  WindowId dragImage = 0;
  skin::Point grab;  // the cursor's offset from the panel's top-left corner
};

struct HandDisplayState {
  bool shown = true;
};

class WindowsState : public Singleton<WindowsState> {
 public:
  static WindowsState& instance() { return obtain(); }

  ContentWindowState content;
  FloatFrameState floating;
  PanelShared panels;
  PanelGroup* groups[2] = {nullptr, nullptr};  // left, right
  HandDisplayState hands;

 private:
  friend class Singleton<WindowsState>;
  WindowsState() = default;
  void tearDown();
};

}  // namespace kestrane
