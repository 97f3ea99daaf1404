// Server lines after the switch to markup, through the game link's tag dispatch into stream
// windows: stream tags (windows
// made, pushed, popped, cleared, deleted, exposed), components defined and replaced, inline tags,
// highlights that drop lines, and between the lines the user's side (painting, hit testing,
// selecting, copying, scrolling). One line per input line; each input runs in a fresh set of
// windows that is deleted at its end. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollBack.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/link/text/TextCanvas.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/platform/Clock.h"
#include "kestrane/platform/Services.h"

namespace {

// Lines naming "IGN" are ignores, "NAM" names, "HI" is highlighted.
class RuleHighlights : public kestrane::AutomationHooks {
 public:
  bool highlighting() const override { return true; }
  bool applyHighlights(std::string_view line, kestrane::HighlightResult& result) override {
    result.flags = 0;
    result.markedUp = line;
    if (line.find("IGN") != std::string::npos) result.flags |= 16;
    if (line.find("NAM") != std::string::npos) result.flags |= 8;
    if (const std::size_t at = line.find("HI"); at != std::string::npos)
      result.markedUp =
          std::string(line.substr(0, at)) + "<span color='FF0000'>HI</span>" + std::string(line.substr(at + 2));
    result.plainText = line;
    return true;
  }
};

class NullCanvas : public kestrane::TextCanvas {
 public:
  void selectFont(const kestrane::platform::LogicalFont&) override {}
  void fillRect(const kestrane::EdgeRect&, kestrane::ColorRef) override {}
  void drawText(int, int, std::string_view, kestrane::ColorRef) override {}
  void drawHorizontalLine(int, int, int, kestrane::ColorRef) override {}
};

void userTouches(kestrane::ScrollTextWindow* window, std::size_t n) {
  if (window == nullptr) return;
  kestrane::TextView& view = window->view();
  NullCanvas canvas;
  window->onPaint(canvas, {0, 0, view.layoutWidth(), view.viewHeight()});
  const int x = static_cast<int>(n * 37 % 400);
  const int y = static_cast<int>(n * 53 % 200);
  kestrane::TextSelection::instance().press(view, x, view.viewPosition() + y, n % 3 == 0, static_cast<std::int64_t>(n),
                                            500);
  kestrane::TextSelection::instance().extendTo(view, x + 90, view.viewPosition() + y + 40);
  (void)window->getSelectionText();
  (void)view.linkAt(x, y);
  if (n % 5 == 0) window->scrollTo(static_cast<int>(n * 11 % 300));
  if (n % 7 == 0) kestrane::checkPromptState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    kestrane::platform::Services::instance().install(
        std::shared_ptr<kestrane::platform::TimerService>(std::make_shared<kestrane::platform::NoTimers>()));
    kestrane::Settings::instance();
    return true;
  }();
  (void)ready;
  static kestrane::AutomationHooksInstallation highlights(std::make_shared<RuleHighlights>());
  kestrane::ServerInterface& link = kestrane::ServerInterface::instance();
  link.setMarkupMode(true);
  kestrane::setGlobalScrollBackSize(40);
  {
    kestrane::StreamWindowsInstallation streams;
    kestrane::createStoryWindow();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t n = 0;
    for (std::size_t start = 0; start <= input.size() && n < 400; ++n) {
      std::size_t end = input.find('\n', start);
      if (end == std::string_view::npos) end = input.size();
      const std::string_view line = input.substr(start, end - start);
      // A line ending in '\' stays open: the next one continues it.
      const bool complete = line.empty() || line.back() != '\\';
      link.processLine(std::string(complete ? line : line.substr(0, line.size() - 1)), complete);
      if (n % 4 == 0) kestrane::setPromptShown(!kestrane::promptShown());
      userTouches(kestrane::StreamRegistry::instance().currentOutput(), n);
      kestrane::flushDeferredText();
      start = end + 1;
    }
  }
  // The next input starts afresh: the link's reset takes the prompt flag, the registry takes its
  // render state, components and scroll-back limit with it, and the selection goes.
  link.reset();
  kestrane::StreamRegistry::destroyInstance();
  kestrane::TextSelection::destroyInstance();
  return 0;
}
