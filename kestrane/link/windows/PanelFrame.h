#pragma once
// The frame of a content window in a panel group: a titled section, open (title and content) or
// collapsed (title only), remembered per window ("open"). Dragged by its caption, the panel rides
// in a small floating image while the drop indicator holds its place in a group; dropped in a
// group it moves there, dropped elsewhere it becomes a floating frame. The same drop indicator
// stands in for a floating frame dragged over a group (a placeholder panel without a group).
#include <memory>
#include <string>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/link/windows/BaseFrame.h"
#include "kestrane/link/windows/FrameWindows.h"

namespace kestrane {

class PanelGroup;

class PanelFrame : public BaseFrame, public SkinEventHandler, public FrameWindowEvents {
 public:
  // The content width of every panel.
  static constexpr int kContentWidth = 190;

  // Makes a panel frame for the window and gives it the window. With a group, the panel goes into
  // it (at the drop position when insertAtDrop, else by the settings' order); without one it is a
  // placeholder on the drop indicator. The frame the window had is deleted once the new one
  // stands, or handed to the caller through replaced.
  static PanelFrame* create(ContentWindow& window, PanelGroup* group, bool insertAtDrop,
                            std::unique_ptr<BaseFrame>* replaced = nullptr);
  ~PanelFrame() override;

  // BaseFrame
  void show(bool visible) override;
  void contentRemoved() override;
  SkinElement* getSkinForm() const override { return form_; }
  EdgeRect getRect() const override;
  int extraWidth() const override;
  int extraHeight() const override;
  std::string settingsGroupName() const override;
  void expose(int percent) override;
  void sendToBack() override;
  void setTitle(const std::string& title, const std::string& fullTitle) override;

  // SkinEventHandler: a click on the panel's skin opens or collapses it.
  int onClick(SkinElement* element) override;

  // FrameWindowEvents
  bool onCaptionPress(skin::Point screen) override;
  void onCaptionClick() override;
  void onMouseMove(skin::Point screen) override;
  void onMouseRelease() override;
  void onSized(int width, int height) override;
  void onSizeEnd() override;
  unsigned sizingEdges() const override;
  void onChildPress(int button) override;
  void onCloseRequest() override;
  void onMiddleUp() override;
  void onWindowGone() override;

  // Opens (content shown) or collapses the panel.
  void setContentDisplayed(bool open);
  bool isOpen() const { return open_; }
  // The height the panel takes in its group.
  int panelHeight() const;
  // Moves the panel's window (the group's layout).
  void setPosition(int x, int y);
  // Moves the panel into another group (leaving the one it was in) under that window.
  void setGroup(PanelGroup* group, WindowId parent);
  PanelGroup* group() const { return group_; }
  // The window standing for the panel in its group: its own, or the drop indicator.
  WindowId windowId() const { return hwnd_; }
  bool isPlaceholder() const { return ownWindow_ == 0; }
  // Where the panel would go in its group at its window's place.
  PanelFrame* indexInGroup() const;
  // Moves the drop position to a screen point (the top-left corner of the dragged thing): the
  // group under it, or null.
  PanelGroup* updateDropIndicator(skin::Point screen);

  // The panel dragged now, or null.
  static PanelFrame* dragged();
  static void hideDropIndicator();
  static WindowId dropIndicator();
  // The width of a panel window.
  static int panelWidth();
  // Ends the shared windows (the drop indicator), for the end of a run.
  static void releaseShared();

 private:
  explicit PanelFrame(ContentWindow& window, PanelGroup* group);
  void build(bool insertAtDrop);
  void leaveGroup();
  void dropDragged();
  void endDrag();

  PanelGroup* group_;
  bool open_ = true;
  WindowId hwnd_ = 0;       // the window in the group: its own, or the drop indicator
  WindowId ownWindow_ = 0;  // its own window (none for a placeholder)
  SkinElement* form_ = nullptr;
  bool busy_ = true;
  bool destroying_ = false;
};

}  // namespace kestrane
