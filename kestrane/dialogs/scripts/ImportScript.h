#pragma once
// The import choice ("ImportScriptDialog", titled "Select Type"): settings exported by this client
// ("TidefallEscape", chosen at opening) open the settings import; "Vantry" imports script files.
// At most one is open.
#include <memory>

#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class ImportScript : public OneSkinnedDialog<ImportScript> {
 private:
  friend class OneSkinnedDialog<ImportScript>;
  ImportScript() = default;
  bool show();
  void okay();
};

}  // namespace kestrane
