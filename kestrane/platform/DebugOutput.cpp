/*
 * Hands fwrite the converted text's own length, and adds no line end or prefix.
 */
#include "kestrane/platform/DebugOutput.h"

#include <cstdio>

#include "kestrane/platform/TextCodec.h"

namespace kestrane::platform {

void StderrDebugOutput::write(std::string_view text) {
  std::string utf8 = toUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

}  // namespace kestrane::platform
