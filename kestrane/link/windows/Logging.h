#pragma once
// The window log: every stream window whose "log" switch is on copies the text it shows into one
// file while the log runs. Only the player starts it (a window's log box, which asks for the file
// in a save dialog); text shown while it is closed is not written. The file's name is the
// character's setting "logFile", a name inside the logs folder (the character's name when unset);
// a file elsewhere comes only from the player's own choice in the dialog. The dialog suggests the
// first name beside the existing files that none has (Name(1).txt and on); a file the player picks
// that is there already is added to or replaced, as the player answers when asked, and never
// silently swapped for another name. The file closes when the last logged window stops logging.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class Logging : public Singleton<Logging>, public SettingUser {
 public:
  // Names tried in all: the name itself and the numbers 1 to 998 beside it.
  static constexpr int kNamesTried = 999;

  static Logging& instance() { return obtain(); }
  ~Logging() override;

  // "logFile" changed: a file open under another name closes. A value that is not a name inside
  // the logs folder is refused (a debug line) and changes nothing.
  void settingsChanged(std::uint32_t flags) override;
  // Opens the log; with ask, the user chooses its file first. True when it is open afterwards.
  bool startLog(bool ask);
  void stopLog();
  // Appends the bytes as they are to the open log; while it is closed the text is not written.
  void write(std::string_view text);

  bool isOpen() const { return file_ >= 0; }
  // Opening failed: the log opens again only when the user starts it with the dialog.
  bool failed() const { return failed_; }
  // The path the log starts from (before any number); empty for the default name.
  const std::string& fileName() const { return fileName_; }
  // The file written now, numbered where it had to be; empty while closed.
  const std::string& openPath() const { return openPath_; }

  // The client's folder of logs, in its data folder, ending in "/".
  static std::string logsFolder();
  // Where the log goes when no name is set: the character's name as one file name, in the logs
  // folder (made when needed).
  static std::string defaultFileName();

 private:
  friend class Singleton<Logging>;
  Logging();
  // What opening does with a file there already under the name: writes beside it under the next
  // free numbered name, or (the player's answer) adds to it or replaces it.
  enum class Existing { Beside, Add, Replace };

  bool open(bool ask);
  // The file the player chooses, and what to do with it when it is there; none when cancelled.
  std::optional<Existing> chooseFile();
  bool openBeside();
  bool openChosen(Existing existing);
  void opened(int file, std::string path);
  void close();

  // The path a value of the setting names; none when it is refused.
  static std::optional<std::string> pathOfSetting(const std::string& value);
  // Stores the path as the setting when it lies in the logs folder and the settings have arrived.
  void storeSetting(const std::string& path);

  bool failed_ = false;
  // The setting's value last seen or stored, so that a change of it is told from its echo.
  std::string setting_;
  std::string fileName_;
  int file_ = -1;
  std::string openPath_;
  // A failed write is reported once; the next one that succeeds ends the run of failures.
  bool writeFailing_ = false;
  // A report of a failure may itself reach a logged window: that text is not logged.
  bool busy_ = false;
};

}  // namespace kestrane
