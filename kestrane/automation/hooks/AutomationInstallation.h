#pragma once
// Hands automation to the layers below it for as long as it lives: the link's hooks (highlights
// for each rendered line, incoming text and prompts for the scripts, the recorder, scripts run
// by name, rest mode left on activity, the command line's mode held while the game mode is off)
// and the settings store's highlight entries, which fill the one highlight table each time the
// settings are applied. The program makes one before the settings store is first made; tests
// make their own. The command line's links to the windows are CommandInputInstallation's.
#include <memory>
#include <string_view>

#include "kestrane/automation/highlights/HighlightTable.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/link/server/AutomationHooks.h"

namespace kestrane {

class AutomationLinkHooks : public AutomationHooks {
 public:
  bool applyHighlights(std::string_view line, HighlightResult& result) override;
  bool highlighting() const override { return highlights_.size() != 0; }
  void onIncomingText(std::string_view line) override;
  bool readsIncomingText() const override;
  void onPrompt() override;
  void recordCommand(const std::string& line) override;
  void runNamedScript(const std::string& nameAndArguments) override;
  void leaveRestMode() override;
  // The server left game mode: the command line is held in command mode until the pop.
  void pushInputState() override;
  void popInputState() override;

  HighlightTable& highlights() { return highlights_; }

 private:
  HighlightTable highlights_;
};

// The settings' highlight entries ("strings", "names", "ignores") fill the highlight table anew at
// each change, before the windows that draw with it hear of the change.
class HighlightSettings : public SettingUser {
 public:
  explicit HighlightSettings(HighlightTable& table);
  void settingsChanged(std::uint32_t flags) override;

 private:
  HighlightTable& table_;
};

class AutomationInstallation {
 public:
  AutomationInstallation();
  ~AutomationInstallation();
  AutomationInstallation(const AutomationInstallation&) = delete;
  AutomationInstallation& operator=(const AutomationInstallation&) = delete;

  HighlightTable& highlights() { return hooks_->highlights(); }

 private:
  std::shared_ptr<AutomationLinkHooks> hooks_;
  AutomationHooksInstallation installation_;
  HighlightSettings settings_;
};

}  // namespace kestrane
