#include "kestrane/link/server/ClientNotice.h"

#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/server/StreamOutput.h"

namespace kestrane {

void showClientNotice(std::string_view text) {
  StreamOutput& output = streamOutput();
  // The prompt's line stays open for the next command's echo: the notice ends it first.
  if (promptShown()) output.appendTextToWindow("", "smain", true);
  output.appendTextToWindow(text, "smain", true);
}

}  // namespace kestrane
