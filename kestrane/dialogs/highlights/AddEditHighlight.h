#pragma once
// The highlight item editor ("AddEditHighlight"): one line of text for a new entry of the
// highlights dialog's current tab, or the new text of an entry. Enter is Okay and Escape Cancel.
// At most one is open; the highlights dialog ignores its own clicks meanwhile.
#include <memory>

#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class HighlightsDialog;
class TeskDomNode;

class AddEditHighlight : public OneSkinnedDialog<AddEditHighlight> {
 public:
  static constexpr std::size_t kMaxText = 32767;

  // The open editor, or a new one for the tab's entry (null: a new entry); null when none can be
  // shown.
  static AddEditHighlight* open(HighlightsDialog* dialog, int tab, TeskDomNode* item);
  static void closeEditor() { closeOpen(); }
  // Gives the open editor's field the keyboard.
  static void focusEditor();

  void okay();

  bool editing() const { return item_ != nullptr; }
  skin::WindowId field() const { return field_; }

 private:
  friend class OneSkinnedDialog<AddEditHighlight>;
  AddEditHighlight() = default;
  bool show(HighlightsDialog* dialog, int tab, TeskDomNode* item);
  void releaseControls() override;
  void afterPopupClosed() override;

  bool onFieldKey(skin::WindowId field, FieldKey key) override;

  HighlightsDialog* dialog_ = nullptr;
  int tab_ = 0;
  // The entry being edited, kept from the opening: the one the user chose, whatever is selected.
  TeskDomNode* item_ = nullptr;
  skin::WindowId field_ = 0;
};

}  // namespace kestrane
