#pragma once
// The macro editor ("AddMacro"): one binding of the set the macros dialog shows, its action typed
// in a field and its key captured in a box that names the pressed combination as the command line
// does and says at once whether it is refused (a reserved key) or bound already. Okay hands the
// binding back to the macros dialog. At most one is open; the macros dialog is busy meanwhile.
#include <memory>
#include <string>

#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class MacrosDialog;

// Whether a full key name is kept from macros: the letters and digits alone, the main Enter, Back
// Space, Alt-F4, Alt-Tab, the Windows and menu keys, Caps Lock and Num Lock with any modifiers.
bool isReservedMacroKey(const std::string& key);

class AddMacro : public OneSkinnedDialog<AddMacro> {
 public:
  // The open editor (the line is ignored then), or a new one for the list line (key, tab,
  // action; empty for a new binding); null when it cannot be shown.
  static AddMacro* open(MacrosDialog* dialog, const std::string& line);
  static void closeEditor() { closeOpen(); }
  static void focusEditor();

  // A key pressed in the capture box.
  void capture(const platform::KeyStroke& stroke);
  void okay();

  int onDoubleClick(SkinElement* element) override;

  const std::string& key() const { return key_; }
  bool assigned() const { return assigned_; }
  bool reserved() const { return reserved_; }
  bool editing() const { return editing_; }
  skin::WindowId keyBox() const { return keyBox_; }
  skin::WindowId actionField() const { return actionField_; }

 private:
  friend class OneSkinnedDialog<AddMacro>;
  AddMacro() = default;
  bool show(MacrosDialog* dialog, const std::string& line);
  void checkKey();
  void releaseControls() override;
  void afterPopupClosed() override;

  bool onFieldKey(skin::WindowId field, FieldKey key) override;
  void onKeyCaptured(skin::WindowId box, const platform::KeyStroke& stroke) override;

  MacrosDialog* dialog_ = nullptr;
  skin::WindowId keyBox_ = 0;
  skin::WindowId actionField_ = 0;
  std::string baseKey_;
  std::string key_;
  std::string oldKey_;
  bool editing_ = false;
  bool assigned_ = false;
  bool reserved_ = false;
};

}  // namespace kestrane
