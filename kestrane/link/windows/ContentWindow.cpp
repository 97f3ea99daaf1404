/*
 * Keeps a content window's settings, visibility, activation and frame in step. Settings come from
 * getSettingsNode, and changes to them go through WindowSettingsEdit. loadPlacement picks a place
 * from the settings and the server's definition, while placeInFrame picks one from the settings
 * alone when the layout changes; both end in floatAt or panelIn. The list of live windows, the
 * active window and the menu target are shared by all windows through contentState(), so the
 * destructor must take the window out of each.
 */
#include "kestrane/link/windows/ContentWindow.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/BaseFrame.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/link/windows/WindowsPanel.h"
#include "kestrane/link/windows/WindowsState.h"
#include "kestrane/platform/Services.h"
#include "kestrane/skin/Menu.h"

namespace kestrane {

namespace {

ContentWindowState& contentState() { return WindowsState::instance().content; }

// Whole days since 1970-01-01 UTC, taken once per run.
std::int64_t startDay() {
  // Kept for the run, so the day does not change under a program left open past midnight. The
  // division drops the part day: 172800001 ms gives 2.
  auto& day = contentState().startDay;
  if (!day) day = platform::Services::instance().clock().epochMillis() / 86400000;
  return *day;
}

}  // namespace

void ContextMenuTarget::onMenuCommand(int itemId) {
  // The destructor clears the shared target's window, so the copy in w lets the default case
  // notice that the window's own handler destroyed it.
  ContentWindow* w = window;
  if (w == nullptr) return;
  switch (itemId) {
    case kMenuDetach:
      w->setDetached(!w->isDetached());
      if (w->frame() != nullptr) w->saveLocation();
      return;
    case kMenuSendToBack:
      if (w->frame() != nullptr) w->frame()->sendToBack();
      return;
    default:
      w->onMenuCommand(itemId);
      // The window's own entry may have ended it.
      if (window == w && w->frame() != nullptr) w->frame()->onMenuCommand(itemId);
  }
}

ContentWindow::ContentWindow(std::uint32_t flags, std::string section, std::string name, std::string title,
                             std::string subtitle, int width, int height, std::string frameStyle)
    : SettingUser(0),
      section_(std::move(section)),
      name_(std::move(name)),
      title_(std::move(title)),
      subtitle_(std::move(subtitle)),
      frameStyle_(std::move(frameStyle)),
      height_(height),
      width_(width),
      flags_(flags) {
  contentState().live.push_back(this);
  // The edit looks up the settings node by flags, section and name, so those members must be set
  // by now.
  WindowSettingsEdit edit(*this);
  if (has(kWindowResident)) {
    // A resident window that the server makes during its setup starts hidden unless the user's
    // settings say otherwise.
    if (edit.node().getAttribute("vis").empty() && !contentState().setupDone) edit.set("vis", "f");
  } else {
    // A missing "vis" reads as visible, so a window that is not resident does not stay hidden
    // because of an old setting.
    edit.remove("vis");
  }
}

ContentWindow::~ContentWindow() {
  auto& s = contentState();
  std::erase(s.live, this);
  if (s.menuTarget.window == this) s.menuTarget.window = nullptr;
  // The windows panel is itself a content window, so it skips removing a row when it is the one
  // going away.
  if (WindowsPanel* panel = WindowsPanel::existing(); panel != nullptr && panel != this) panel->removeRow(this);
  if (s.active == this) {
    // Cleared before the next window is activated; otherwise onActivate would take this dying
    // window as the previous one and reach into its frame.
    s.active = nullptr;
    if (name_ != "smain") {
      ContentWindow* next = windowsHooks().activeTextWindow();
      if (next != nullptr && next != this) next->onActivate();
    }
  }
  // The frame points back to this window, so it goes first, while the other members still exist.
  frame_.reset();
  privateNode_.reset();
}

void ContentWindow::settingsChanged(std::uint32_t flags) {
  if (frame_ && (flags & kSettingsLayout)) placeInFrame(FrameKind::NoChange);
}

// Makes this the one active window. The previous window's form is told to deactivate before
// onActivated runs, and the player flag is cleared just when the active window really changes.
void ContentWindow::onActivate() {
  auto& s = contentState();
  if (s.active != this) {
    ContentWindow* previous = s.active;
    if (previous != nullptr && previous->frame_) {
      if (SkinElement* form = previous->frame_->getSkinForm()) form->setState("Deactivate");
    }
    s.active = this;
    s.activeByPlayer = false;
    onActivated();
  }
  // Read again from the shared state, since onActivated may have made another window active or
  // left none.
  if (s.active != nullptr && s.active->frame_) {
    if (SkinElement* form = s.active->frame_->getSkinForm()) form->setState("Activate");
  }
}

void ContentWindow::activateByPlayer() {
  onActivate();
  auto& s = contentState();
  // onActivate may have ended with another window active, and that one was not the player's
  // choice.
  if (s.active == this) s.activeByPlayer = true;
}

void ContentWindow::expose(int percent) {
  if (frame_) frame_->expose(percent);
}

void ContentWindow::setTitle(std::string title) {
  title_ = std::move(title);
  if (frame_) frame_->setTitle(title_, getFullTitle());
}

void ContentWindow::setSubtitle(std::string subtitle) {
  subtitle_ = std::move(subtitle);
  if (frame_) frame_->setTitle(title_, getFullTitle());
}

void ContentWindow::resizeTo(int width, int height) {
  width_ = width;
  height_ = height;
  resize(width, height);
}

// Finds or creates the saved entry of a window that saves its settings. Other windows, and those
// whose entry cannot be made, get a private node that lives as long as the window.
TeskDomNode* ContentWindow::getSettingsNode() {
  if (has(kWindowSave)) {
    Settings* settings = Settings::instance();
    TeskDomNode* entry = settings->findEntry(section_, name_);
    if (entry == nullptr) entry = settings->createEntry(section_, "w", name_);
    if (entry != nullptr) {
      const std::string day = intToString(static_cast<std::int32_t>(startDay()));
      // Written just when the day differs, so repeated lookups on one day do not count as changes
      // to the settings.
      if (entry->getAttribute("ts") != day) {
        SettingsChange change(entry);
        entry->setAttribute("ts", day);
      }
      return entry;
    }
    // A section the settings do not have: the window keeps its settings to itself.
  }
  if (!privateNode_) privateNode_ = TeskDomNode::createElement("dummy");
  return privateNode_.get();
}

bool ContentWindow::isVisibleSetting() { return getSettingsNode()->getAttribute("vis") != "f"; }

// Stores the choice for resident windows alone, then shows or hides the frame. Hiding is refused
// with a message when canHide says no.
void ContentWindow::setVisible(bool show) {
  if (!show && !canHide()) {
    showPopupMessage(title_ + " window cannot be hidden.", "Error");
    return;
  }
  if (has(kWindowResident)) {
    {
      WindowSettingsEdit edit(*this);
      edit.set("vis", show ? "t" : "f");
    }
    if (WindowsPanel* panel = WindowsPanel::existing()) panel->updateRowChecks(this);
  }
  if (frame_) frame_->show(show);
  onShow(show);
  // A hidden window should not stay active, so activity passes to the active text window if there
  // is one.
  if (!show && contentState().active == this) {
    if (ContentWindow* next = windowsHooks().activeTextWindow()) next->onActivate();
  }
}

void ContentWindow::setDetached(bool detached) {
  detached_ = detached;
  {
    // placeInFrame reads "detach" back into detached_, so the setting must be stored before
    // settingsChanged can lead there.
    WindowSettingsEdit edit(*this);
    edit.set("detach", detached ? "t" : "f");
  }
  settingsChanged(kSettingsAll);
  // The place the window leaves in the main window, or comes back to, changes its neighbours.
  FloatFrame::lendDetachedPlaces();
}

void ContentWindow::saveLocation() {
  if (!frame_) return;
  WindowSettingsEdit edit(*this);
  edit.set("location", frame_->settingsGroupName());
}

void ContentWindow::removeDetachSetting() {
  WindowSettingsEdit edit(*this);
  TeskDomNode::detach(edit.node().findChild("detach"));
}

void ContentWindow::setAutoHide(bool allowed) {
  const std::uint32_t before = flags_;
  // The flag is a negative one: allowing auto-hide clears it. Setting the same value again leaves
  // the frame alone.
  flags_ = allowed ? flags_ & ~kWindowNoAutoHide : flags_ | kWindowNoAutoHide;
  if (flags_ != before) settingsChanged(kSettingsAll);
}

void ContentWindow::hideWhenStoredHidden() {
  // Goes through setVisible so that the frame, the windows panel and the active window follow the
  // stored state.
  if (getSettingsNode()->getAttribute("vis") == "f") setVisible(false);
}

BaseFrame* ContentWindow::floatAt(int x, int y, int width, int height) {
  BaseFrame* made = FloatFrame::create(*this, true, x, y, width, height);
  hideWhenStoredHidden();
  return made;
}

BaseFrame* ContentWindow::panelIn(bool left) {
  PanelGroup* group = left ? PanelGroup::left() : PanelGroup::right();
  // Null tells the caller that this side has no panel group; loadPlacement then floats the window
  // instead.
  if (group == nullptr) return nullptr;
  return PanelFrame::create(*this, group, false);
}

// Chooses the first place from the definition and the settings. A "force-" location wins over the
// stored one, which wins over a plain one, and "center" is the last resort. With "right" stored,
// "force-left" gives left, but plain "left" gives right.
BaseFrame* ContentWindow::loadPlacement(const TeskDomNode* definition) {
  std::string location = "center";
  TeskDomNode* node = getSettingsNode();
  if (has(kWindowResizable)) {
    if (auto value = node->queryAttribute("width")) width_ = stringToInt(*value);
    if (auto value = node->queryAttribute("height")) height_ = stringToInt(*value);
  }
  const skin::Point cursor = frameWindows().cursorPosition();
  // Centres the window on the pointer: a pointer at 500 and a width of 200 give 400.
  int x = cursor.x - width_ / 2;
  int y = cursor.y - height_ / 2;

  bool fromDefinition = false;
  const std::optional<std::string> stored = node->queryAttribute("location");
  if (auto given = definition != nullptr ? definition->queryAttribute("location") : std::nullopt) {
    if (given->starts_with("force-")) {
      location = given->substr(6);
      fromDefinition = true;
    } else if (stored) {
      location = *stored;
    } else {
      location = *given;
      fromDefinition = true;
    }
  } else if (stored) {
    location = *stored;
  }

  if (location == "detach") {
    setDetached(true);
    // A detached window keeps screen coordinates; the floating case below converts them to the
    // area's own.
    return floatAt(x, y, width_, height_);
  }
  if (location == "left" || location == "right") {
    if (BaseFrame* panel = panelIn(location == "left")) return panel;
  } else if (location != "center" && fromDefinition) {
    // fromDefinition is set only where a definition was read, so definition is not null here. A
    // bad stored location is not reported as the server's mistake.
    ServerInterface::instance().reportError("bad location in " + definition->getMarkup());
  }
  // Floating inside the main window, where the settings put it.
  const skin::Point inArea = frameWindows().screenToClient(frameWindows().floatArea(), {x, y});
  x = inArea.x;
  y = inArea.y;
  // A window that wanted a panel but found no group skips the stored geometry and floats at the
  // pointer.
  if (location == "center")
    readGeometry(node, FloatFrame::areaGeometry(), FloatFrame::formExtras(), x, y, width_, height_);
  return floatAt(x, y, width_, height_);
}

// Builds the frame that the settings ask for, and returns null when they name none. Being detached
// comes before the kind, even one the caller asked for.
BaseFrame* ContentWindow::placeInFrame(FrameKind kind) {
  TeskDomNode* node = getSettingsNode();
  if (node == nullptr) return nullptr;
  detached_ = node->getAttribute("detach") == "t";
  if (detached_) {
    EdgeRect rect{100, 100, 300, 300};
    if (frame_) {
      rect = frame_->getRect();
      // getRect covers the whole frame but floatAt is given the content's size: a frame 220 wide
      // with 20 extra leaves 200. Without this the window would grow at each rebuild.
      rect.right -= frame_->extraWidth();
      rect.bottom -= frame_->extraHeight();
    }
    return floatAt(rect.left, rect.top, rect.width(), rect.height());
  }
  if (kind == FrameKind::NoChange) {
    if (auto stored = node->queryAttribute("frame")) {
      // An unknown stored kind stays NoChange and falls through to null. With nothing stored, a
      // window that already has a frame floats.
      kind = *stored == "float" ? FrameKind::Float : *stored == "panel" ? FrameKind::Panel : FrameKind::NoChange;
    } else if (frame_) {
      kind = FrameKind::Float;
    }
  }
  if (kind == FrameKind::Float) {
    // Without a stored place, a window floats in the middle of the area.
    const FloatAreaGeometry& area = FloatFrame::areaGeometry();
    // An area from 0 to 1000 and a width of 300 give 350.
    int x = (area.area.left + area.area.right - width_) / 2;
    int y = (area.area.top + area.area.bottom - height_) / 2;
    int width = width_;
    int height = height_;
    readGeometry(node, area, FloatFrame::formExtras(), x, y, width, height);
    return floatAt(x, y, width, height);
  }
  if (kind == FrameKind::Panel) {
    // A panel keeps the height the user gave it.
    if (auto stored = node->queryAttribute("height"); stored && has(kWindowResizable) && *stored != "auto")
      height_ = std::max(stringToInt(*stored), 0);
    const PanelGroup* left = PanelGroup::left();
    // A "panel" setting other than the left group's name, or none, means the right side.
    BaseFrame* made = panelIn(left != nullptr && node->getAttribute("panel") == left->name());
    if (made != nullptr) hideWhenStoredHidden();
    return made;
  }
  return nullptr;
}

std::unique_ptr<BaseFrame> ContentWindow::installFrame(std::unique_ptr<BaseFrame> frame) {
  std::unique_ptr<BaseFrame> old = std::move(frame_);
  if (old) {
    // The old frame hears of the loss while it can still reach the window; its pointer is cleared
    // afterwards. It is returned, not destroyed, so the caller decides how long it lives.
    old->contentRemoved();
    old->window_ = nullptr;
  }
  frame_ = std::move(frame);
  return old;
}

std::unique_ptr<BaseFrame> ContentWindow::releaseFrame(BaseFrame* frame) {
  // Only the current frame can be released, so a frame that was already replaced cannot take its
  // successor away. Unlike installFrame, this does not call contentRemoved.
  if (frame == nullptr || frame_.get() != frame) return nullptr;
  std::unique_ptr<BaseFrame> released = std::move(frame_);
  released->window_ = nullptr;
  return released;
}

void ContentWindow::showContextMenu(int screenX, int screenY) {
  skin::Menu menu;
  const bool withFrame = frame_ != nullptr;
  if (withFrame) {
    frame_->buildSystemMenu(menu);
    if (!detached_) menu.add(kMenuSendToBack, "Send to Back");
    menu.add(kMenuDetach, "Detach", has(kWindowDetachable), detached_);
  }
  addMenuItems(menu, withFrame);
  SkinForm* form = skinForm();
  if (form == nullptr) return;
  // The target lives in the shared state, where the destructor can clear it if the window goes
  // before a command arrives.
  contentState().menuTarget.window = this;
  form->trackPopupMenu(menu, screenX, screenY, &contentState().menuTarget);
}

void ContentWindow::setBackground(ColorRef color) {
  if (!frame_) return;
  SkinElement* form = frame_->getSkinForm();
  if (form == nullptr) return;
  if (SkinElement* background = form->findChild("PanelBackground", false)) background->setBackgroundColor(color);
}

// An active window whose setting says hidden counts as none, though it stays recorded as active.
ContentWindow* ContentWindow::activeWindow() {
  ContentWindow* active = contentState().active;
  return active != nullptr && active->isVisibleSetting() ? active : nullptr;
}

ContentWindow* ContentWindow::escapeTarget() { return contentState().activeByPlayer ? activeWindow() : nullptr; }

ContentWindow* ContentWindow::find(std::string_view section, std::string_view name) {
  for (ContentWindow* w : contentState().live) {
    if (w->section_ == section && w->name_ == name) return w;
  }
  return nullptr;
}

bool ContentWindow::setupDone() { return contentState().setupDone; }

void ContentWindow::markSetupDone() { contentState().setupDone = true; }

// A private node is not part of the settings, so its edits are not recorded as a settings change.
WindowSettingsEdit::WindowSettingsEdit(ContentWindow& window)
    : node_(window.getSettingsNode()), change_(node_ == window.privateNode_.get() ? nullptr : node_) {}

void WindowSettingsEdit::set(std::string_view name, std::string_view value) { node_->setAttribute(name, value); }

void WindowSettingsEdit::remove(std::string_view name) { node_->removeAttribute(name); }

}  // namespace kestrane
