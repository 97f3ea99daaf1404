#pragma once
// The highlight item editor ("AddEditHighlight"): one line of text for a new entry of the
// highlights dialog's current tab, or the new text of an entry. Enter is Okay and Escape Cancel.
// At most one is open; the highlights dialog ignores its own clicks meanwhile.
#include <memory>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class HighlightsDialog;
class TeskDomNode;

class AddEditHighlight : public SkinEventHandler, private PopupWindowEvents, public Singleton<AddEditHighlight> {
 public:
  static constexpr std::size_t kMaxText = 32767;

  // The open editor, or a new one for the tab's entry (null: a new entry); null when none can be
  // shown.
  static AddEditHighlight* open(HighlightsDialog* dialog, int tab, TeskDomNode* item);
  static void closeEditor();
  // Gives the open editor's field the keyboard.
  static void focusEditor();

  ~AddEditHighlight() override;

  void okay();

  int onClick(SkinElement* element) override;

  bool editing() const { return item_ != nullptr; }
  const SkinnedPopup& popup() const { return popup_; }
  skin::WindowId field() const { return field_; }

 private:
  friend class Singleton<AddEditHighlight>;
  AddEditHighlight();
  bool open(HighlightsDialog* dialog, int tab, TeskDomNode* item, bool);
  void close();

  void onPopupClose(skin::WindowId popup) override;
  bool onFieldKey(skin::WindowId field, FieldKey key) override;

  SkinnedPopup popup_;
  HighlightsDialog* dialog_ = nullptr;
  int tab_ = 0;
  // The entry being edited, kept from the opening: the one the user chose, whatever is selected.
  TeskDomNode* item_ = nullptr;
  skin::WindowId field_ = 0;
};

}  // namespace kestrane
