#pragma once
// The built-in commands that deal with files and with the program itself: "scriptCapture" (the
// text of a game-side script into a local file), "upload" (a local text file to the game, line by
// line, as if typed), "restart" and "ChooseSkin" (switch the skin, then restart).
#include <string>

#include "kestrane/automation/macros/MacroCommand.h"

namespace kestrane {

// Asks the game for a script ("p") and diverts the main window's text into the chosen file
// until the line "Edt:".
class CaptureMacro : public MacroCommand {
 public:
  CaptureMacro() : MacroCommand("scriptCapture") {}
  void execute(std::string argument) override;
};

class UploadMacro : public MacroCommand {
 public:
  // The longest piece of a line sent as one command; a longer line goes as several.
  static constexpr std::size_t kPieceLength = 4095;

  UploadMacro() : MacroCommand("upload") {}
  void execute(std::string argument) override;
  // Sends the file's lines as typed commands; false when it cannot be read.
  static bool sendFile(const std::string& path);
};

class RestartMacro : public MacroCommand {
 public:
  RestartMacro() : MacroCommand("restart") {}
  void execute(std::string argument) override;
};

// Without an argument the skin dialog chooses; with one, that skin file is taken at once.
class ChooseSkinMacro : public MacroCommand {
 public:
  ChooseSkinMacro() : MacroCommand("ChooseSkin") {}
  void execute(std::string argument) override;
};

}  // namespace kestrane
