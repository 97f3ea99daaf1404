#pragma once
// The message boxes of a run without a display (tools, tests that install nothing): each box is
// written to stderr and answered without asking: OK, or No to a question, the answer that
// changes nothing.
#include "kestrane/platform/MessageBoxService.h"

namespace kestrane::platform {

class ConsoleMessageBoxes : public MessageBoxService {
 protected:
  BoxAnswer present(const BoxRequest& request) override;
};

}  // namespace kestrane::platform
