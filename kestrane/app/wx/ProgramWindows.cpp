/*
 * Puts the window side of the client together and takes it apart again. The constructor's
 * initialiser list makes the skin host and the main window, then the wx implementations behind the
 * window interfaces, then the client over them. The installations and scoped steps undo their work
 * as the members end, in reverse, so what stands last in the list goes first: the keyboard filter
 * and the pop-ups before the client's teardown, and that before the window sides beneath it.
 * start() is a separate step because it needs the finished object.
 */
#include "kestrane/app/wx/ProgramWindows.h"

#include <wx/gdicmn.h>

#include "kestrane/app/Client.h"
#include "kestrane/app/DesktopFileOpener.h"
#include "kestrane/app/ProgramHooks.h"
#include "kestrane/app/wx/KeyboardHome.h"
#include "kestrane/app/wx/WxMainWindow.h"
#include "kestrane/automation/input/wx/WxCommandLine.h"
#include "kestrane/automation/recording/wx/WxRecordPanelWindows.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/SkinChoice.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/ui/wx/WxPictureBudget.h"
#include "kestrane/dialogs/cmdinput/CommandInputDialog.h"
#include "kestrane/dialogs/cmdinput/wx/WxCommandInputWindows.h"
#include "kestrane/dialogs/dynamic/wx/WxDialogWindows.h"
#include "kestrane/dialogs/dynamic/wx/WxQuickButton.h"
#include "kestrane/dialogs/help/HelpDialog.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"
#include "kestrane/dialogs/macros/MacrosButton.h"
#include "kestrane/dialogs/macros/MacrosDialog.h"
#include "kestrane/dialogs/map/MapControl.h"
#include "kestrane/dialogs/map/wx/WxMapWindows.h"
#include "kestrane/dialogs/morecommands/MoreOptionsDialog.h"
#include "kestrane/dialogs/morecommands/wx/WxMoreCommandsWindows.h"
#include "kestrane/dialogs/options/MiscOptionsDialog.h"
#include "kestrane/dialogs/options/OptionsDialog.h"
#include "kestrane/dialogs/options/OptionsPanelActions.h"
#include "kestrane/dialogs/scripts/ScriptsDialog.h"
#include "kestrane/dialogs/settings/ExportDialog.h"
#include "kestrane/dialogs/settings/ImportDialog.h"
#include "kestrane/dialogs/settings/SettingsLocationDialog.h"
#include "kestrane/dialogs/skinned/wx/WxPopupWindows.h"
#include "kestrane/dialogs/tipoftheday/TipOfTheDay.h"
#include "kestrane/dialogs/tipoftheday/wx/WxTipWindows.h"
#include "kestrane/dialogs/variables/VarDialog.h"
#include "kestrane/dialogs/windowsettings/WindowSettingsDialog.h"
#include "kestrane/link/media/FEpicture.h"
#include "kestrane/link/media/MediaForStreams.h"
#include "kestrane/link/media/wx/WxPictureWindows.h"
#include "kestrane/link/streams/wx/WxTextAreaWindows.h"
#include "kestrane/link/text/wx/WxTextMeasurer.h"
#include "kestrane/link/windows/wx/WxAnnotationWindows.h"
#include "kestrane/link/windows/wx/WxFrameWindows.h"
#include "kestrane/platform/wx/WxKeys.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {
namespace {

// The settings' first layout is the low-resolution one on a narrow primary screen.
class WxScreenInfo : public ScreenInfo {
 public:
  // Asked of wx at each call, and never empty here although the interface allows it.
  std::optional<int> primaryScreenWidth() override { return wxGetDisplaySize().GetWidth(); }
};

// What the options panel's buttons open, of the dialogs the program has.
// The export and import dialogs' help buttons open the help dialog's pages.
class HelpDialogSettingsPages : public SettingsHelpPages {
 public:
  void showExportHelp() override { openExportHelp(); }
  void showImportHelp() override { openImportHelp(); }
};

// Only fills a table: the lambdas put off touching a dialog until its button is used. That matters
// because this runs inside the constructor's initialiser list, before client_ is made.
std::shared_ptr<OptionsPanelActions> optionsPanelActionsOfTheProgram() {
  auto actions = std::make_shared<OptionsPanelActions>();
  actions->set(OptionsButton::Highlights, [] { HighlightsDialog::instance(); });
  actions->set(OptionsButton::Macros, [] { MacrosDialog::instance(); });
  actions->set(OptionsButton::Scripts, [] { ScriptsDialog::instance(); });
  actions->set(OptionsButton::ImportSettings, [] { ImportDialog::instance(); });
  actions->set(OptionsButton::ExportSettings, [] { ExportDialog::instance(); });
  actions->set(OptionsButton::LocationSettings, [] { openSettingsLocationDialog(); });
  actions->set(OptionsButton::Miscellaneous, [] { MiscOptionsDialog::instance(); });
  actions->set(OptionsButton::About, [] { openAboutPage(); });
  actions->set(OptionsButton::ChooseSkin, [] { chooseSkinDialog(); });
  return actions;
}

// Runs from popupsClosed_ as the members end: after the keyboard filter is gone, so a closing
// pop-up no longer queues a return of the focus, and before clientOnWindow_ tears the client down.
void closeThePopUps() {
  CommandInputDialog::close();
  MacrosDialog::closeDialog();
  VarDialog::closeDialog();
  HelpDialog::close();
  MacrosButton::destroyInstance();
  WindowSettingsDialog::cancelDialog();
  TipOfTheDay::destroyInstance();
  OptionsDialog::destroyInstance();
  MiscOptionsDialog::destroyInstance();
}

}  // namespace

// Members are made in the order the header declares them, whatever the order written here, so
// moving a declaration changes both the start and the end of the program. Some depend on earlier
// ones: frames_ takes the surface of mainWindow_, the dialogs, pictures and maps share
// pictureBudget_, and client_ takes the main window.
ProgramWindows::ProgramWindows(std::shared_ptr<ProgramLinkHooks> link, ShutdownWaitSteps steps)
    : skinHost_(std::make_unique<SkinHost>(nullptr, skinWindows_)),
      renderer_(std::make_unique<skin::SkinRenderer>(skinHost_->engine())),
      rendererAttached_([this] { skinWindows_.setRenderer(renderer_.get()); },
                        [this] { skinWindows_.setRenderer(nullptr); }),
      mainWindow_(new WxMainWindow()),
      settingsHelp_(std::make_shared<HelpDialogSettingsPages>()),
      frames_(std::make_shared<WxFrameWindows>(mainWindow_->surface())),
      textAreas_(std::make_shared<WxTextAreaWindows>()),
      textMeasurer_(std::make_shared<WxTextMeasurer>()),
      commandLine_(std::make_shared<WxCommandLineWindows>()),
      quickButton_(std::make_shared<WxQuickButtonWindows>()),
      pictureBudget_(std::make_shared<WxPictureBudget>()),
      dialogs_(std::make_shared<WxDialogWindows>(pictureBudget_)),
      screen_(std::make_shared<WxScreenInfo>()),
      recordPanel_(std::make_shared<WxRecordPanelWindows>()),
      pictures_(std::make_shared<WxPictureWindows>(pictureBudget_)),
      streamMedia_(std::make_shared<MediaForStreams>()),
      picturesCleared_([] { FEpicture::clearAll(); }),
      annotations_(std::make_shared<WxAnnotationWindows>()),
      mapWindows_(std::make_shared<WxMapWindows>(pictureBudget_)),
      mapControls_(std::make_shared<MapControlMaker>()),
      popups_(std::make_shared<WxPopupWindows>()),
      optionsActions_(optionsPanelActionsOfTheProgram()),
      macrosButton_(std::make_shared<MacrosButtonMaker>()),
      commandInput_(std::make_shared<WxCommandInputWindows>()),
      streamSettingsDialogs_(std::make_shared<WindowSettingsDialogs>()),
      moreCommandsWindows_(std::make_shared<WxMoreCommandsWindows>()),
      moreOptions_(std::make_shared<MoreOptionsDialogs>()),
      tipWindows_(std::make_shared<WxTipWindows>()),
      fileOpener_(std::make_shared<DesktopFileOpener>()),
      client_(std::make_unique<Client>(*mainWindow_, std::move(link), std::move(steps))),
      clientOnWindow_([this] { mainWindow_->setClient(client_.get()); },
                      [this] {
                        // The teardown comes first, while the window still exists and still knows
                        // its client.
                        client_->tearDown();
                        // The weak reference reads null if the window has been destroyed by now;
                        // nothing is left to detach then.
                        if (WxMainWindow* window = mainWindow_.get()) {
                          // client_ is freed right after this step, but wx may put off deleting a
                          // top-level window past Destroy(), so the window must drop its pointer
                          // first.
                          window->setClient(nullptr);
                          window->Destroy();
                        }
                      }),
      popupsClosed_(closeThePopUps),
      keyboardHome_(std::make_unique<KeyboardHome>(
          *mainWindow_, [this] { client_->focusCommandLineNow(); },
          [this](const wxKeyEvent& event) {
            // The focus moves before the key is handed over, so that later keys go straight to the
            // command line. The result tells KeyboardHome whether to swallow the event. client_
            // outlives this lambda because keyboardHome_ is declared after it.
            client_->focusCommandLineNow();
            return client_->keyToCommandLine(platform::keyStrokeOf(event), platform::typedByteOfKeyDown(event));
          })),
      modalToolTips_(std::make_unique<platform::ModalToolTips>()) {}

// Defaulted here and not in the header, where Client, SkinHost, SkinRenderer and KeyboardHome are
// only declared: their unique_ptr members need the complete types to delete them.
ProgramWindows::~ProgramWindows() = default;

std::int64_t ProgramWindows::picturePixelsHeld() const { return pictureBudget_->pixelsHeld(); }

bool ProgramWindows::start(const std::string& commandLine, const std::string& version) {
  // On a refusal neither the macros button nor the options dialog is made here, and KestraneApp
  // queues the end of the main loop.
  if (!client_->start(commandLine, version)) return false;
  // The drop-down works from the start, also where no server copy of the settings ever comes (a
  // character kept locally); activating the server's copy later sets its label again.
  macrosButton().ensure();
  // The panel registers "Options Button" before the player can click it.
  OptionsDialog::instance();
  return true;
}

}  // namespace kestrane
