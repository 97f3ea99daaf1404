#pragma once
// What the server's dialogs ask of other parts beyond sending commands: the echo of a command, the
// server's clock, an object's server menu, the portal's web pages, the quick-button strip beside
// them and the command line's focus. One place, so that the dialogs' tests can stand in for it
// (DialogLinksInstallation); the built-in links reach the real parts.
#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

class DynamicDialog;

class DialogLinks {
 public:
  virtual ~DialogLinks() = default;
  // Shows a sent command in the story window, as a locally echoed command.
  virtual void echoCommand(const std::string& text);
  // The server's time in seconds; -1 while the server never told it.
  virtual std::int64_t serverTime();
  // Asks the server for the menu of an object, to be shown at a screen point.
  virtual void requestServerMenu(const std::string& exist, const std::string& noun, skin::Point screen);
  // The full address of a path on the game's web portal, for what the dialogs fetch from it.
  virtual std::string portalUrl(const std::string& path);
  // Opens the page of a path on the portal in the user's browser (the debug window tells of it).
  virtual void openPortalPage(const std::string& path);
  // Makes the dialog the quick bar shown beside the quick-button strip.
  virtual void showQuickBar(DynamicDialog& dialog);
  // The manager closed a quick bar: nothing may keep it.
  virtual void quickBarClosed(DynamicDialog& dialog);
  // The command line takes the keyboard focus; while blocked it does not take it back.
  virtual void focusCommandInput();
  virtual void setInputFocusBlocked(bool blocked);
};

// Built in: the defaults are the program's own; tests install stand-ins.
inline const Seam<DialogLinks>::Name kDialogLinksSeam{"DialogLinks", Seam<DialogLinks>::kBuiltIn};

inline DialogLinks& dialogLinks() { return Seam<DialogLinks>::get(); }
inline void quickBarClosed(DynamicDialog& dialog) { dialogLinks().quickBarClosed(dialog); }

using DialogLinksInstallation = Seam<DialogLinks>::Installation;

}  // namespace kestrane
