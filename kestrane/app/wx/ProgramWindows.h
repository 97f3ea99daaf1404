#pragma once
// The program's windows and what draws them, made in this order and ended in the reverse one by
// construction (the members' order): the skin host with its renderer, the main window, the window
// sides of frames, text areas (with the text engine that measures them), the command line, the
// quick-button strip, the budget of decoded pictures, dialogs, the screen's size, the record
// panel, the pictures and sounds of the text, the annotate effect's frame, the map, the skinned
// pop-ups (macros, variables) and the macros button, the command input dialog's windows, what
// opens the options panel's, window settings' and "More Commands" dialogs, the tip of the day's
// windows, the desktop's file opener, the client over them, and what keeps the keyboard with its
// command line.
#include <cstdint>
#include <memory>
#include <string>

#include <wx/weakref.h>

#include "kestrane/app/ShutdownWait.h"
#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/input/CommandLineWindow.h"
#include "kestrane/automation/recording/RecordPanelWindows.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/wx/WxSkinWindowHost.h"
#include "kestrane/dialogs/cmdinput/CommandInputWindows.h"
#include "kestrane/dialogs/dynamic/DialogWindows.h"
#include "kestrane/dialogs/dynamic/MapControls.h"
#include "kestrane/dialogs/dynamic/QuickButtonWindows.h"
#include "kestrane/dialogs/map/MapWindows.h"
#include "kestrane/dialogs/morecommands/MoreCommandsWindows.h"
#include "kestrane/dialogs/options/OptionsPanelActions.h"
#include "kestrane/dialogs/settings/SettingsHelpPages.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/tipoftheday/TipWindows.h"
#include "kestrane/link/commands/CommandLinks.h"
#include "kestrane/link/media/PictureWindows.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/link/streams/TextAreaWindows.h"
#include "kestrane/link/text/TextMeasurer.h"
#include "kestrane/link/windows/AnnotationWindows.h"
#include "kestrane/link/windows/FrameWindows.h"
#include "kestrane/platform/ScopedStep.h"
#include "kestrane/platform/wx/ModalToolTips.h"

namespace kestrane {

namespace skin {
class SkinRenderer;
}

class Client;
class KeyboardHome;
class ProgramLinkHooks;
class SkinHost;
class WxMainWindow;
class WxPictureBudget;

class ProgramWindows {
 public:
  ProgramWindows(std::shared_ptr<ProgramLinkHooks> link, ShutdownWaitSteps steps);
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // The client's start-up for the program's command line; false when it does not run.
  bool start(const std::string& commandLine, const std::string& version);

  // The main window, or null once it is gone.
  WxMainWindow* mainWindow() const { return mainWindow_.get(); }
  Client& client() const { return *client_; }
  // The pixels of the decoded pictures the program holds.
  std::int64_t picturePixelsHeld() const;

 private:
  // Each member undoes at its end what it set up, and members end in the reverse of the order
  // they are declared (and made) in: the program ends in the reverse of its start.
  WxSkinWindowHost skinWindows_;
  std::unique_ptr<SkinHost> skinHost_;
  std::unique_ptr<skin::SkinRenderer> renderer_;
  ScopedStep rendererAttached_;
  wxWeakRef<WxMainWindow> mainWindow_;
  SettingsHelpPagesInstallation settingsHelp_;
  FrameWindowsInstallation frames_;
  TextAreaWindowsInstallation textAreas_;
  TextMeasurerInstallation textMeasurer_;
  CommandLineWindowsInstallation commandLine_;
  QuickButtonWindowsInstallation quickButton_;
  // One budget over every decoded picture: the dialogs', the story's and the maps'.
  std::shared_ptr<WxPictureBudget> pictureBudget_;
  DialogWindowsInstallation dialogs_;
  ScreenInfoInstallation screen_;
  RecordPanelWindowsInstallation recordPanel_;
  PictureWindowsInstallation pictures_;
  StreamMediaInstallation streamMedia_;
  // The pictures in the text go while their windows' side is there.
  ScopedStep picturesCleared_;
  AnnotationWindowsInstallation annotations_;
  MapWindowsInstallation mapWindows_;
  MapControlsInstallation mapControls_;
  PopupWindowsInstallation popups_;
  OptionsPanelActionsInstallation optionsActions_;
  MacrosButtonInstallation macrosButton_;
  CommandInputWindowsInstallation commandInput_;
  StreamSettingsDialogsInstallation streamSettingsDialogs_;
  MoreCommandsWindowsInstallation moreCommandsWindows_;
  MoreOptionsWindowsInstallation moreOptions_;
  TipWindowsInstallation tipWindows_;
  FileOpenerInstallation fileOpener_;
  std::unique_ptr<Client> client_;
  // The main window serves the client; at the end the client is torn down and the window goes.
  ScopedStep clientOnWindow_;
  // The pop-ups hold skin elements and the main window's input: they go while both are there.
  ScopedStep popupsClosed_;
  std::unique_ptr<KeyboardHome> keyboardHome_;
  std::unique_ptr<platform::ModalToolTips> modalToolTips_;
};

}  // namespace kestrane
