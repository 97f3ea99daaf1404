#pragma once
// The built-in commands that flip the media switches: "ToggleMusic", "ToggleSounds" and
// "ToggleImages".
#include <string>

#include "kestrane/automation/macros/MacroCommand.h"

namespace kestrane {

class ToggleMusicMacro : public MacroCommand {
 public:
  ToggleMusicMacro() : MacroCommand("ToggleMusic") {}
  void execute(std::string argument) override;
};

class ToggleSoundEffectsMacro : public MacroCommand {
 public:
  ToggleSoundEffectsMacro() : MacroCommand("ToggleSounds") {}
  void execute(std::string argument) override;
};

class ToggleImagesMacro : public MacroCommand {
 public:
  ToggleImagesMacro() : MacroCommand("ToggleImages") {}
  void execute(std::string argument) override;
};

}  // namespace kestrane
