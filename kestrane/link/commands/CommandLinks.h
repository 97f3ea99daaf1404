#pragma once
// What the command database and the server menus ask of the parts around them: the prompt flag
// and the command echo of the main window, the link line that waits for a menu, the pop-up menu
// of the main skin form, the "More Commands" window of the dialogs, and the UI thread's short
// waits. One place, so that the tests can stand in for it (CommandLinksInstallation); the
// built-in links reach the real parts; the "More Commands" window is a seam of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/Menu.h"

namespace kestrane {

class MenuCallbackInterface;
class TeskDomNode;

// The "More Commands" window of one object, opened from a server menu. Its owner is the server
// menu; a window that goes away by itself first tells ServerMenu::forgetMoreOptions.
class MoreOptionsWindow {
 public:
  virtual ~MoreOptionsWindow() = default;
};

class CommandLinks {
 public:
  virtual ~CommandLinks() = default;
  // Whether the server's prompt ends the main window's text (no ">" is needed before an echo).
  virtual bool promptShown();
  virtual void setPromptShown(bool shown);
  virtual void appendTextToWindow(std::string_view text, std::string_view windowKey, bool newline);
  // Shows the children of node in the main window as an echoed command, continuing the prompt's
  // line; only while local echo is on.
  virtual void renderCommandEcho(const TeskDomNode& node);
  // Forgets the link line that waits for a server menu, and redraws it.
  virtual void clearHoverLine();
  // Shows a pop-up menu at a screen point on the main skin form; target hears the chosen id, 0
  // when the menu was dismissed. Returns when the menu has closed.
  virtual void showPopupMenu(const skin::Menu& menu, skin::Point screen, MenuCallbackInterface* target);
  // Blocks the UI thread for a moment (nothing is pumped meanwhile).
  virtual void pause(std::int64_t millis);
};

// Built in: the defaults are the program's own; tests install stand-ins.
inline const Seam<CommandLinks>::Name kCommandLinksSeam{"CommandLinks", Seam<CommandLinks>::kBuiltIn};

// The links installed now (the built-in ones while none are).
inline CommandLinks& commandLinks() { return Seam<CommandLinks>::get(); }

// Installs links for its lifetime; the ones it replaced are back when it ends.
using CommandLinksInstallation = Seam<CommandLinks>::Installation;

// The "More Commands" windows, which the dialogs will install.
class MoreOptionsWindows {
 public:
  virtual ~MoreOptionsWindows() = default;
  // Opens the "More Commands" window for an object; null while no such window can be made.
  virtual std::unique_ptr<MoreOptionsWindow> openMoreOptions(const std::string& /*objectId*/,
                                                             const std::string& /*noun*/) {
    return nullptr;
  }
};

inline const Seam<MoreOptionsWindows>::Name kMoreOptionsWindowsSeam{"MoreOptionsWindows",
                                                                    "kestrane/app/wx/ProgramWindows.cpp"};
inline MoreOptionsWindows& moreOptionsWindows() { return Seam<MoreOptionsWindows>::get(); }
using MoreOptionsWindowsInstallation = Seam<MoreOptionsWindows>::Installation;

}  // namespace kestrane
