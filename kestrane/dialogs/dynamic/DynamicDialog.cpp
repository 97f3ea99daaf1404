// The dialog itself: construction by location, its two windows, resizing with its own scroll
// bars kept in place, and taking controls away.
#include "kestrane/dialogs/dynamic/DynamicDialog.h"

#include <algorithm>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/skinhost/SkinRevert.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DialogGuard.h"
#include "kestrane/dialogs/dynamic/DialogLinks.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/windows/WindowFlags.h"
#include "kestrane/link/windows/WindowsPanel.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

// Window flags of a dialog: dockable, detachable and resizable; resident and saved as well when
// it stays open; then what the "openDialog" element says.
std::uint32_t dialogFlags(const TeskDomNode* definition, bool stayOpen) {
  const std::uint32_t start =
      kWindowDockable | kWindowResizable | kWindowDetachable | (stayOpen ? kWindowResident | kWindowSave : 0u);
  return readWindowFlags(definition != nullptr ? definition->parent() : nullptr, start);
}

// Where the status bar and the quick bars are made.
WindowId barWindow() {
  // The client's own bar window wins; the main form's window is the fallback, and 0 comes back
  // when there is neither.
  if (WindowId window = clientHooks().barWindow()) return window;
  SkinForm* form = skinForm();
  return form != nullptr && form->mainForm() != nullptr ? form->mainForm()->window() : 0;
}

}  // namespace

DynamicDialog* DynamicDialog::statusBarDialog() {
  DynamicDialogManager* manager = DynamicDialogManager::existing();
  return manager != nullptr ? manager->statusBar : nullptr;
}

DynamicDialog::DynamicDialog(DynamicDialogManager& manager, const TeskDomNode* definition, std::string id,
                             std::string title, std::string location, std::string target, bool stayOpen, int height,
                             int width, const std::string& frameStyle)
    : ContentWindow(dialogFlags(definition, stayOpen), "dialog", id, title, "", width, height, "Dialog"),
      manager_(manager),
      stayOpen_(stayOpen),
      location_(std::move(location)),
      id_(std::move(id)),
      title_(std::move(title)) {
  guarded(kGuardConstructDialog, [&] {
    skinObjectName_ = "DynamicDialog" + frameStyle;
    // Lent to create(), which parses it once the windows exist. It is cleared again below, so a
    // later create() cannot read an element the dialog does not own.
    definition_ = definition;
    if (location_ == "quickBar") {
      // Must come before create(): the definition is parsed in there, and controls without a
      // height of their own take this default.
      setLayoutNumber(16);
      create(barWindow(), kQuickBarX, kQuickBarY);
    } else if (location_ == "statBar") {
      setLayoutNumber(1);
      EdgeRect place;
      SkinForm* form = skinForm();
      if (SkinElement* bar = form != nullptr ? form->findObject("StatBar", false) : nullptr) {
        // The place is measured from the ancestor just below the root. With root > frame > box >
        // StatBar the climb stops at frame, and the rectangle is relative to that.
        const skin::Object* object = bar->object();
        const skin::Object* top = object;
        while (top->parent() != nullptr && top->parent()->parent() != nullptr) top = top->parent();
        const skin::Rect rect = object->rectRelativeTo(*top);
        place = {rect.x, rect.y, rect.right(), rect.bottom()};
      } else if (form != nullptr) {
        askRevertSkin("Did not find the skin object: StatBar");
      }
      // Only the corner of the place is used; the size comes from the dialog's own width and
      // height. Without a StatBar object the corner is 0, 0.
      create(barWindow(), place.left, place.top);
      manager_.statusBar = this;
    } else {
      // A dialog that is no bar does not make its windows directly: loading its placement leads to
      // a frame, which calls create().
      if (has(kWindowResident)) WindowsPanel::instance()->addRow(this);
      loadPlacement(definition != nullptr ? definition->parent() : nullptr);
    }
    definition_ = nullptr;
    manager_.registerDialog(this);
    target_ = std::move(target);
  });
}

DynamicDialog::~DynamicDialog() {
  stopTimer();
  // Otherwise statusBarDialog() would go on handing out a destroyed dialog.
  if (manager_.statusBar == this) manager_.statusBar = nullptr;
  heldControl_ = nullptr;
  menuControl_ = nullptr;
  // No focus goes anywhere: the dialog's windows went before (a dialog closed), or everything
  // goes with it (the program's end).
  releaseAllControls();
  dropTarget_.reset();
  windowControl_.reset();
  if (SkinForm* form = skinForm()) {
    // Skin elements go before the windows they are bound to, and the client's leaves the event
    // list before it is destroyed.
    if (clientSkin_ != nullptr) {
      removeElement(clientSkin_);
      form->destroyElement(clientSkin_);
    }
    if (outerSkin_ != nullptr) form->destroyElement(outerSkin_);
  }
  clientSkin_ = outerSkin_ = nullptr;
  DialogWindows& windows = dialogWindows();
  // The client window is a child of the outer one, so it is destroyed first, while its handle is
  // still valid.
  if (clientWindow_ != 0) windows.destroyWindow(clientWindow_);
  if (outerWindow_ != 0) windows.destroyWindow(outerWindow_);
}

DynamicDialog::EventScope::EventScope(DynamicDialog& dialog) : dialog_(dialog) { ++dialog_.busy_; }

DynamicDialog::EventScope::~EventScope() {
  // Scopes nest: an event that starts another takes the count from 1 to 2, and only the return to
  // 0 reports. The manager may destroy the dialog in that call, so nothing may touch the dialog
  // after it.
  if (--dialog_.busy_ == 0 && dialog_.retired_) dialog_.manager_.eventsEnded(dialog_);
}

// The object and its controls stay, since an event may still be running on them. Hiding the outer
// window takes the client window out of sight with it.
void DynamicDialog::retire() {
  retired_ = true;
  stopTimer();
  heldControl_ = nullptr;
  if (outerWindow_ != 0) dialogWindows().show(outerWindow_, false);
}

void DynamicDialog::create(WindowId parent, int x, int y) {
  DialogWindows& windows = dialogWindows();
  // An existing client window means the dialog was built before, so the definition is not parsed a
  // second time.
  if (clientWindow_ != 0) {
    // A new frame: the windows move, the controls stay.
    windows.setParent(outerWindow_, parent);
    windows.setRect(outerWindow_, {x, y, x + width(), y + height()});
    return;
  }
  const int w = toLength(width());
  const int h = toLength(height());
  outerWindow_ = windows.createSurface(parent, {x, y, x + w, y + h}, this);
  clientWindow_ = windows.createSurface(outerWindow_, {0, 0, w, h}, this);
  windows.show(outerWindow_, true);
  // A quick bar's client window stays hidden at first; showWindows() shows both windows together.
  if (!isQuickBar()) windows.show(clientWindow_, true);
  // A record standing for the client window itself. It is found through controlOfWindow() but is
  // not in controls_, so walks over the controls do not meet it.
  windowControl_ = std::make_unique<DynamicControl>();
  windowControl_->type = "window";
  windowControl_->window = clientWindow_;
  windowControl_->dialog = this;
  if (clientWindow_ != 0) {
    byWindow_[clientWindow_] = windowControl_.get();
    dropTarget_ = std::make_unique<DropTarget>(*this);
  }
  if (SkinForm* form = skinForm()) {
    // A window side that makes no windows returns 0; the skin binding is then skipped, as the drop
    // target was above.
    if (clientWindow_ != 0) {
      clientSkin_ = form->getElement(clientWindow_, skinObjectName_);
      clientSkin_->setStringMember("Parent");
      addElement(clientSkin_);
      // Controls the skin leaves see-through show the dialog's own colour.
      if (const skin::Object* panel = clientSkin_->object(); panel != nullptr && panel->backgroundColor().a != 0) {
        const skin::Color fill = panel->backgroundColor();
        windows.setBackgroundColor(clientWindow_, rgb(fill.r, fill.g, fill.b));
      }
    }
    if (outerWindow_ != 0) outerSkin_ = form->getElement(outerWindow_, "Transparent");
  }
  // Last, because the controls are made on the client window and need its skin in place.
  if (definition_ != nullptr) parseDefinition(*definition_);
}

void DynamicDialog::resize(int width, int height) {
  // Window messages sent during a layout may ask for another one.
  static bool resizing = false;
  // The flag is static and so covers all dialogs, while storingSize_ covers a size that the layout
  // itself is storing.
  if (resizing || storingSize_) return;
  resizing = true;
  struct Reset {
    ~Reset() { resizing = false; }
  } reset;

  // Read before the layout, which can add or drop bars and change the percentages.
  const bool hadVertical = verticalBar_ != nullptr;
  const bool hadHorizontal = horizontalBar_ != nullptr;
  const int verticalPercent = verticalPercent_;
  const int horizontalPercent = horizontalPercent_;
  layout(numberText(width), numberText(height));

  auto keep = [&](DynamicControl* bar, bool had, int percent, int& position, bool horizontal) {
    // A bar that has only just appeared keeps the position the layout gave it.
    if (!had || bar == nullptr) return;
    ScrollBarState& s = bar->scroll;
    // Keeps the relative place. With maximum 400 and page 100, 50 percent gives 200, while 90
    // percent gives 360 and is cut to 300, the last position that still fills a page. The product
    // is taken in 64 bits so that a large range cannot overflow.
    int wanted = static_cast<int>(static_cast<std::int64_t>(s.maximum) * percent / 100);
    if (wanted > s.maximum - s.page) wanted = s.maximum - s.page;
    // When the page is larger than the range, the cut above can fall below the minimum.
    if (wanted < s.minimum) wanted = s.minimum;
    s.position = clampScrollPosition(s, wanted);
    applyScrollState(*bar);
    // The view is moved only when it is not already there.
    if (s.position != position) scrollClient(s.position, horizontal);
  };
  keep(verticalBar_, hadVertical, verticalPercent, verticalPosition_, false);
  keep(horizontalBar_, hadHorizontal, horizontalPercent, horizontalPosition_, true);
  // Back to the values on entry, so that the rounding and clamping of this pass do not add up over
  // repeated resizes.
  verticalPercent_ = verticalPercent;
  horizontalPercent_ = horizontalPercent;
}

void DynamicDialog::showWindows(bool show) {
  DialogWindows& windows = dialogWindows();
  windows.show(outerWindow_, show);
  windows.show(clientWindow_, show);
}

void DynamicDialog::destroyClientWindow() {
  DialogWindows& windows = dialogWindows();
  if (clientWindow_ == 0) return;
  const WindowId focus = windows.focusWindow();
  // Asked before anything is released: once the windows are gone, it can no longer be told whether
  // the focus was inside them.
  if (focus == 0 || windows.focusInside(clientWindow_)) dialogLinks().focusCommandInput();
  releaseAllControls();
  if (clientSkin_ != nullptr) {
    removeElement(clientSkin_);
    if (SkinForm* form = skinForm()) form->destroyElement(clientSkin_);
    clientSkin_ = nullptr;
  }
  dropTarget_.reset();
  // Out of the index before the window goes, so a report that arrives during the destruction finds
  // no control.
  forgetWindow(clientWindow_);
  windows.destroyWindow(clientWindow_);
  clientWindow_ = 0;
}

void DynamicDialog::placeAt(WindowId parent, int x, int y, int width, int height) {
  // Keeps the dialog from being destroyed by a close request that comes up during the move or the
  // layout.
  EventScope scope(*this);
  if (outerWindow_ == 0) return;
  DialogWindows& windows = dialogWindows();
  if (parent != 0 && windows.parentOf(outerWindow_) != parent) windows.setParent(outerWindow_, parent);
  windows.setRect(outerWindow_, {x, y, x + toLength(width), y + toLength(height)});
  resizeTo(width, height);
}

int DynamicDialog::fitToWidth(int width) {
  EventScope scope(*this);
  // The height "-1" leaves the height to the controls; height() then reads what the layout stored.
  layout(numberText(width), "-1");
  return height();
}

void DynamicDialog::setLayoutNumber(int number) { defaultControlHeight_ = numberText(number); }

DynamicControl* DynamicDialog::controlOfWindow(WindowId window) const {
  // Windows that were not made have the handle 0, which must not match a record.
  if (window == 0) return nullptr;
  auto it = byWindow_.find(window);
  return it == byWindow_.end() ? nullptr : it->second;
}

void DynamicDialog::registerWindow(WindowId window, DynamicControl& control) {
  if (window != 0) byWindow_[window] = &control;
}

void DynamicDialog::forgetWindow(WindowId window) { byWindow_.erase(window); }

DynamicControl* DynamicDialog::findCancelControl() const {
  for (const auto& control : controls_) {
    // The first control marked doOnCancel decides. If its type cannot act, that is logged and the
    // search ends with null.
    if (!control->doOnCancel) continue;
    static constexpr std::string_view kActing[] = {"menuLink",    "menuImage", "customMenuLink", "cmdButton",
                                                   "closeButton", "link",      "image"};
    if (std::find(std::begin(kActing), std::end(kActing), control->type) != std::end(kActing)) return control.get();
    debugMessage("A " + control->type + " cannot act when the dialog is dismissed: " + control->id, true);
    return nullptr;
  }
  return nullptr;
}

DynamicControl* DynamicDialog::findControl(std::string_view id) const {
  auto it = byId_.find(id);
  // front() has something to return because entries that run empty are erased on removal and
  // renaming.
  return it == byId_.end() ? nullptr : it->second.front();
}

DynamicControl& DynamicDialog::appendControl(std::unique_ptr<DynamicControl> control) {
  controls_.push_back(std::move(control));
  DynamicControl& added = *controls_.back();
  // Appending keeps each id's controls in list order, which findControl() relies on for
  // duplicates.
  byId_[added.id].push_back(&added);
  // Last in the list, it is last among the anchored too: the list grows rather than being made anew.
  if (!anchoredStale_) noteAnchors(added);
  return added;
}

void DynamicDialog::renameControl(DynamicControl& control, std::string id) {
  // Only the newest control is renamed (as it is made): it stays last among the controls of its
  // new id.
  auto it = byId_.find(control.id);
  // The old entry has to go while control.id still holds the old id, which is its key.
  if (it != byId_.end()) {
    std::erase(it->second, &control);
    if (it->second.empty()) byId_.erase(it);
  }
  control.id = std::move(id);
  byId_[control.id].push_back(&control);
}

void DynamicDialog::letGoOf(DynamicControl& control) {
  DialogWindows& windows = dialogWindows();
  if (&control != verticalBar_) {
    const WindowId focus = windows.focusWindow();
    // With an edit box, either the native edit or its frame may hold the focus, so both are
    // compared.
    if (focus == 0 || focus == control.window || (control.frameWindow != 0 && focus == control.frameWindow))
      dialogLinks().focusCommandInput();
  }
  releaseControl(control);
}

void DynamicDialog::removeControl(DynamicControl* control) {
  if (control == nullptr) return;
  // Windows and skin go first, while the record is still in the list. A control outside the list,
  // such as the corner, is released but has no record to erase here.
  letGoOf(*control);
  auto it = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == control; });
  if (it == controls_.end()) return;
  if (auto named = byId_.find(control->id); named != byId_.end()) {
    std::erase(named->second, control);
    if (named->second.empty()) byId_.erase(named);
  }
  if (!anchoredStale_) forgetAnchors(*control);
  // Destroys the record, so the indexes that point to it and need its id are cleaned before this.
  controls_.erase(it);
}

void DynamicDialog::releaseControl(DynamicControl& released) {
  DynamicControl* control = &released;
  DialogWindows& windows = dialogWindows();
  // Every raw pointer the dialog keeps to the control is dropped, so that a later event or layout
  // does not reach it.
  if (heldControl_ == control) heldControl_ = nullptr;
  if (menuControl_ == control) menuControl_ = nullptr;
  if (verticalBar_ == control) verticalBar_ = nullptr;
  if (horizontalBar_ == control) horizontalBar_ = nullptr;
  // What it held goes back to the client window rather than down with its window.
  if (control->holdsControls) {
    // Destroying a window takes its child windows along, so controls that stay in the dialog must
    // be moved out first.
    for (const auto& other : controls_) {
      if (other->container != control) continue;
      other->container = nullptr;
      if (other->outerWindow() != 0 && clientWindow_ != 0) windows.setParent(other->outerWindow(), clientWindow_);
    }
  }
  // Its skin elements leave the events before the windows go.
  for (SkinElement* element : control->eventElements) removeElement(element);
  control->eventElements.clear();
  if (control->skinElement != nullptr) {
    if (SkinForm* form = skinForm()) form->destroyElement(control->skinElement);
    control->skinElement = nullptr;
  }
  // The text window goes before the window it lies in.
  control->textBox.reset();
  forgetWindow(control->window);
  forgetWindow(control->frameWindow);
  // The edit lies inside its frame, so it goes first. Zeroing both handles afterwards makes a
  // second release harmless.
  if (control->window != 0) windows.destroyWindow(control->window);
  if (control->frameWindow != 0) windows.destroyWindow(control->frameWindow);
  control->window = control->frameWindow = 0;
}

bool DynamicDialog::focusGoesWithControls() const {
  const WindowId focus = dialogWindows().focusWindow();
  if (focus == 0) return true;
  const DynamicControl* holder = controlOfWindow(focus);
  // Focus outside the dialog has no record here and is left alone, as is focus on the client
  // window itself.
  return holder != nullptr && holder != windowControl_.get() && holder != verticalBar_;
}

void DynamicDialog::clearControls() {
  if (focusGoesWithControls()) dialogLinks().focusCommandInput();
  releaseAllControls();
}

void DynamicDialog::releaseAllControls() {
  if (corner_) {
    // The corner is not in controls_, so it needs its own release. Moving it out first leaves
    // corner_ null while that runs.
    std::unique_ptr<DynamicControl> corner = std::move(corner_);
    releaseControl(*corner);
  }
  // In list order, as one by one from the front; the list goes at once at the end (taking each
  // from the front would move all the others every time).
  for (std::size_t i = 0; i < controls_.size(); ++i) releaseControl(*controls_[i]);
  controls_.clear();
  // The index holds raw pointers into the list just cleared.
  byId_.clear();
  // The anchored list also points to destroyed records; marking it stale has it rebuilt before it
  // is used again.
  anchoredStale_ = true;
  verticalBar_ = nullptr;
  horizontalBar_ = nullptr;
  // Controls made after this start again at the top left.
  flow_ = Flow{};
}

}  // namespace kestrane
