#pragma once
// While one lives, a broken assertion of the toolkit becomes one debug line and the program goes
// on. The toolkit's own handler shows a box with Stop and Continue, which a signal to end cannot
// end and whose Stop ends the program; nothing from outside may bring that up. The handler it
// replaced comes back when it goes.
#include <wx/debug.h>

namespace kestrane {

class ToolkitAssertionLog {
 public:
  ToolkitAssertionLog();
  ~ToolkitAssertionLog();
  ToolkitAssertionLog(const ToolkitAssertionLog&) = delete;
  ToolkitAssertionLog& operator=(const ToolkitAssertionLog&) = delete;

 private:
  wxAssertHandler_t replaced_;
};

}  // namespace kestrane
