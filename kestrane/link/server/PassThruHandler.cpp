// The inline tags of the text flow: the element itself goes into the paragraph, where rendering
// turns it into bold, styles, presets, links and components.
#include "kestrane/core/servertags/ServerCommandHandler.h"

namespace kestrane {
namespace {

class PassThruHandler : public ServerCommandHandler {
 public:
  explicit PassThruHandler(std::string tag) : ServerCommandHandler(std::move(tag)) {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override { return element; }
  bool passesThrough() const override { return true; }
};

PassThruHandler linkTag("a");
PassThruHandler commandTag("d");
PassThruHandler boldTag("b");
PassThruHandler pushBoldTag("pushBold");
PassThruHandler popBoldTag("popBold");
PassThruHandler styleTag("style");
PassThruHandler presetTag("preset");
PassThruHandler componentDefinitionTag("compDef");

}  // namespace
}  // namespace kestrane
