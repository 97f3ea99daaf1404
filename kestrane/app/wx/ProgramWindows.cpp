#include "kestrane/app/wx/ProgramWindows.h"

#include "kestrane/app/Client.h"
#include "kestrane/app/ProgramHooks.h"
#include "kestrane/app/wx/KeyboardHome.h"
#include "kestrane/app/wx/WxMainWindow.h"
#include "kestrane/automation/input/wx/WxCommandLine.h"
#include "kestrane/automation/quickbar/wx/WxQuickButton.h"
#include "kestrane/automation/recording/wx/WxRecordPanelWindows.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/dialogs/dynamic/wx/WxDialogWindows.h"
#include "kestrane/link/media/FEpicture.h"
#include "kestrane/link/media/MediaSounds.h"
#include "kestrane/link/media/wx/WxPictureWindows.h"
#include "kestrane/link/streams/wx/WxTextAreaWindows.h"
#include "kestrane/link/text/wx/WxTextMeasurer.h"
#include "kestrane/link/windows/wx/WxFrameWindows.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {

ProgramWindows::ProgramWindows(std::shared_ptr<ProgramLinkHooks> link, ShutdownWaitSteps steps) {
  skinHost_ = std::make_unique<SkinHost>(nullptr, skinWindows_);
  renderer_ = std::make_unique<skin::SkinRenderer>(skinHost_->engine());
  skinWindows_.setRenderer(renderer_.get());
  mainWindow_ = new WxMainWindow();
  frames_.emplace(std::make_shared<WxFrameWindows>(mainWindow_->surface()));
  textAreas_.emplace(std::make_shared<WxTextAreaWindows>());
  textMeasurer_.emplace(std::make_shared<WxTextMeasurer>());
  commandLine_.emplace(std::make_shared<WxCommandLineWindows>());
  quickButton_.emplace(std::make_shared<WxQuickButtonWindows>());
  dialogs_.emplace(std::make_shared<WxDialogWindows>());
  recordPanel_.emplace(std::make_shared<WxRecordPanelWindows>());
  pictures_.emplace(std::make_shared<WxPictureWindows>());
  streamPictures_.emplace(std::make_shared<MediaStreamPictures>());
  streamSounds_.emplace(std::make_shared<MediaStreamSounds>());
  client_ = std::make_unique<Client>(*mainWindow_, std::move(link), std::move(steps));
  mainWindow_->setClient(client_.get());
  keyboardHome_ = std::make_unique<KeyboardHome>(*mainWindow_, [this] { client_->focusCommandLineNow(); });
}

ProgramWindows::~ProgramWindows() {
  keyboardHome_.reset();
  client_->tearDown();
  if (WxMainWindow* window = mainWindow_.get()) {
    window->setClient(nullptr);
    window->Destroy();
  }
  client_.reset();
  FEpicture::clearAll();
  streamSounds_.reset();
  streamPictures_.reset();
  pictures_.reset();
  recordPanel_.reset();
  dialogs_.reset();
  quickButton_.reset();
  commandLine_.reset();
  textMeasurer_.reset();
  textAreas_.reset();
  frames_.reset();
  skinWindows_.setRenderer(nullptr);
  renderer_.reset();
  skinHost_.reset();
}

bool ProgramWindows::start(const std::string& commandLine, const std::string& version) {
  return client_->start(commandLine, version);
}

}  // namespace kestrane
