#pragma once
// The help dialog's pages on exporting and importing settings, which the export and import
// dialogs' help buttons open. The help dialog serves them; until the program installs it, the
// buttons do nothing.
#include "kestrane/platform/Seam.h"

namespace kestrane {

class SettingsHelpPages {
 public:
  virtual ~SettingsHelpPages() = default;
  virtual void showExportHelp() {}
  virtual void showImportHelp() {}
};

inline const Seam<SettingsHelpPages>::Name kSettingsHelpPagesSeam{"SettingsHelpPages",
                                                                  "kestrane/app/wx/ProgramWindows.cpp"};
inline SettingsHelpPages& settingsHelpPages() { return Seam<SettingsHelpPages>::get(); }
using SettingsHelpPagesInstallation = Seam<SettingsHelpPages>::Installation;

}  // namespace kestrane
