#pragma once
// The program's windows and what draws them, made in this order and ended in the reverse one: the
// skin host with its renderer, the main window, the window sides of frames, text areas (with the
// text engine that measures them), the command line, the quick-button strip, dialogs, the record
// panel, the screen's size, the command input dialog, the desktop's file opener, the skinned
// pop-ups (macros, variables) and the macros button, the annotate effect's frame, the pictures in
// the text and the sounds of the text, the client over them, and what keeps the keyboard with its
// command line.
#include <memory>
#include <optional>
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

 private:
  WxSkinWindowHost skinWindows_;
  std::unique_ptr<SkinHost> skinHost_;
  std::unique_ptr<skin::SkinRenderer> renderer_;
  wxWeakRef<WxMainWindow> mainWindow_;
  std::optional<FrameWindowsInstallation> frames_;
  std::optional<TextAreaWindowsInstallation> textAreas_;
  std::optional<TextMeasurerInstallation> textMeasurer_;
  std::optional<CommandLineWindowsInstallation> commandLine_;
  std::optional<QuickButtonWindowsInstallation> quickButton_;
  std::optional<DialogWindowsInstallation> dialogs_;
  std::optional<RecordPanelWindowsInstallation> recordPanel_;
  std::optional<ScreenInfoInstallation> screen_;
  std::optional<CommandInputWindowsInstallation> commandInput_;
  std::optional<CommandInputDialogOpenerInstallation> commandInputDialog_;
  std::optional<FileOpenerInstallation> fileOpener_;
  std::optional<PopupWindowsInstallation> popups_;
  std::optional<MapWindowsInstallation> mapWindows_;
  std::optional<MapControlsInstallation> mapControls_;
  std::optional<MacrosButtonInstallation> macrosButton_;
  std::optional<OptionsPanelActionsInstallation> optionsActions_;
  std::optional<AnnotationWindowsInstallation> annotations_;
  std::optional<PictureWindowsInstallation> pictures_;
  std::optional<StreamPicturesInstallation> streamPictures_;
  std::optional<StreamSoundsInstallation> streamSounds_;
  std::optional<StreamSettingsDialogsInstallation> streamSettingsDialogs_;
  std::optional<TipWindowsInstallation> tipWindows_;
  std::optional<MoreCommandsWindowsInstallation> moreCommandsWindows_;
  std::optional<MoreOptionsWindowsInstallation> moreOptions_;
  std::optional<SettingsHelpPagesInstallation> settingsHelp_;
  std::unique_ptr<Client> client_;
  std::unique_ptr<KeyboardHome> keyboardHome_;
  std::unique_ptr<platform::ModalToolTips> modalToolTips_;
};

}  // namespace kestrane
