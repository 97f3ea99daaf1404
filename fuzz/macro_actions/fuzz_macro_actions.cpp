// Arbitrary macro actions (the settings files and the server's copy of them hold them) and
// clipboard texts, played into the command line: the line as the player left it, then an action,
// then a paste. Nothing may crash or hang, and the caret and the selection stay inside the line.
// Input: line NUL action NUL clipboard (missing parts are empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/platform/Clock.h"
#include "kestrane/platform/Services.h"

namespace {

using namespace kestrane;

class SilentBoxes : public platform::MessageBoxService {
 protected:
  platform::BoxAnswer present(const platform::BoxRequest&) override { return platform::BoxAnswer::Yes; }
};

class NoDebug : public platform::DebugOutput {
 public:
  void write(std::string_view) override {}
};

std::string_view nextPart(std::string_view& rest) {
  const std::size_t end = rest.find('\0');
  std::string_view part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return part;
}

bool insideLine(TeskEdit& edit) {
  const int size = static_cast<int>(edit.text().size());
  return edit.caret() >= 0 && edit.caret() <= size && edit.anchor() >= 0 && edit.anchor() <= size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    auto& s = platform::Services::instance();
    // Timers never fire: a paused remainder waits for ever, which is enough here.
    s.install(std::shared_ptr<platform::TimerService>(std::make_shared<platform::NoTimers>()));
    s.install(std::shared_ptr<platform::MessageBoxService>(std::make_shared<SilentBoxes>()));
    s.install(std::shared_ptr<platform::DebugOutput>(std::make_shared<NoDebug>()));
    Settings::instance();
    return true;
  }();
  (void)ready;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string line(nextPart(rest));
  const std::string action(nextPart(rest));
  const std::string clipboard(nextPart(rest));

  MainInput& input = MainInput::instance();
  input.setLineText(line, static_cast<int>(line.size() / 2));
  input.edit().moveCaret(0, false);
  if (!insideLine(input.edit())) std::abort();
  input.runMacroAction(action);
  if (!insideLine(input.edit())) std::abort();
  platform::Services::instance().clipboard().setText(clipboard);
  if (MacroCommand* paste = MacroCommand::find("paste")) paste->execute({});
  if (!insideLine(input.edit())) std::abort();
  input.edit().undo();
  if (!insideLine(input.edit())) std::abort();
  return 0;
}
