#include "kestrane/app/Client.h"

#include "kestrane/app/AppSettingUser.h"
#include "kestrane/app/MainWindowSide.h"
#include "kestrane/app/ProgramHooks.h"
#include "kestrane/app/Splash.h"
#include "kestrane/app/StartupTexts.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/input/TeskEditWindow.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/skinhost/SkinChoice.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/web/BrowserOpening.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/dialogs/dynamic/QuickButton.h"
#include "kestrane/link/commands/CommandsInstallation.h"
#include "kestrane/link/media/ResourceNames.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/WindowsPanel.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

Client::Client(MainWindowSide& window, std::shared_ptr<ProgramLinkHooks> link, ShutdownWaitSteps steps)
    : window_(window),
      link_(std::move(link)),
      linkHooks_(link_),
      clientHooks_(std::make_shared<ProgramClientHooks>(*this, std::move(steps))),
      surroundings_(std::make_unique<ProgramSurroundings>(*this)),
      modeTags_(*surroundings_) {}

Client::~Client() { tearDown(); }

bool Client::start(std::string_view commandLine, std::string_view version) {
  link_->startPumpTimer();
  if (!loadSkin()) return false;
  buildMainWindow();
  if (floatArea_ != nullptr) {
    if (SkinElement* label = floatArea_->findChild("BackgroundVersion", true)) label->setText(versionLabel(version));
  }
  switches_ = parseSwitches(commandLine);
  if (!switches_) {
    askForPortal();
    return false;
  }
  setResourceGameCode(switches_->gameCode);
  window_.show();
  connect(version);
  splash_ = std::make_unique<Splash>(switches_->gameCode, version, [this] { splashTimeUp(); });
  return true;
}

bool Client::loadSkin() {
  SkinForm* skin = skinForm();
  if (skin == nullptr) return false;
  const std::string chosen = readSkinChoice();
  if (skin->loadSkin(locateSkinFile(chosen))) return true;
  if (chosen == defaultSkinFile()) {
    fatalError("Error loading skin from [" + chosen + "]");
    return false;
  }
  if (!skin->loadSkin(locateSkinFile(defaultSkinFile()))) return true;  // goes on without a word
  showPopupMessage("Error loading skin from [" + chosen + "].  Reverting to default.", "Error");
  resetSkinChoice(false);
  return true;
}

void Client::buildMainWindow() {
  SkinForm* skin = skinForm();
  FrameWindows& windows = frameWindows();
  SkinElement* form = skin->findClientArea(windows.mainWindow());
  skin::Size minimum;
  if (form != nullptr) form->minimumSize(minimum.width, minimum.height);
  window_.setMinimumSize(minimum);
  updateAllHands();
  appSettings_ = std::make_unique<AppSettingUser>(window_, minimum);
  Settings::instance();

  left_ = std::make_unique<PanelGroup>("Left", 0);
  right_ = std::make_unique<PanelGroup>("Right", 1);
  floatArea_ = skin->getElement(windows.floatArea(), "FloatArea");
  DynamicDialogManager::instance();

  buildBottomBar();
  layout_.run();
  if (SkinElement* bottom = layout_.bottomBar()) {
    for (std::string_view icon : kHiddenIcons) {
      if (SkinElement* child = bottom->findChild("Icon" + std::string(icon), false)) child->setVisible(false);
    }
  }
  story_ = createStoryWindow();
  if (story_ != nullptr) story_->setAutoHide(false);
}

void Client::buildBottomBar() {
  SkinForm* skin = skinForm();
  FrameWindows& windows = frameWindows();
  SkinElement* bottom = skin->createElementWindow("BottomBar", 0, 0, [&windows](int x, int y, int width, int height) {
    return windows.createWindow(FrameWindows::Kind::Plain, windows.mainWindow(), {x, y, x + width, y + height},
                                nullptr);
  });
  layout_.setBottomBar(bottom);
  if (bottom == nullptr) return;
  QuickButton::instance(bottom->window());
  MainInput& input = MainInput::instance(bottom);
  // The settings were applied before the line was there: its key map is loaded now.
  input.loadMacros(Settings::instance()->findSection("macros"));
  layout_.setCommandInputLayout([bottom] {
    if (MainInput* line = MainInput::existing()) line->layout(bottom, 0, 0);
  });
}

void Client::askForPortal() {
  if (askYesNo(kMissingSwitchesTitle, kMissingSwitchesQuestion)) openInBrowser(makePortalUrl(""));
  shutdownApplication(0, false);
}

void Client::connect(std::string_view version) {
  link_->connect(connectionSpec(switches_->host, switches_->port));
  link_->sendCommand(switches_->key, false, true);
  link_->sendCommand(identificationLine(version, getOsVersionName()), false, true);
}

void Client::focusCommandLineNow() {
  if (MainInput* input = MainInput::existing()) input->ensureFocus(true);
}

bool Client::commandLineHasKeyboard() const {
  MainInput* input = MainInput::existing();
  const TeskEditWindow* line = input != nullptr ? input->edit().window() : nullptr;
  return line != nullptr && line->hasFocus();
}

bool Client::keyToCommandLine(const platform::KeyStroke& stroke, std::optional<unsigned char> typed) {
  MainInput* input = MainInput::existing();
  if (input == nullptr) return false;
  if (!input->keyDown(stroke) && typed) input->charTyped(*typed);
  return true;
}

void Client::raiseSplash() {
  // A box stays on top of everything: the splash stays behind it. Once is enough: showing the
  // splash again is itself a change of the active window.
  if (splashRaised_ || splash_ == nullptr || splash_->element() == nullptr ||
      platform::Services::instance().messageBoxes().boxUp())
    return;
  splashRaised_ = true;
  frameWindows().raise(splash_->element()->window());
}

void Client::splashTimeUp() {
  applyInitialPlacement();
  // A box keeps the front and the keyboard: the main window comes forward behind it.
  if (!platform::Services::instance().messageBoxes().boxUp()) window_.raise();
  splash_.reset();
  // The main window in front is the active one: the command line has the keyboard, before any
  // key waiting behind this is read.
  focusCommandLineNow();
}

void Client::applyInitialPlacement() {
  if (appSettings_ != nullptr) appSettings_->applyInitialPlacement();
}

void Client::mainWindowSized() {
  if (tornDown_) return;
  layout_.run();
  mainWindowMoved();
}

void Client::mainWindowMoved() {
  if (tornDown_ || appSettings_ == nullptr || appSettings_->placementPending()) return;
  appSettings_->savePlacement();
}

void Client::closeMainWindow(bool connectionHeld, const ShutdownWaitSteps& steps) {
  if (!windowAlive_) return;
  // The player sees the window go at once; the wait for the server happens behind it.
  window_.hide();
  waitForServerToClose(connectionHeld, steps);
  windowAlive_ = false;
  window_.destroy();
}

void Client::tearDown() {
  if (tornDown_) return;
  tornDown_ = true;
  windowAlive_ = false;
  shutdownApplication(0, false);
  DynamicDialogManager::release();
  clientFlags().debugOutput = false;
  splash_.reset();
  releaseCommandsOfMainWindow();
  right_.reset();
  left_.reset();
  layout_.setCommandInputLayout(nullptr);
  MainInput::destroyInstance();
  QuickButton::destroyInstance();
  // Hidden once, the float area lets its frames go without the toolkit re-placing the rest each
  // time one goes.
  if (const WindowId area = frameWindows().floatArea(); area != 0) frameWindows().show(area, false);
  FloatFrame::deleteAll();
  deleteAllStreamWindows();
  story_ = nullptr;
  WindowsPanel::destroyInstance();
  PanelFrame::releaseShared();
  layout_.setBottomBar(nullptr);
  floatArea_ = nullptr;
  SkinElement::deleteAll();
  SkinEventHandler::releaseAll();
  SettingUser::releaseAll();
  appSettings_.reset();
  Settings::destroyInstance();
  // What other parts made on first use goes too, while the services and windows it may use stand.
  SingletonList::destroyAll();
  // The client flags went with the rest; for whatever still runs, shut-down has begun.
  clientFlags().shuttingDown = true;
  if (afterTearDown_) afterTearDown_();
}

}  // namespace kestrane
