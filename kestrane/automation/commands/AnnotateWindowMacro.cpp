// "{annotateWindow}": the annotate effect on the window under the pointer, for ten seconds; the
// argument is not used.
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/link/windows/AnnotateEffect.h"
#include "kestrane/link/windows/AnnotationWindows.h"

namespace kestrane {
namespace {

class AnnotateWindowMacro : public MacroCommand {
 public:
  AnnotateWindowMacro() : MacroCommand("annotateWindow") {}
  void execute(std::string /*argument*/) override {
    const WindowId window = annotationWindows().windowUnderPointer();
    if (window != 0) AnnotateEffect::instance().start(window, std::nullopt, AnnotateEffect::kPointerSeconds);
  }
};

AnnotateWindowMacro annotateWindowMacro;

}  // namespace
}  // namespace kestrane
