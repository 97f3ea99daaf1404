#pragma once
// The frame that floats over the main window's float area, or on the desktop when its window is
// detached: a skinned window ("FloatWin") with a caption, a window menu, Maximize and Auto-Hide.
// Inside the main window it is dragged by the program itself, snaps to the float area's edges,
// and can be dropped into a panel group; auto-hide collapses an unattended frame to its caption.
// Its place is kept in the window's settings ("x", "y", "width", "height", "maximized", "autohide";
// the child "detach" while detached).
//
// The float area (the part of the main window between the panel groups) and the registry of
// floating frames are static state of this class.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/link/windows/BaseFrame.h"
#include "kestrane/link/windows/FloatGeometry.h"
#include "kestrane/link/windows/FrameWindows.h"

namespace kestrane {

class PanelGroup;
class PointerProbe;

// Entries of a floating frame's window menu.
inline constexpr int kMenuMaximize = 150;
inline constexpr int kMenuClose = 151;
inline constexpr int kMenuAutoHide = 152;

class FloatFrame : public BaseFrame, public SkinEventHandler, public FrameWindowEvents {
 public:
  // Auto-hide: the timer's period, the hover counter's top and the count at which a frame opens.
  static constexpr std::int64_t kAutoHidePeriod = 15;
  static constexpr int kHoverTop = 30;
  static constexpr int kHoverExpand = 20;

  // Makes a floating frame for the window at (x, y) (float area coordinates; screen coordinates
  // for a detached window) with that content size, and gives it the window. show false leaves
  // the stored geometry unapplied. The frame the window had is deleted once the new one stands,
  // or handed to the caller through replaced.
  static FloatFrame* create(ContentWindow& window, bool show, int x, int y, int width, int height,
                            std::unique_ptr<BaseFrame>* replaced = nullptr);
  ~FloatFrame() override;

  // BaseFrame
  void onMenuCommand(int itemId) override;
  void show(bool visible) override;
  SkinElement* getSkinForm() const override { return form_; }
  EdgeRect getRect() const override;
  int extraWidth() const override { return extras_.width; }
  int extraHeight() const override { return extras_.height; }
  std::string settingsGroupName() const override;
  void buildSystemMenu(skin::Menu& menu) override;
  void expose(int percent) override;
  void sendToBack() override;
  void setTitle(const std::string& title, const std::string& fullTitle) override;

  // SkinEventHandler: "SysMenu" opens the window menu, "Maximize" maximizes or restores.
  int onClick(SkinElement* element) override;

  // FrameWindowEvents
  bool onCaptionPress(skin::Point screen) override;
  void onCaptionDoubleClick() override;
  void onMouseMove(skin::Point screen) override;
  void onMouseLeave() override;
  void onMouseRelease() override;
  void onSizing(unsigned edges, EdgeRect& screenRect) override;
  void onSized(int width, int height) override { setSize(width, height); }
  void onSizeEnd() override;
  void onMaximizeChanged(bool maximized) override;
  unsigned sizingEdges() const override;
  void onActivated() override;
  void onChildPress(int button) override;
  void onCloseRequest() override;
  void onWindowGone() override { hwnd_ = 0; }

  WindowId windowId() const { return hwnd_; }
  bool isMaximized() const;
  void setMaximized(bool on);
  // The frame window's new size (width and height of the whole window).
  void setSize(int width, int height);
  // Writes the frame's place into the window's settings; position in float area coordinates.
  void saveGeometry(skin::Point position);
  // Puts the frame where the window's settings say.
  void restoreGeometry();
  bool isExpanded() const { return expanded_; }
  bool autoHide() const { return autoHide_; }
  int hoverCount() const { return hoverCount_; }
  // Auto-hide has something to do for the frame: it is ticked.
  bool autoHideAwake() const { return awake_; }
  int currentHeight() const { return height_; }
  int fullHeight() const { return fullHeight_; }
  int frameWidth() const { return width_; }

  // --- the float area and all floating frames
  static const FloatAreaGeometry& areaGeometry();
  // What "FloatWin" adds around "NewClient".
  static FrameExtras formExtras();
  // The main window's layout places the float area window (main window coordinates).
  static void placeArea(const EdgeRect& rect);
  // The main window's client area changed size.
  static void setAreaSize(int totalWidth, int totalHeight);
  // A panel group opened, closed or changed width.
  static void updatePanelInset(const PanelGroup& group);
  // Re-places every floating frame.
  static void resizeDocked();
  // The frames bordering the place a detached window left in the float area grow over it (see
  // LentPlace.h), and a frame spanning its row from the area's left edge starts beside the frames
  // shown at that edge (RowStart.h); the others, and those whose lender came back or went, stand
  // where their settings say.
  static void lendDetachedPlaces();
  // While one stands, lendDetachedPlaces waits, and runs once as the last goes if it was asked
  // for meanwhile: frames going together (the end of the program) cost one pass, not one each.
  class PlacesHold {
   public:
    PlacesHold();
    ~PlacesHold();
    PlacesHold(const PlacesHold&) = delete;
    PlacesHold& operator=(const PlacesHold&) = delete;
  };
  // Shows the story window "smain" over all others, or puts everything back.
  static void setStoryMaximized(bool on);
  static bool storyMaximized();
  // Deletes every floating frame (the main window goes).
  static void deleteAll();
  static const std::vector<FloatFrame*>& frames();
  // The frame dragged now, or null.
  static FloatFrame* dragged();

 private:
  explicit FloatFrame(ContentWindow& window);
  void build(bool show, int x, int y, int width, int height);
  void fitted(int& x, int& y, int width, int height) const;
  bool isStoryFrame() const;
  bool detached() const;
  TeskDomNode* geometryNode(bool create);
  void applyRect(const EdgeRect& rect);
  // The place a detached window had in the float area, as its settings keep it; none when it is
  // not detached or never floated there.
  std::optional<EdgeRect> placeLeft();
  // Whether the frame stands in the float area at its own size, so it can grow over a place.
  bool canTakePlace() const;
  // Whether its settings place it at the area's left edge with the whole row's width.
  bool spansRow() const;
  // Whether it is shown inside the float area (not hidden, not on the desktop).
  bool showsInArea() const;
  // Where it stands in the float area; none when it is not shown there.
  std::optional<EdgeRect> areaRect() const;
  // One frame came, showed, hid or goes: the pass over every frame runs only when that can change
  // another frame's place (see FloatFrameState), so a frame costs what the frames it touches cost.
  // lends: its window is away on the desktop; spans: it spans its row, or was grown beyond its
  // settings; inArea: where it stands, or stood, in the float area, none when it is not shown there.
  static void placeChanged(bool lends, bool spans, const std::optional<EdgeRect>& inArea);
  void placeChanged() const;
  // Puts a detached frame where its settings say; the maximized state it asked the desktop for,
  // none when the settings hold no place and it stays as it is.
  std::optional<bool> restoreDetached();

  // Dragging (FloatFrameDrag.cpp).
  void dragTo(skin::Point screen);
  void drop();
  void endDrag();

  // Auto-hide (FloatFrameAutoHide.cpp).
  static void tickAwake();
  void autoHideTick(PointerProbe& pointer);
  void wakeAutoHide();
  // The frame's auto-hide ticks from the next tick on; rest: no more ticks until woken.
  void wake();
  void rest();
  bool atRest() const;

  WindowId hwnd_ = 0;
  SkinElement* form_ = nullptr;
  SkinElement* autoHideButton_ = nullptr;
  SkinElement* maximizeButton_ = nullptr;
  SkinElement* sysMenu_ = nullptr;
  FrameExtras extras_;
  int titleHeight_ = 0;  // top of "NewClient": the height of a collapsed frame
  bool expanded_ = true;
  bool autoHide_ = false;
  int hoverCount_ = kHoverTop;
  int height_ = 0;
  int fullHeight_ = 0;
  int width_ = 0;
  bool destroying_ = false;
  bool contentMade_ = false;  // the window's create() ran: sizes reach the content
  bool awake_ = false;        // auto-hide ticks it
  bool lent_ = false;         // grown over a detached window's place, beyond its settings
};

}  // namespace kestrane
