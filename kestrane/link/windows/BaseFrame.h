#pragma once
// The frame a content window lives in, as the window sees it: a floating frame (FloatFrame) or a
// panel frame (PanelFrame). The content window owns its frame; a new frame takes the window over
// from the one it had (ContentWindow::installFrame).
#include <string>

#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/ui/EdgeRect.h"

namespace kestrane {

class ContentWindow;
class SkinElement;

namespace skin {
struct Menu;
}

class BaseFrame : public MenuCallbackInterface {
 public:
  explicit BaseFrame(ContentWindow& window) : window_(&window) {}
  ~BaseFrame() override = default;
  BaseFrame(const BaseFrame&) = delete;
  BaseFrame& operator=(const BaseFrame&) = delete;

  // The window shown; null once a new frame took it over.
  ContentWindow* window() const { return window_; }

  // The frame's own context-menu entries.
  void onMenuCommand(int /*itemId*/) override {}
  virtual void show(bool visible) = 0;
  // A new frame takes the window away.
  virtual void contentRemoved() {}
  // The skin form of the frame, or null.
  virtual SkinElement* getSkinForm() const = 0;
  // The frame in screen coordinates, as if it showed its content.
  virtual EdgeRect getRect() const = 0;
  // What the frame adds around the content.
  virtual int extraWidth() const = 0;
  virtual int extraHeight() const = 0;
  // The window's "location" while in this frame: "left", "right", "center" or "detach".
  virtual std::string settingsGroupName() const = 0;
  // Adds the frame's entries to the window's context menu.
  virtual void buildSystemMenu(skin::Menu& /*menu*/) {}
  // Brings the frame into view with at least percent of it showing.
  virtual void expose(int percent) = 0;
  virtual void sendToBack() = 0;
  virtual void setTitle(const std::string& title, const std::string& fullTitle) = 0;

 private:
  friend class ContentWindow;
  ContentWindow* window_;
};

}  // namespace kestrane
