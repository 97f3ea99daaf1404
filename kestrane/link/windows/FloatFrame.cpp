#include "kestrane/link/windows/FloatFrame.h"

#include <algorithm>
#include <optional>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrameState.h"
#include "kestrane/link/windows/FrameSkin.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/link/windows/WindowsState.h"
#include "kestrane/skin/Menu.h"

namespace kestrane {
namespace {

bool groupCovers(const PanelGroup* group) { return group != nullptr && group->isOpen() && !group->isHidden(); }

EdgeRect rectAt(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

}  // namespace

FloatFrameState& floatFrameState() { return WindowsState::instance().floating; }

FloatFrame* FloatFrame::create(ContentWindow& window, bool show, int x, int y, int width, int height,
                               std::unique_ptr<BaseFrame>* replaced) {
  std::unique_ptr<FloatFrame> owned(new FloatFrame(window));
  FloatFrame* frame = owned.get();
  std::unique_ptr<BaseFrame> old = window.installFrame(std::move(owned));
  frame->build(show, x, y, width, height);
  if (replaced != nullptr) *replaced = std::move(old);
  return frame;
}

FloatFrame::FloatFrame(ContentWindow& window) : BaseFrame(window) { floatFrameState().frames.push_back(this); }

FloatFrame::~FloatFrame() {
  destroying_ = true;
  auto& s = floatFrameState();
  if (s.dragging == this) endDrag();
  std::erase(s.frames, this);
  std::erase(s.lenders, this);
  std::erase_if(s.rowSpanners, [this](const auto& spanner) { return spanner.first == this; });
  if (s.maximizedStory == this) s.maximizedStory = nullptr;
  rest();
  const bool lends = detached();
  const std::optional<EdgeRect> stood = areaRect();
  const bool spans = lent_ || (stood && spansRow());
  if (hwnd_ != 0) frameWindows().setEvents(hwnd_, nullptr);
  if (form_ != nullptr) {
    if (SkinForm* skin = skinForm()) skin->destroyElement(form_);
  }
  if (hwnd_ != 0) frameWindows().destroyWindow(hwnd_);
  // A window that ends while away on the desktop takes back the place it lent; one that ends in
  // the float area gives back the start of its row.
  placeChanged(lends, spans, stood);
}

void FloatFrame::build(bool show, int x, int y, int width, int height) {
  auto& s = floatFrameState();
  s.placementEnabled = show;
  ContentWindow& content = *window();
  FrameWindows& windows = frameWindows();
  const bool isDetached = content.isDetached();

  hwnd_ = windows.createWindow(FrameWindows::Kind::FloatFrame, isDetached ? 0 : windows.floatArea(),
                               rectAt(x, y, width, height), this);
  windows.setTitle(hwnd_, content.getFullTitle());
  windows.setSizingBorder(hwnd_, content.has(kWindowResizable));

  // The skin, its buttons, and what the frame adds around the content.
  EdgeRect client;
  if (SkinForm* skin = skinForm(); skin != nullptr && hwnd_ != 0) {
    form_ = skin->getElement(hwnd_, "FloatWin");
    content.customizeFrame(form_);
    autoHideButton_ = reportedChild(form_, "AutoHide");
    maximizeButton_ = reportedChild(form_, "Maximize");
    sysMenu_ = reportedChild(form_, "SysMenu");
    if (sysMenu_ != nullptr) addElement(sysMenu_);
    if (maximizeButton_ != nullptr) addElement(maximizeButton_);
    if (autoHideButton_ != nullptr) addElement(autoHideButton_);
    // What the form adds around the content comes from the skin's own form: a window made while
    // the main window has no size yet is smaller than the form, and the copy bound to it has its
    // "NewClient" squeezed (the content would then be sized a caption taller than its place).
    const FormInsets insets = templateInsets("FloatWin", "NewClient");
    if (reportedChild(form_, "NewClient") != nullptr && insets.found) {
      client = rectAt(insets.childLeft, insets.childTop, 0, 0);
      extras_ = {insets.width, insets.height};
      titleHeight_ = insets.childTop;
    }
    if (SkinElement* title = form_->findChild("Title", false)) title->setText(content.getFullTitle());
  }
  width = std::max(width + extras_.width, 0);
  height = std::max(height + extras_.height, 0);

  if (isDetached) {
    EdgeRect rect = rectAt(x, y, width, height);
    clampRectInto(rect, windows.desktopRect());
    applyRect(rect);
  } else {
    fitted(x, y, width, height);
    applyRect(rectAt(x, y, width, height));
  }
  restoreGeometry();

  if (form_ != nullptr) {
    if (!content.canHide()) {
      // Shown as unavailable, and the tip says why: the skin's "Close" would promise otherwise.
      if (SkinElement* close = reportedChild(form_, "Close")) {
        close->setDisabled(true);
        close->setToolTip("This window stays open");
      }
    }
    if (!content.has(kWindowResizable) && maximizeButton_ != nullptr) {
      // Disabled from the start, whether or not the frame is placed yet: a frame floated out of a
      // panel is placed later, and its button would look and answer as if it could maximize.
      maximizeButton_->setDisabled(true);
      maximizeButton_->setToolTip("This window keeps its size");
    }
    if (content.has(kWindowNoAutoHide)) {
      if (autoHideButton_ != nullptr) {
        autoHideButton_->setDisabled(true);
        autoHideButton_->setToolTip("This window does not hide itself");
      }
    } else if (!content.getSettingsNode()->getAttribute("autohide").empty()) {
      if (autoHideButton_ != nullptr) autoHideButton_->setChecked(true);
      autoHide_ = true;
    }
  }
  if (!isDetached) {
    WindowSettingsEdit edit(content);
    edit.set("frame", "float");
  }
  commandInputHooks().focusCommandInput();
  content.create(hwnd_, client.left, client.top);
  contentMade_ = true;
  // Written back in the settings' own terms, unless the area could not hold the frame: the main
  // window passes through sizes it never shows while the desktop decorates it, and a window made
  // then would store a squeezed place for good.
  if (!isDetached && areaHolds(s.geometry, extras_)) {
    const EdgeRect placed = windows.rect(hwnd_);
    saveGeometry({placed.left, placed.top});
  }

  if (width_ <= extras_.width) width_ = extras_.width + 1;
  if (fullHeight_ < extras_.height) fullHeight_ = extras_.height + 1;
  content.resizeTo(width_ - extras_.width, fullHeight_ - extras_.height);
  content.settingsChanged(0);
  windows.show(hwnd_, true);
  s.placementEnabled = true;
  wake();
  // A new frame at the left edge of a row takes its start from the frame spanning it.
  placeChanged();
}

// Keeps a frame of that size inside the main window's client area and clear of open groups.
void FloatFrame::fitted(int& x, int& y, int width, int height) const {
  const FloatAreaGeometry& g = floatFrameState().geometry;
  if (x + width > g.totalWidth) x = g.totalWidth - width;
  if (y + height > g.totalHeight) y = g.totalHeight - height;
  if (const PanelGroup* left = PanelGroup::left(); groupCovers(left)) x = std::max(x, left->width());
  if (const PanelGroup* right = PanelGroup::right(); groupCovers(right))
    x = std::min(x, g.totalWidth - right->width() - width);
  x = std::max(x, 0);
  y = std::max(y, 0);
}

bool FloatFrame::isStoryFrame() const { return floatFrameState().maximizedStory == this; }

bool FloatFrame::detached() const { return window() != nullptr && window()->isDetached(); }

TeskDomNode* FloatFrame::geometryNode(bool create) {
  TeskDomNode* node = window()->getSettingsNode();
  if (!detached()) return node;
  TeskDomNode* child = node->findChild("detach");
  if (child == nullptr && create) child = node->appendChild(TeskDomNode::createElement("detach"));
  return child;
}

void FloatFrame::applyRect(const EdgeRect& rect) {
  frameWindows().setRect(hwnd_, rect);
  setSize(rect.width(), rect.height());
}

EdgeRect FloatFrame::getRect() const {
  EdgeRect rect = frameWindows().screenRect(hwnd_);
  rect.bottom += fullHeight_ - height_;
  return rect;
}

std::string FloatFrame::settingsGroupName() const { return detached() ? "detach" : "center"; }

void FloatFrame::show(bool visible) {
  FrameWindows& windows = frameWindows();
  const std::optional<EdgeRect> stood = areaRect();
  if (!visible) {
    windows.show(hwnd_, false);
  } else {
    if (detached() && isMaximized()) windows.setMaximized(hwnd_, true);
    windows.show(hwnd_, true);
    windows.raise(hwnd_);
  }
  // Its neighbours give it room, or take theirs back.
  const std::optional<EdgeRect> stands = areaRect();
  placeChanged(detached(), lent_ || ((stood || stands) && spansRow()), stands ? stands : stood);
}

void FloatFrame::buildSystemMenu(skin::Menu& menu) {
  const ContentWindow* content = window();
  if (content == nullptr) return;
  menu.add(kMenuMaximize, isMaximized() ? "Restore" : "Maximize", content->has(kWindowResizable));
  menu.add(kMenuClose, "Close", content->canHide());
  menu.add(kMenuAutoHide, "Auto-Hide", !content->has(kWindowNoAutoHide), autoHide_);
}

void FloatFrame::onMenuCommand(int itemId) {
  ContentWindow* content = window();
  if (content != nullptr) {
    switch (itemId) {
      case kMenuMaximize:
        setMaximized(!isMaximized());
        break;
      case kMenuClose:
        content->setVisible(false);
        break;
      case kMenuAutoHide:
        if (autoHideButton_ != nullptr) {
          autoHideButton_->setChecked(content->has(kWindowNoAutoHide) ? false : !autoHideButton_->isChecked());
          wake();
        }
        break;
      default:
        break;
    }
  }
  commandInputHooks().focusCommandInput();
}

int FloatFrame::onClick(SkinElement* element) {
  if (element == nullptr || window() == nullptr) return 0;
  if (element == sysMenu_) {
    EdgeRect rect;
    if (!rectInForm(form_, sysMenu_, rect)) return 1;
    const skin::Point at = frameWindows().clientToScreen(hwnd_, {rect.left, rect.bottom});
    window()->showContextMenu(at.x, at.y);
    return 1;
  }
  if (element == maximizeButton_) {
    // The button has taken its new state by the time of the click.
    setMaximized(maximizeButton_->isChecked());
    commandInputHooks().focusCommandInput();
    return 1;
  }
  if (element == autoHideButton_) {
    // The next tick takes the button's new state.
    wake();
    return 0;
  }
  return 0;
}

void FloatFrame::expose(int percent) {
  if (window() == nullptr) return;
  window()->setVisible(true);
  FrameWindows& windows = frameWindows();
  if (detached()) {
    EdgeRect rect = windows.screenRect(hwnd_);
    clampRectInto(rect, windows.desktopRect());
    windows.setRect(hwnd_, rect);
    return;
  }
  const EdgeRect rect = windows.rect(hwnd_);
  const skin::Point to = exposedPosition(rect, percent, floatFrameState().geometry);
  windows.setRect(hwnd_, rectAt(to.x, to.y, rect.width(), rect.height()));
  windows.flash(hwnd_);
}

void FloatFrame::sendToBack() { frameWindows().lower(hwnd_); }

void FloatFrame::setTitle(const std::string& /*title*/, const std::string& fullTitle) {
  frameWindows().setTitle(hwnd_, fullTitle);
  if (form_ == nullptr) return;
  if (SkinElement* title = form_->findChild("Title", false)) title->setText(fullTitle);
  form_->redraw();
}

bool FloatFrame::isMaximized() const {
  if (isStoryFrame()) return true;
  if (window() == nullptr) return false;
  if (detached()) return frameWindows().isMaximized(hwnd_);
  return window()->getSettingsNode()->getAttribute("maximized") == "t";
}

void FloatFrame::setMaximized(bool on) {
  ContentWindow* content = window();
  if (isStoryFrame() || content == nullptr || !content->has(kWindowResizable)) return;
  if (detached() && on) saveGeometry({});
  {
    WindowSettingsEdit edit(*content);
    TeskDomNode* node = geometryNode(true);
    if (on) {
      node->setAttribute("maximized", "t");
      frameWindows().raise(hwnd_);
    } else {
      node->removeAttribute("maximized");
    }
  }
  restoreGeometry();
  lendDetachedPlaces();
}

void FloatFrame::setSize(int width, int height) {
  if (floatFrameState().resizeGuard) return;
  height = std::max(height, extras_.height + 1);
  height_ = fullHeight_ = height;
  width_ = width;
  if (contentMade_ && window() != nullptr) window()->resizeTo(width_ - extras_.width, fullHeight_ - extras_.height);
}

void FloatFrame::saveGeometry(skin::Point position) {
  ContentWindow* content = window();
  if (content == nullptr || isMaximized()) return;
  WindowSettingsEdit edit(*content);
  if (detached()) {
    TeskDomNode* child = geometryNode(true);
    const EdgeRect rect = frameWindows().screenRect(hwnd_);
    child->setAttribute("x", intToString(rect.left));
    child->setAttribute("y", intToString(rect.top));
    child->setAttribute("width", intToString(width_));
    child->setAttribute("height", intToString(fullHeight_));
    return;
  }
  const StoredGeometry stored = storedGeometry(position, width_, fullHeight_, extras_, floatFrameState().geometry);
  edit.set("width", stored.width);
  edit.set("x", stored.x);
  edit.set("height", stored.height);
  edit.set("y", stored.y);
}

void FloatFrame::restoreGeometry() {
  ContentWindow* content = window();
  if (!floatFrameState().placementEnabled || content == nullptr || hwnd_ == 0) return;
  // A detached window is maximized by the desktop, which does it later: until then the window
  // tells the state it had, and the button shows the one asked for (onMaximizeChanged follows).
  std::optional<bool> asked;
  if (detached()) {
    asked = restoreDetached();
  } else {
    lent_ = false;
    const EdgeRect now = frameWindows().rect(hwnd_);
    int x = now.left;
    int y = now.top;
    int width = width_ - extras_.width;
    int height = fullHeight_ - extras_.height;
    readGeometry(content->getSettingsNode(), floatFrameState().geometry, extras_, x, y, width, height);
    const EdgeRect target = rectAt(x, y, width + extras_.width, height + extras_.height);
    if (expanded_) {
      applyRect(target);
    } else {
      // Collapsed by auto-hide: the full height changes, the frame stays as low as it is.
      fullHeight_ = target.height();
      width_ = target.width();
      ResizeGuard guard;
      frameWindows().setRect(hwnd_, rectAt(x, y, width_, height_));
      if (contentMade_) content->resizeTo(width_ - extras_.width, fullHeight_ - extras_.height);
    }
  }
  if (maximizeButton_ != nullptr) {
    maximizeButton_->setChecked(asked.value_or(isMaximized()));
    maximizeButton_->setDisabled(!content->has(kWindowResizable));
  }
}

std::optional<bool> FloatFrame::restoreDetached() {
  ContentWindow* content = window();
  const TeskDomNode* child = content->getSettingsNode()->findChild("detach");
  if (child == nullptr) return std::nullopt;  // the frame stays where it is
  FrameWindows& windows = frameWindows();
  const bool visible = content->isVisibleSetting();
  const bool maximized = visible && child->getAttribute("maximized") == "t";
  if (windows.isMaximized(hwnd_)) {
    // The desktop keeps the place the window had before it maximized it, and gives it back as it
    // restores it; a place set meanwhile would size the frame inside its maximized window.
    windows.setMaximized(hwnd_, maximized);
    windows.show(hwnd_, visible);
    return maximized;
  }
  const EdgeRect now = windows.screenRect(hwnd_);
  auto stored = [child](const char* name, int fallback) {
    auto value = child->queryAttribute(name);
    return value ? stringToInt(*value) : fallback;
  };
  const int width = stored("width", width_);
  const int height = stored("height", fullHeight_);
  const EdgeRect normal = rectAt(stored("x", now.left), stored("y", now.top), width, height);
  if (expanded_) {
    windows.setRect(hwnd_, normal);
    setSize(width, height);
  } else {
    fullHeight_ = height;
    width_ = width;
    ResizeGuard guard;
    windows.setRect(hwnd_, rectAt(normal.left, normal.top, width, height_));
  }
  windows.setMaximized(hwnd_, maximized);
  windows.show(hwnd_, visible);
  return maximized;
}

void FloatFrame::onMaximizeChanged(bool maximized) {
  ContentWindow* content = window();
  if (content == nullptr || !detached() || isStoryFrame()) return;
  // The settings keep what the desktop did, whoever asked for it (the button, the window
  // manager's own menu), so that placing the frame again asks for the same. A hidden window is
  // restored by the program alone, which changes nothing the player chose.
  if (content->isVisibleSetting() && content->has(kWindowResizable)) {
    const TeskDomNode* child = geometryNode(false);
    if ((child != nullptr && child->getAttribute("maximized") == "t") != maximized) {
      WindowSettingsEdit edit(*content);
      TeskDomNode* node = geometryNode(true);
      if (maximized)
        node->setAttribute("maximized", "t");
      else
        node->removeAttribute("maximized");
    }
  }
  if (maximizeButton_ != nullptr) maximizeButton_->setChecked(maximized);
}

void FloatFrame::onSizing(unsigned edges, EdgeRect& screenRect) {
  screenRect.bottom = std::max(screenRect.bottom, screenRect.top + extras_.height);
  if (detached()) return;
  FrameWindows& windows = frameWindows();
  const EdgeRect& area = floatFrameState().geometry.area;
  const skin::Point origin = windows.clientToScreen(windows.floatArea(), {0, 0});
  const EdgeRect onScreen{area.left + origin.x, area.top + origin.y, area.right + origin.x, area.bottom + origin.y};
  if (isMaximized()) {
    screenRect = onScreen;
    return;
  }
  snapSizing(edges, screenRect, onScreen);
}

void FloatFrame::onSizeEnd() {
  FrameWindows& windows = frameWindows();
  if (!windows.focusInside(hwnd_)) commandInputHooks().focusCommandInput();
  const EdgeRect rect = windows.rect(hwnd_);
  saveGeometry({rect.left, rect.top});
  lendDetachedPlaces();
}

unsigned FloatFrame::sizingEdges() const {
  if (window() == nullptr || !window()->has(kWindowResizable) || isMaximized()) return 0;
  return kSizeLeft | kSizeTop | kSizeRight | kSizeBottom;
}

void FloatFrame::onActivated() {
  if (window() != nullptr) window()->activateByPlayer();
}

void FloatFrame::onChildPress(int /*button*/) {
  frameWindows().raise(hwnd_);
  if (detached()) commandInputHooks().focusCommandInput();
}

void FloatFrame::onCloseRequest() {
  if (window() != nullptr) window()->setVisible(false);
}

const FloatAreaGeometry& FloatFrame::areaGeometry() { return floatFrameState().geometry; }

FrameExtras FloatFrame::formExtras() {
  const FormInsets insets = templateInsets("FloatWin", "NewClient");
  return {insets.width, insets.height};
}

const std::vector<FloatFrame*>& FloatFrame::frames() { return floatFrameState().frames; }

}  // namespace kestrane
