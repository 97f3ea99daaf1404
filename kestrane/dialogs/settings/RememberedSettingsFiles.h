#pragma once
// The file names last used by the export and by the import dialog, kept while the program runs
// so that each dialog opens with its own.
#include <string>

#include "kestrane/platform/Singleton.h"

namespace kestrane {

class RememberedSettingsFiles : public Singleton<RememberedSettingsFiles> {
 public:
  static RememberedSettingsFiles& instance() { return obtain(); }

  std::string exportPath;
  std::string importPath;

 private:
  friend class Singleton<RememberedSettingsFiles>;
  RememberedSettingsFiles() = default;
};

}  // namespace kestrane
