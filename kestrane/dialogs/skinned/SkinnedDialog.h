#pragma once
// The base of the client's own skinned dialogs. Start here: a dialog names its buttons once, in a
// table from skin object name to action; the table answers clicks, Escape (its cancel entry) and
// Enter (its default entry). Closing lets go of the windows at once but destroys the dialog only
// once the event being handled has returned, so no dialog is destroyed under its own handler.
//
//   class MyDialog : public OneSkinnedDialog<MyDialog> {
//     bool show() {
//       return openPopup("MyForm", "Title", false, {{"Okay", [this] { ...; closeOpen(); }},
//                                                   {"Cancel", [] { closeOpen(); }}},
//                        "Cancel", "Okay");
//     }
//   };
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestrane/core/settings/SectionWorkingCopy.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/RetiredDialogs.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class TeskDomNode;

class SkinnedDialog : public SkinEventHandler, protected PopupWindowEvents {
 public:
  // What a click on a skin object of the dialog does.
  struct Button {
    std::string name;
    std::function<void()> action;
  };

  ~SkinnedDialog() override;

  // The action of the clicked object's entry; 0 for an object the table does not name.
  int onClick(SkinElement* element) override;

  const SkinnedPopup& popup() const { return popup_; }

 protected:
  SkinnedDialog() = default;

  // Opens the pop-up on the form and watches every button of the table. Escape clicks `cancel`,
  // Enter `confirm` (an empty name leaves that key alone); the window's "close" button does what
  // `cancel` does unless the table names it. False when nothing can be shown.
  bool openPopup(std::string_view form, const std::string& title, bool sizable, std::vector<Button> buttons,
                 std::string cancel, std::string confirm);
  // The entry of that name, or null.
  const Button* button(std::string_view name) const;
  // Clicks the named button as the player would (through onClick), when the skin shows it.
  void clickButton(std::string_view name);
  // A field hands Enter and Escape over: Enter runs the default entry, Escape the cancel entry
  // (whether or not the skin shows their buttons). False for other keys and a missing entry.
  bool runKeyButton(FieldKey key);

  // A single-line field over the named object of the form, in its font and colours.
  skin::WindowId fieldOver(std::string_view object);

  // Lets go of every window of the dialog: its own controls first, then the pop-up. A second call
  // does nothing.
  void releaseWindows();
  // The dialog's own controls and registrations, before the pop-up closes.
  virtual void releaseControls() {}
  // After the pop-up has closed (a child dialog gives its parent the keyboard back here).
  virtual void afterPopupClosed() {}
  // Whether the main window gets the keyboard back when the pop-up closes (a child dialog hands
  // it to its parent instead).
  void setReturnsToMainWindow(bool returns) { returnsToMainWindow_ = returns; }
  bool returnsToMainWindow() const { return returnsToMainWindow_; }

  // The dialogs that edit a settings section apart from the settings (lists of macros,
  // variables, scripts, highlights) keep it here until Okay commits it.
  void editSection(std::string section, SectionWorkingCopy::Fresh fresh) {
    working_.emplace(std::move(section), fresh);
  }
  // The working copy's section element; null when there is none or it was committed.
  TeskDomNode* copyNode() const { return working_ ? working_->node() : nullptr; }

  SkinnedPopup popup_;
  std::optional<SectionWorkingCopy> working_;

 private:
  void closePopup();

  std::vector<Button> buttons_;
  std::string cancelButton_;
  std::string defaultButton_;
  bool returnsToMainWindow_ = true;
};

// A skinned dialog of which at most one is open at a time (Base: SkinnedDialog or a kind of it).
template <class D, class Base = SkinnedDialog>
class OneSkinnedDialog : public Base, public Singleton<D> {
 public:
  // The open one, or a new one shown at once; null when it cannot be shown (no skin, no window
  // side). Both names, as the callers know each dialog by one or the other.
  static D* open() { return openOne(); }
  static D* instance() { return openOne(); }
  // Closes the open one, if any (see closeOpen).
  static void closeDialog() { closeOpen(); }

  // Run by the singleton list before it destroys the open one: the windows go while it is whole.
  void tearDown() { this->releaseWindows(); }

  // Closes the open one, if any: its windows go now, the dialog itself on the next turn of the
  // event loop, so a handler that closes its own dialog returns into a living object.
  static void closeOpen() {
    std::unique_ptr<D> going = Singleton<D>::exchange(nullptr);
    if (!going) return;
    going->releaseWindows();
    RetiredDialogs::keepUntilNextTurn(std::shared_ptr<D>(std::move(going)));
  }

 protected:
  // The window manager's close does what the dialog's close button does.
  void onPopupClose(skin::WindowId /*popup*/) override { closeOpen(); }

  // The open one, or a new one shown with D::show(args...); null when it cannot be shown.
  template <class... Args>
  static D* openOne(Args&&... args) {
    if (D* open = Singleton<D>::existing()) return open;
    std::unique_ptr<D> made(new D());
    if (!made->show(std::forward<Args>(args)...)) return nullptr;
    Singleton<D>::exchange(std::move(made));
    return Singleton<D>::existing();
  }
};

}  // namespace kestrane
