/*
 * Runs the small editor that adds a highlight string or changes one for the highlights dialog.
 * open() makes it for a tab and an item, where a null item means adding; okay() reads the field,
 * closes the editor and only then hands the text to the dialog.
 */
#include "kestrane/dialogs/highlights/AddEditHighlight.h"

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"

namespace kestrane {

// While an editor is open it is returned as it stands, and the new tab and item are ignored.
AddEditHighlight* AddEditHighlight::open(HighlightsDialog* dialog, int tab, TeskDomNode* item) {
  if (AddEditHighlight* open = existing()) return open;
  if (dialog == nullptr) return nullptr;
  return openOne(dialog, tab, item);
}

void AddEditHighlight::focusEditor() {
  if (AddEditHighlight* editor = existing()) popupWindows().focus(editor->field_);
}

bool AddEditHighlight::show(HighlightsDialog* dialog, int tab, TeskDomNode* item) {
  setReturnsToMainWindow(false);
  const bool shown =
      openPopup("AddEditHighlight", item != nullptr ? "Edit Highlight Text" : "Add Highlight Text", false,
                {{"AddEditHighlightOkay", [this] { okay(); }}, {"AddEditHighlightCancel", closeEditor}},
                "AddEditHighlightCancel", "AddEditHighlightOkay");
  if (!shown) return false;
  dialog_ = dialog;
  tab_ = tab;
  item_ = item;
  field_ = fieldOver("InnerEditBox");
  if (SkinElement* shown = popup_.form()->findChild("InnerEditBox", false)) shown->setText("");
  popupWindows().setText(field_, item != nullptr ? item->getAttribute("text") : "");
  popupWindows().focus(field_);
  return true;
}

// dialog_ is only compared with the open highlights dialog, never followed, so one that has closed
// meanwhile is left alone.
void AddEditHighlight::releaseControls() {
  HighlightsDialog* dialog = HighlightsDialog::existing();
  if (dialog != nullptr && dialog == dialog_) dialog->setEditorOpen(false);
}

void AddEditHighlight::afterPopupClosed() {
  // The highlights dialog is where the user goes on.
  HighlightsDialog* dialog = HighlightsDialog::existing();
  if (dialog != nullptr && dialog == dialog_) popupWindows().focus(dialog->popup().window());
}

void AddEditHighlight::okay() {
  std::string text = popupWindows().text(field_);
  if (text.size() > kMaxText) text.resize(kMaxText);
  // Copied to locals because the editor's own members are not to be used after closeEditor().
  HighlightsDialog* dialog = dialog_;
  const int tab = tab_;
  TeskDomNode* item = item_;
  closeEditor();  // the dialog takes clicks again
  // The item is handed on only if the same dialog is still open; otherwise the text is dropped.
  if (HighlightsDialog::existing() != dialog) return;
  if (item != nullptr)
    dialog->setItemText(tab, item, text);
  else
    dialog->addItem(tab, text);
}

bool AddEditHighlight::onFieldKey(skin::WindowId field, FieldKey key) { return field == field_ && runKeyButton(key); }

}  // namespace kestrane
