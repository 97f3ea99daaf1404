#pragma once
// The client's start-up and tear-down, in their order, over a main window that the program has
// made (hidden) with its skin host and window sides installed: the skin, the main form, the panel
// groups, the float area, the server's dialogs, the bottom bar with the quick-button strip and the
// command line, the layout, the status icons, the story window, the version, the switches, the
// connection with its first two lines, and the splash; at the end everything again in the order
// it must go.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kestrane/app/MainLayout.h"
#include "kestrane/app/ModeTags.h"
#include "kestrane/app/ShutdownWait.h"
#include "kestrane/app/Switches.h"
#include "kestrane/automation/hooks/AutomationInstallation.h"
#include "kestrane/automation/hooks/CommandInputInstallation.h"
#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/link/streams/HandDisplay.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/link/windows/AnnotateEffect.h"
#include "kestrane/link/windows/WindowLog.h"
#include "kestrane/platform/KeyNames.h"

namespace kestrane {

class AppSettingUser;
class MainWindowSide;
class PanelGroup;
class ProgramLinkHooks;
class ProgramSurroundings;
class ScrollTextWindow;
class SkinElement;
class Splash;

class Client {
 public:
  // The twelve status icons hidden at start-up ("Icon" + each).
  static constexpr std::string_view kHiddenIcons[] = {"SITTING",  "KNEELING", "PRONE",    "INVISIBLE",
                                                      "JOINED",   "HIDDEN",   "BLEEDING", "STUNNED",
                                                      "POISONED", "WEBBED",   "DEAD",     "DISEASED"};

  // link: the game link; steps: how the shut-down waits for the server (tests pass their own).
  Client(MainWindowSide& window, std::shared_ptr<ProgramLinkHooks> link, ShutdownWaitSteps steps);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // The whole start-up for the program's command line. False when the client does not run: the
  // switches were missing (the player was sent to the portal and the main window is gone), or
  // the skin could not be loaded at all.
  bool start(std::string_view commandLine, std::string_view version);
  // The main window goes: everything is released in order. Once only.
  void tearDown();
  // What the program does once everything is released (it guards against faults from then on).
  void setAfterTearDown(std::function<void()> step) { afterTearDown_ = std::move(step); }
  bool tornDown() const { return tornDown_; }

  // The main window's size or place changed: a new layout, and (after the first placement) the
  // place is saved.
  void mainWindowSized();
  void mainWindowMoved();
  // Gives the command line the keyboard at once.
  void focusCommandLineNow();
  bool commandLineHasKeyboard() const;
  // A key that came while nothing that takes keys had the keyboard: the command line handles it
  // as if it had had the keyboard (its key, then the byte the key types). False without a
  // command line.
  bool keyToCommandLine(const platform::KeyStroke& stroke, std::optional<unsigned char> typed);
  // Brings the splash, while it shows, in front of the main window again (not of a box).
  void raiseSplash();
  // The splash's time is up, or the server ended its setup: the stored placement applies.
  void applyInitialPlacement();
  // The shut-down's last step: waits for the server (the window hidden meanwhile), then ends the
  // main window.
  void closeMainWindow(bool connectionHeld, const ShutdownWaitSteps& steps);

  MainLayout& layout() { return layout_; }
  AppSettingUser* appSettings() const { return appSettings_.get(); }
  Splash* splash() const { return splash_.get(); }
  const std::optional<Switches>& switches() const { return switches_; }
  SkinElement* floatAreaElement() const { return floatArea_; }
  // The story window "smain", once made.
  ScrollTextWindow* storyWindow() const { return story_; }
  MainWindowSide& window() { return window_; }

 private:
  bool loadSkin();
  void buildMainWindow();
  void buildBottomBar();
  void askForPortal();
  void connect(std::string_view version);
  void splashTimeUp();

  MainWindowSide& window_;
  bool windowAlive_ = true;
  bool tornDown_ = false;
  std::shared_ptr<ProgramLinkHooks> link_;
  // Each seam is installed once, by the part that serves it: the program's first.
  LinkHooksInstallation linkHooks_;
  ClientHooksInstallation clientHooks_;
  // What the server's mode tags show and hide, and their handlers.
  std::unique_ptr<ProgramSurroundings> surroundings_;
  ModeTags modeTags_;
  AutomationInstallation automation_;
  StreamWindowsInstallation streams_;
  WindowLogInstallation windowLog_;
  AnnotateEffectInstallation annotateEffect_;
  HandDisplaysInstallation handDisplays_;
  // The command line's links to the windows, the command list and the server menus.
  CommandInputInstallation commandInput_;
  std::unique_ptr<AppSettingUser> appSettings_;
  std::unique_ptr<PanelGroup> left_;
  std::unique_ptr<PanelGroup> right_;
  SkinElement* floatArea_ = nullptr;
  ScrollTextWindow* story_ = nullptr;
  MainLayout layout_;
  std::unique_ptr<Splash> splash_;
  bool splashRaised_ = false;
  std::optional<Switches> switches_;
  std::function<void()> afterTearDown_;
};

}  // namespace kestrane
