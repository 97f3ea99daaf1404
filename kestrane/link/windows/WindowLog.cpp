/*
 * Forwards the window log hooks to the Logging singleton, from the construction of a
 * WindowLogInstallation until its end.
 */
#include "kestrane/link/windows/WindowLog.h"

#include <memory>

#include "kestrane/link/windows/Logging.h"

namespace kestrane {
namespace {

class LoggingHooks : public WindowLogHooks {
 public:
  bool windowLogsWritten() override { return true; }
  bool startLog() override { return Logging::instance().startLog(true); }
  bool logOpen() override {
    // Asks through existing() so that a mere query, or a close, does not create the Logging
    // object; starting and writing do create it.
    const Logging* logging = Logging::existing();
    return logging != nullptr && logging->isOpen();
  }
  void writeLog(const std::string& text) override { Logging::instance().write(text); }
  void closeLog() override {
    if (Logging* logging = Logging::existing()) logging->stopLog();
  }
};

}  // namespace

WindowLogInstallation::WindowLogInstallation() : hooks_(std::make_shared<LoggingHooks>()) {}

WindowLogInstallation::~WindowLogInstallation() = default;

}  // namespace kestrane
