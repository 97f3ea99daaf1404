#include "kestrane/app/wx/KestraneApp.h"

#include <csignal>
#include <exception>
#include <optional>
#include <string>

#include <wx/weakref.h>

#include "kestrane/app/Client.h"
#include "kestrane/app/ProgramHooks.h"
#include "kestrane/app/wx/WxMainWindow.h"
#include "kestrane/automation/recording/RecordPanelWindows.h"
#include "kestrane/automation/recording/wx/WxRecordPanelWindows.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/skinhost/wx/WxSkinWindowHost.h"
#include "kestrane/dialogs/dynamic/DialogWindows.h"
#include "kestrane/dialogs/dynamic/wx/WxDialogWindows.h"
#include "kestrane/link/windows/FrameWindows.h"
#include "kestrane/link/windows/wx/WxFrameWindows.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/wx/CurlDownloads.h"
#include "kestrane/platform/wx/WxColorDialogs.h"
#include "kestrane/platform/wx/WxFileDialogs.h"
#include "kestrane/platform/wx/WxFonts.h"
#include "kestrane/platform/wx/WxMessageBoxes.h"
#include "kestrane/platform/wx/WxTimers.h"
#include "kestrane/skin/wx/SkinRenderer.h"
#include "kestrane/version.h"

namespace kestrane {

// Everything the program holds, made in this order and ended in the reverse one.
class ProgramParts {
 public:
  ProgramParts() {
    auto& services = platform::Services::instance();
    // Boxes belong to the main window once it shows; before that (the portal question) to nobody.
    auto owner = [this]() -> wxWindow* {
      return mainWindow_ != nullptr && mainWindow_->IsShown() ? mainWindow_ : nullptr;
    };
    timers_ = std::make_shared<platform::WxTimers>();
    services.installClockAndTimers(timers_);
    services.install(std::shared_ptr<platform::MessageBoxService>(std::make_shared<platform::WxMessageBoxes>(owner)));
    services.install(std::shared_ptr<platform::FontService>(std::make_shared<platform::WxFonts>(owner)));
    services.install(std::shared_ptr<platform::FileDialogService>(std::make_shared<platform::WxFileDialogs>(owner)));
    services.install(std::shared_ptr<platform::ColorDialogService>(std::make_shared<platform::WxColorDialogs>(owner)));
    services.install(std::shared_ptr<platform::DownloadService>(std::make_shared<platform::CurlDownloads>(*timers_)));

    skinHost_ = std::make_unique<SkinHost>(nullptr, skinWindows_);
    renderer_ = std::make_unique<skin::SkinRenderer>(skinHost_->engine());
    skinWindows_.setRenderer(renderer_.get());

    mainWindow_ = new WxMainWindow();
    frames_.emplace(std::make_shared<WxFrameWindows>(mainWindow_->surface()));
    dialogs_.emplace(std::make_shared<WxDialogWindows>());
    recordPanel_.emplace(std::make_shared<WxRecordPanelWindows>());
    client_ = std::make_unique<Client>(*mainWindow_, std::make_shared<ProgramLinkHooks>(), serverShutdownSteps());
    mainWindow_->setClient(client_.get());
  }

  ~ProgramParts() {
    if (client_ != nullptr) client_->tearDown();
    if (mainWindow_ != nullptr) mainWindow_->setClient(nullptr);
    client_.reset();
    recordPanel_.reset();
    dialogs_.reset();
    frames_.reset();
    skinWindows_.setRenderer(nullptr);
    renderer_.reset();
    skinHost_.reset();
  }

  bool start(const std::string& commandLine) { return client_->start(commandLine, KESTRANE_VERSION_STRING); }

 private:
  std::shared_ptr<platform::WxTimers> timers_;
  WxSkinWindowHost skinWindows_;
  std::unique_ptr<SkinHost> skinHost_;
  std::unique_ptr<skin::SkinRenderer> renderer_;
  wxWeakRef<WxMainWindow> mainWindow_;
  std::optional<FrameWindowsInstallation> frames_;
  std::optional<DialogWindowsInstallation> dialogs_;
  std::optional<RecordPanelWindowsInstallation> recordPanel_;
  std::unique_ptr<Client> client_;
};

KestraneApp::KestraneApp(std::string commandLine) : commandLine_(std::move(commandLine)) {}
KestraneApp::~KestraneApp() = default;

bool KestraneApp::OnInit() {
  SetAppName("kestrane");
  SetAppDisplayName("Kestrane");
  parts_ = std::make_unique<ProgramParts>();
  // The desktop ending the session, or a plain kill: the client ends as if its window were closed,
  // so that the "quit" and the last settings still go out. wx runs this from its event loop.
  SetSignalHandler(SIGTERM, [](int) { shutdownApplication(0, false); });
  // A client that does not run has ended its main window already: the loop ends at once.
  if (!parts_->start(commandLine_)) CallAfter([this] { ExitMainLoop(); });
  return true;
}

int KestraneApp::OnExit() {
  parts_.reset();
  return wxApp::OnExit();
}

bool KestraneApp::OnExceptionInMainLoop() {
  try {
    throw;
  } catch (const std::exception& e) {
    fatalError(std::string("Unhandled exception: ") + e.what());
  } catch (...) {
    fatalError("Unhandled exception");
  }
  return false;
}

}  // namespace kestrane
