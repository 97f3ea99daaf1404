/*
 * Carries out the server's dialog commands and owns the dialogs they make. handle picks an
 * operation by tag name and runs it on the element it has taken over. A new dialog is stored under
 * its id only if its constructor got as far as registering it. Closing takes a dialog out of the
 * map first, then destroys it at once or, while it is busy, parks it in closed_ until eventsEnded
 * starts the timer for destroyClosed. quickBars_ holds bare pointers to dialogs of the map, so a
 * bar must leave that list and the quick button strip before it is destroyed.
 */
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"

#include <algorithm>
#include <optional>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/DialogGuard.h"
#include "kestrane/dialogs/dynamic/DialogLinks.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/MapControls.h"
#include "kestrane/dialogs/dynamic/QuickButton.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/WindowFlags.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

// A closed dialog is destroyed this long after the event that closed it.
constexpr std::int64_t kCloseDelayMillis = 1;

// The first child element, or null.
const TeskDomNode* firstChildElement(const TeskDomNode& element) {
  for (const TeskDomNode* child = element.firstChild(); child != nullptr; child = child->nextSibling()) {
    if (child->isElement()) return child;
  }
  return nullptr;
}

}  // namespace

DynamicDialogManager& DynamicDialogManager::instance() { return obtain(); }

// Each handler passes its tag on to handle, so a tag added here needs a branch there too, or it
// ends in the "Unhandled" message.
DynamicDialogManager::DynamicDialogManager() : SettingUser(0) {
  for (const char* tag : {"openDialog", "closeDialog", "dialogData", "exposeDialog", "mapInfo"})
    handlers_.push_back(std::make_unique<CommandHandler>(*this, tag));
}

DynamicDialogManager::~DynamicDialogManager() {
  // The timer's callback holds a bare pointer to this manager, so it must be stopped before
  // anything is torn down.
  if (closeTimer_ != 0) platform::Services::instance().timers().stopTimer(closeTimer_);
  // The strip must not keep a bar that goes now.
  if (QuickButton* strip = QuickButton::existing()) {
    for (DynamicDialog* bar : quickBars_) strip->forgetBar(bar);
  }
  quickBars_.clear();
  // The frames left make room once, after every dialog has gone.
  std::optional<FloatFrame::PlacesHold> hold;
  if (!dialogs_.empty()) hold.emplace();
  // Each dialog leaves the map before it is destroyed, so a call back into the manager during its
  // destruction finds a whole map without it. An iteration over the map could be broken by such a
  // call.
  while (!dialogs_.empty()) {
    auto it = dialogs_.begin();
    std::unique_ptr<DynamicDialog> dialog = std::move(it->second);
    dialogs_.erase(it);
    dialog.reset();
  }
  closed_.clear();
  handlers_.clear();
}

void DynamicDialogManager::settingsChanged(std::uint32_t flags) {
  if ((flags & 1) == 0) return;
  for (auto& [id, dialog] : dialogs_) dialog->restyleLinks();
}

TeskDomNode* DynamicDialogManager::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  if (element == nullptr) return nullptr;
  const std::string tag = element->getName();
  using Operation = void (DynamicDialogManager::*)(const TeskDomNode&);
  Operation operation = nullptr;
  if (tag == "openDialog") {
    operation = &DynamicDialogManager::openDialog;
  } else if (tag == "dialogData") {
    operation = &DynamicDialogManager::updateDialog;
  } else if (tag == "closeDialog") {
    operation = &DynamicDialogManager::closeDialogTag;
  } else if (tag == "exposeDialog") {
    operation = &DynamicDialogManager::exposeDialog;
  } else if (tag == "mapInfo") {
    operation = &DynamicDialogManager::mapInfo;
  } else {
    debugMessage("Unhandled server command \"" + tag + "\" sent to DynmaicDialogManager!", true);
    return nullptr;
  }
  // From here the element belongs to this call and goes when it returns, so an operation must not
  // keep pointers into it. An unknown tag has already returned above, without the element being
  // taken.
  const std::unique_ptr<TeskDomNode> mine = ServerCommandHandler::take(element);
  atEntryPoint("DynamicDialogManager", [&] { (this->*operation)(*mine); });
  return nullptr;
}

void DynamicDialogManager::openDialog(const TeskDomNode& element) {
  guarded(kGuardOpenDialog, [&] {
    const std::string id = element.getAttribute("id");
    const std::string title = element.getAttribute("title");
    const std::string location = element.getAttribute("location");
    const std::string target = element.getAttribute("target");
    const std::string resident = element.getAttribute("resident");
    const std::string height = element.getAttribute("height");
    const std::string width = element.getAttribute("width");
    const TeskDomNode* definition = firstChildElement(element);
    if (definition == nullptr) {
      debugMessage("Told to open an empty dynamicDialog, ignoring.", true);
      return;
    }
    // An id that is open gets the new definition, and the tag's title, location and sizes are not
    // used. As this comes before the limit, open dialogs can still be changed when 200 are open.
    if (DynamicDialog* open = findDialog(id)) {
      open->parseDefinition(*definition);
      return;
    }
    if (dialogs_.size() >= kMaxServerDialogs) {
      debugMessage("Too many dialogs, " + id + " not made", true);
      return;
    }
    // A side panel is 190 wide whatever width the tag gives.
    const int fixedWidth = location == "rightPanel" || location == "leftPanel" ? 190 : stringToInt(width);
    // Cleared so that the test after construction sees only this dialog's own registration. The
    // constructor registers as its last step, so a pointer that does not match means it stopped
    // early.
    registering_ = nullptr;
    auto made = std::make_unique<DynamicDialog>(*this, definition, id, title, location, target, resident == "true",
                                                stringToInt(height), fixedWidth, "Panel");
    if (registering_ != made.get()) return;  // not registered: it goes
    registering_ = nullptr;
    // Fetched before the move below, which leaves made empty. If the id was taken meanwhile,
    // try_emplace does not touch made, and the new dialog is destroyed on return.
    DynamicDialog* dialog = made.get();
    // An id already open keeps its first dialog.
    if (!dialogs_.try_emplace(id, std::move(made)).second) return;
    if (dialog->isQuickBar()) quickBars_.push_back(dialog);
  });
}

void DynamicDialogManager::registerDialog(DynamicDialog* dialog) { registering_ = dialog; }

std::size_t DynamicDialogManager::controlsBesides(const DynamicDialog& dialog) const {
  std::size_t count = 0;
  for (const auto& [id, open] : dialogs_) {
    if (open.get() != &dialog) count += open->controls().size();
  }
  for (const auto& closed : closed_) {
    if (closed.get() != &dialog) count += closed->controls().size();
  }
  return count;
}

void DynamicDialogManager::updateDialog(const TeskDomNode& element) {
  const std::string id = element.getAttribute("id");
  DynamicDialog* dialog = findDialog(id);
  if (dialog == nullptr) {
    debugMessage("Told to update a dialog that isn't open: " + id, true);
    return;
  }
  // The dialogData element is itself the definition here, whereas openDialog passes on its first
  // child element.
  dialog->parseDefinition(element);
}

void DynamicDialogManager::closeDialogTag(const TeskDomNode& element) { closeDialog(element.getAttribute("id")); }

void DynamicDialogManager::closeDialog(const std::string& id) {
  auto it = dialogs_.find(id);
  if (it == dialogs_.end()) {
    debugMessage("Told to close a dialog that isn't open: " + id, true);
    return;
  }
  // Tested before anything is changed, so a refused close leaves the dialog in the map and among
  // the bars.
  if (it->second->has(kWindowResident)) {
    ServerInterface::instance().reportError("Cannot close a resident dialog (" + id + ")");
    return;
  }
  std::unique_ptr<DynamicDialog> dialog = std::move(it->second);
  dialogs_.erase(it);
  auto bar = std::find_if(quickBars_.begin(), quickBars_.end(), [&](DynamicDialog* d) { return d->getName() == id; });
  if (bar != quickBars_.end()) quickBars_.erase(bar);
  if (dialog->isQuickBar()) {
    // The strip must not keep the bar it may be showing.
    if (QuickButton* strip = QuickButton::existing()) strip->forgetBar(dialog.get());
    quickBarClosed(*dialog);
  }
  destroyDialog(std::move(dialog));
}

void DynamicDialogManager::destroyDialog(std::unique_ptr<DynamicDialog> dialog) {
  if (!dialog->busy()) {
    dialog->destroyClientWindow();
    dialog.reset();
    return;
  }
  // Inside one of its own events: it takes no more, and goes once they have all ended.
  dialog->retire();
  // Kept alive here because code of the dialog is still running further up the call stack;
  // destroying it now would pull the object from under that code.
  closed_.push_back(std::move(dialog));
}

void DynamicDialogManager::eventsEnded(DynamicDialog& dialog) {
  // The dialog is not destroyed here, as the caller is still inside it. One timer serves all the
  // closed dialogs, so a second one is not started while closeTimer_ is set.
  if (!dialog.retired() || closeTimer_ != 0) return;
  closeTimer_ = platform::Services::instance().timers().startTimer(
      kCloseDelayMillis, [this] { atEntryPoint("closing dialogs", [this] { destroyClosed(); }); });
}

void DynamicDialogManager::destroyClosed() {
  // Finished dialogs are first moved aside and destroyed only after the list and the timer are in
  // order. Destroying one inside the loop could lead back to closed_ and change it during the
  // iteration.
  std::vector<std::unique_ptr<DynamicDialog>> ready;
  for (auto& dialog : closed_) {
    if (!dialog->busy()) ready.push_back(std::move(dialog));
  }
  // The moves above left null entries behind. If a busy dialog remains, the list is not empty and
  // the timer is left as it is.
  std::erase(closed_, nullptr);
  if (closed_.empty() && closeTimer_ != 0) {
    platform::Services::instance().timers().stopTimer(closeTimer_);
    closeTimer_ = 0;
  }
  for (auto& dialog : ready) {
    dialog->destroyClientWindow();
    dialog.reset();
  }
}

void DynamicDialogManager::exposeDialog(const TeskDomNode& element) {
  DynamicDialog* dialog = findDialog(element.getAttribute("id"));
  if (dialog == nullptr) {
    ServerInterface::instance().reportError("Dialog not found for " + element.getMarkup());
    return;
  }
  dialog->expose(100);
}

void DynamicDialogManager::mapInfo(const TeskDomNode& element) {
  // A missing id is refused, but an empty one is looked up like any other. The fields below stay
  // optional for the same reason: apply can tell an attribute that was not sent from one sent
  // empty.
  const std::optional<std::string> id = element.queryAttribute("id");
  if (!id) {
    debugMessage("Bad mapInfo - no control id specified", true);
    return;
  }
  MapInfo info;
  info.pos = element.queryAttribute("pos");
  info.zoom = element.queryAttribute("zoom");
  info.zoomBy = element.queryAttribute("zoomBy");
  info.icon = element.queryAttribute("icon");
  info.center = element.queryAttribute("center");
  info.drag = element.queryAttribute("drag");
  info.debug = element.queryAttribute("debug");
  // The search ends at the first dialog that has the control. The map has no fixed order, so if
  // two dialogs share a control id, which one answers is not defined.
  for (auto& [dialogId, dialog] : dialogs_) {
    DynamicControl* control = dialog->findControl(*id);
    if (control == nullptr) continue;
    // A control that is no map takes no map steps.
    if (control->mapControl) control->mapControl->apply(info);
    return;
  }
}

DynamicDialog* DynamicDialogManager::findDialog(const std::string& id) const {
  auto it = dialogs_.find(id);
  return it == dialogs_.end() ? nullptr : it->second.get();
}

// A copy of the pointers, so a caller can open or close dialogs while going through it without
// disturbing the loop. A pointer in it is good only until its dialog is destroyed, and the order
// is arbitrary.
std::vector<DynamicDialog*> DynamicDialogManager::openDialogs() const {
  std::vector<DynamicDialog*> open;
  open.reserve(dialogs_.size());
  for (const auto& [id, dialog] : dialogs_) open.push_back(dialog.get());
  return open;
}

}  // namespace kestrane
