// The command database's diagnostic log: cache path + ".log", written only while debug output is
// on. Lines from the login, before the room window exists, wait so that switching debug output
// on later still shows how the cache was found.
#include <cstdio>
#include <ctime>
#include <string>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

// Lines waiting for debug output; the oldest go first past this, so that a long login without
// a room window cannot grow the list without end.
constexpr std::size_t kMaxPendingLines = 1000;

// "MM/DD/YY HH:MM:SS" of the local time now.
std::string timeOfDay() {
  const std::time_t now = static_cast<std::time_t>(platform::Services::instance().clock().epochMillis() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%y %H:%M:%S", &local);
  return text;
}

}  // namespace

void CommandDatabase::log(const std::string& message) {
  const std::string line = timeOfDay() + " " + cachePath_ + " " + message;
  if (!clientFlags().debugOutput) {
    if (streamWindowText().hasStreamWindow("sroom"))
      pendingLog_.clear();
    else
      keepPending(line);
    return;
  }
  // Until a load names the character's cache there is no log file beside it: lines wait.
  if (cachePath_.empty()) {
    keepPending(line);
    return;
  }
  // A log grows a line at a time: appending loses at most the line being written, never the
  // lines before it, so it is not rewritten whole as the cache is.
  std::FILE* file = std::fopen((cachePath_ + ".log").c_str(), "ab");
  pendingLog_.push_back(line);
  for (const std::string& pending : pendingLog_) {
    if (file != nullptr) {
      std::fwrite(pending.data(), 1, pending.size(), file);
      std::fputc('\n', file);
    }
    debugMessage(pending, true);
  }
  pendingLog_.clear();
  if (file != nullptr) std::fclose(file);
}

void CommandDatabase::keepPending(const std::string& line) {
  if (pendingLog_.size() >= kMaxPendingLines) pendingLog_.erase(pendingLog_.begin());
  pendingLog_.push_back(line);
}

}  // namespace kestrane
