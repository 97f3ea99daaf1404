/*
 * Writes title and text to stderr as UTF-8, then returns at once what closeAnswer gives for the
 * box's buttons.
 */
#include "kestrane/platform/ConsoleMessageBoxes.h"

#include <cstdio>

#include "kestrane/platform/TextCodec.h"

namespace kestrane::platform {

BoxAnswer ConsoleMessageBoxes::present(const BoxRequest& request) {
  std::string line = "[box] " + toUtf8(request.title) + ": " + toUtf8(request.text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  return closeAnswer(request.buttons);
}

}  // namespace kestrane::platform
