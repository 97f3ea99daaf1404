#include "kestrane/app/wx/ProgramServices.h"

#include "kestrane/platform/Services.h"
#include "kestrane/platform/wx/CurlDownloads.h"
#include "kestrane/platform/wx/SdlSounds.h"
#include "kestrane/platform/wx/WxClipboard.h"
#include "kestrane/platform/wx/WxColorDialogs.h"
#include "kestrane/platform/wx/WxFileDialogs.h"
#include "kestrane/platform/wx/WxFonts.h"
#include "kestrane/platform/wx/WxMessageBoxes.h"
#include "kestrane/platform/wx/WxTimers.h"

namespace kestrane {

ProgramServices::ProgramServices(std::function<wxWindow*()> owner) : timers_(std::make_shared<platform::WxTimers>()) {
  auto& services = platform::Services::instance();
  services.installClockAndTimers(timers_);
  services.install(std::shared_ptr<platform::MessageBoxService>(std::make_shared<platform::WxMessageBoxes>(owner)));
  services.install(std::shared_ptr<platform::FontService>(std::make_shared<platform::WxFonts>(owner)));
  services.install(std::shared_ptr<platform::FileDialogService>(std::make_shared<platform::WxFileDialogs>(owner)));
  services.install(std::shared_ptr<platform::ColorDialogService>(std::make_shared<platform::WxColorDialogs>(owner)));
  services.install(
      std::shared_ptr<platform::DownloadService>(std::make_shared<platform::CurlDownloads>(*timers_, *timers_)));
  services.install(std::shared_ptr<platform::ClipboardService>(std::make_shared<platform::WxClipboard>()));
  services.install(std::shared_ptr<platform::SoundService>(std::make_shared<platform::SdlSounds>()));
}

ProgramServices::~ProgramServices() {
  // The audio device closes here, in the program's orderly end, while its library still stands:
  // left to the registry, it would close in a static destructor after the program has ended.
  auto& services = platform::Services::instance();
  services.install(std::shared_ptr<platform::SoundService>(std::make_shared<platform::NoSounds>()));
  // So does the clipboard: it lets go of the selection it offered only while wx is still there.
  services.install(std::shared_ptr<platform::ClipboardService>(std::make_shared<platform::MemoryClipboard>()));
}

}  // namespace kestrane
