#include "kestrane/app/wx/ToolkitAssertions.h"

#include <string>

#include "kestrane/platform/Services.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane {
namespace {

// Straight to the debug output, not to the debug window: an assertion may fail on any thread.
void logToolkitAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
  std::string text = "Toolkit assertion failed: " + platform::fromWx(cond) + " in " + platform::fromWx(func) + " (" +
                     platform::fromWx(file) + ":" + std::to_string(line) + ")";
  if (!msg.empty()) text += ": " + platform::fromWx(msg);
  platform::Services::instance().debugOutput().write(text + "\n");
}

}  // namespace

ToolkitAssertionLog::ToolkitAssertionLog() : replaced_(wxSetAssertHandler(logToolkitAssertion)) {}

ToolkitAssertionLog::~ToolkitAssertionLog() { wxSetAssertHandler(replaced_); }

}  // namespace kestrane
