#pragma once
// The window log: every stream window whose "log" switch is on copies the text it shows into one
// file. The file's name is the character's setting "logFile" (the character's name when unset),
// and an existing file is never written over: a numbered name beside it is used instead. Made on
// first use; the file closes when the last logged window stops logging.
#include <cstdint>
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

  // "logFile" changed: a file open under another name closes.
  void settingsChanged(std::uint32_t flags) override;
  // Opens the log; with ask, the user chooses its file first. True when it is open afterwards.
  bool startLog(bool ask);
  void stopLog();
  // Appends the bytes as they are, opening the file first when it may.
  void write(std::string_view text);

  bool isOpen() const { return file_ >= 0; }
  // Opening failed: the log opens again only when the user starts it.
  bool failed() const { return failed_; }
  // The name the log starts from (before any number); empty for the default name.
  const std::string& fileName() const { return fileName_; }
  // The file written now, numbered where it had to be; empty while closed.
  const std::string& openPath() const { return openPath_; }

  // Where the log goes when no name is set: the character's name as one file name, in the logs
  // folder of the client's data folder (made when needed).
  static std::string defaultFileName();

 private:
  friend class Singleton<Logging>;
  Logging();
  bool open(bool ask);
  bool chooseFile();
  void close();

  bool failed_ = false;
  std::string fileName_;
  int file_ = -1;
  std::string openPath_;
  // A failed write is reported once; the next one that succeeds ends the run of failures.
  bool writeFailing_ = false;
  // A report of a failure may itself reach a logged window: that text is not logged.
  bool busy_ = false;
};

}  // namespace kestrane
