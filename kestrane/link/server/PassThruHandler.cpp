// The inline tags the text reads from a paragraph's markup: links, commands, bold and presets.
#include "kestrane/link/server/PassThruHandler.h"

namespace kestrane {
namespace {

PassThruHandler linkTag("a");
PassThruHandler commandTag("d");
PassThruHandler boldTag("b");
PassThruHandler presetTag("preset");

}  // namespace
}  // namespace kestrane
