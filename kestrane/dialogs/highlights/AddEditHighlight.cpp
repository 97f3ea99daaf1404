#include "kestrane/dialogs/highlights/AddEditHighlight.h"

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"

namespace kestrane {

AddEditHighlight* AddEditHighlight::open(HighlightsDialog* dialog, int tab, TeskDomNode* item) {
  if (AddEditHighlight* open = existing()) return open;
  if (dialog == nullptr) return nullptr;
  std::unique_ptr<AddEditHighlight> made(new AddEditHighlight());
  if (!made->open(dialog, tab, item, true)) return nullptr;
  exchange(std::move(made));
  return existing();
}

void AddEditHighlight::closeEditor() { destroyInstance(); }

void AddEditHighlight::focusEditor() {
  if (AddEditHighlight* editor = existing()) popupWindows().focus(editor->field_);
}

AddEditHighlight::AddEditHighlight() = default;

bool AddEditHighlight::open(HighlightsDialog* dialog, int tab, TeskDomNode* item, bool) {
  if (!popup_.open("AddEditHighlight", item != nullptr ? "Edit Highlight Text" : "Add Highlight Text", false, this))
    return false;
  dialog_ = dialog;
  tab_ = tab;
  item_ = item;
  for (const char* name : {"AddEditHighlightOkay", "AddEditHighlightCancel", "close"}) popup_.watch(*this, name);
  popup_.setKeyButtons(*this, "AddEditHighlightCancel", "AddEditHighlightOkay");
  field_ = popupWindows().createField(popup_.window(), popup_.lineRectIn("InnerEditBox"), this);
  popup_.lookFrom("InnerEditBox", field_);
  if (SkinElement* shown = popup_.form()->findChild("InnerEditBox", false)) shown->setText("");
  popupWindows().setText(field_, item != nullptr ? item->getAttribute("text") : "");
  popupWindows().focus(field_);
  return true;
}

AddEditHighlight::~AddEditHighlight() {
  removeAllElements();
  HighlightsDialog* dialog = HighlightsDialog::existing();
  if (dialog != nullptr && dialog == dialog_) dialog->setEditorOpen(false);
  popup_.close();
  // The highlights dialog is where the user goes on.
  if (dialog != nullptr && dialog == dialog_) popupWindows().focus(dialog->popup().window());
}

void AddEditHighlight::close() { closeEditor(); }

void AddEditHighlight::okay() {
  std::string text = popupWindows().text(field_);
  if (text.size() > kMaxText) text.resize(kMaxText);
  HighlightsDialog* dialog = dialog_;
  const int tab = tab_;
  TeskDomNode* item = item_;
  close();  // deletes this editor; the dialog takes clicks again
  if (HighlightsDialog::existing() != dialog) return;
  if (item != nullptr)
    dialog->setItemText(tab, item, text);
  else
    dialog->addItem(tab, text);
}

int AddEditHighlight::onClick(SkinElement* element) {
  const std::string name = element->getName();
  if (name == "AddEditHighlightOkay") {
    okay();
  } else if (name == "AddEditHighlightCancel" || name == "close") {
    close();
  } else {
    return 0;
  }
  return 1;
}

void AddEditHighlight::onPopupClose(skin::WindowId) { close(); }

bool AddEditHighlight::onFieldKey(skin::WindowId field, FieldKey key) {
  if (field != field_) return false;
  if (key == FieldKey::Enter) {
    okay();
    return true;
  }
  if (key == FieldKey::Escape) {
    close();
    return true;
  }
  return false;
}

}  // namespace kestrane
