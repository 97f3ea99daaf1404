#pragma once
// One of the two side columns of the main window, "Left" and "Right": a vertical, scrollable stack
// of panel frames. The user opens and closes it (a skin toggle, or the command "toggle" + name +
// "panel"); the server's mode tags hide it as a whole. Its open state and the order of its panels
// live in the settings section "panels", in its entry "group" with id = name: one child per panel,
// named after the panel's window section, with id = the window's name.
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/link/windows/FrameWindows.h"

namespace kestrane {

class ContentWindow;
class PanelFrame;
class SkinElement;
class TeskDomNode;

class PanelGroup : public SkinEventHandler, public SettingUser, public FrameWindowEvents {
 public:
  // Pixels a line of scrolling moves the panels.
  static constexpr int kLineStep = 15;

  // Builds the group's window over the skin's name + "Panel" under the main window, and becomes
  // the left (side 0) or right (side 1) group of the program.
  PanelGroup(std::string name, int side);
  // Deletes the panel frames still in it.
  ~PanelGroup() override;

  // The program's two groups; null while none is made.
  static PanelGroup* left();
  static PanelGroup* right();

  const std::string& name() const { return name_; }
  int side() const { return side_; }
  bool isOpen() const { return open_; }
  bool isHidden() const { return hidden_; }
  // The width the group takes at its side of the main window.
  int width() const { return width_; }
  WindowId window() const { return window_; }
  int totalHeight() const { return totalHeight_; }
  int visibleHeight() const { return visibleHeight_; }
  int scrollPosition() const { return scrollPosition_; }
  // The scroll bar's range is 0 .. this.
  int scrollRangeMaximum() const { return rangeMaximum_; }
  const std::vector<PanelFrame*>& panels() const { return panels_; }

  // The user's open state; notify makes the skin's toggle follow.
  void setOpenState(bool open, bool notify);
  // The server's forced hiding: the group disappears whatever the user's state, and comes back as
  // it was.
  void setOpen(bool hidden);
  // The command "toggle" + name + "panel".
  void toggle() { setOpenState(!open_, true); }

  // Loads the open state and the order of the panels when the settings were (re)loaded.
  void settingsChanged(std::uint32_t flags) override;
  // The toggle and the on-switch.
  int onClick(SkinElement* element) override;
  int onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) override;
  void onWheel(int delta) override;
  // A turn of the wheel (120 a notch, positive away from the user); false when the column cannot
  // go further that way and stayed where it was.
  bool scrollByWheel(int delta);
  // The same for the column a window sits in as a panel; false when it sits in none.
  static bool scrollColumnOf(const ContentWindow& window, int delta);
  void onWindowGone() override { window_ = 0; }

  // --- the panels
  // Adds a panel, in its place by the settings' order (last when new), and shows it.
  void addPanel(PanelFrame* frame);
  // Takes the panel out of the list; relayout lays the rest out again.
  void removePanel(PanelFrame* frame, bool relayout = true);
  // Moves (or adds) the panel before another (null: last), in the list and in the settings.
  void movePanel(PanelFrame* frame, PanelFrame* before);
  // Accepts a panel dropped at a screen point inside the panel area, in place; false elsewhere.
  bool dropPanel(int screenX, int screenY, PanelFrame* frame);
  // The panel before which a drop at the point would go (null: at the end), not counting excluded.
  PanelFrame* panelAt(int screenX, int screenY, const PanelFrame* excluded) const;
  // Whether a dragged window is over the group: it is open and the point lies within its width.
  bool containsPoint(int screenX, int screenY) const;
  // The panel's entry in the group's settings (made when missing).
  TeskDomNode* entryFor(PanelFrame* frame);

  // --- layout and scrolling
  // Places the group window at (x, y) in the main window with that height (the main layout).
  void layout(int x, int y, int height);
  // Stacks the shown panels from the top of the panel area, less the scroll position.
  void relayout();
  void setScrollPos(int position);
  // Scrolls so that the panel lies inside the visible part.
  void ensureVisible(PanelFrame* frame);
  void updateScrollRange();
  // The group's entry in the settings section "panels" (made when missing).
  TeskDomNode* settingsEntry();

 private:
  void placeByOrder(PanelFrame* frame);
  void recordPanel(PanelFrame* frame);

  std::string name_;
  int side_;
  bool open_ = true;
  bool hidden_ = false;
  WindowId window_ = 0;
  WindowId scrollBar_ = 0;
  SkinElement* element_ = nullptr;
  SkinElement* scrollElement_ = nullptr;
  SkinElement* onSwitch_ = nullptr;
  SkinElement* toggle_ = nullptr;
  std::vector<PanelFrame*> panels_;
  int areaLeft_ = 0;
  int areaTop_ = 0;
  int areaWidth_ = 0;
  int width_ = 0;
  int totalHeight_ = 0;
  int visibleHeight_ = 0;
  int scrollPosition_ = 0;
  int rangeMaximum_ = 0;
};

}  // namespace kestrane
