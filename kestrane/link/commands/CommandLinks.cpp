/*
 * Forwards the default links to the running client: the prompt flag to the server interface, text
 * and echo to the stream functions, menus to the skin form.
 */
#include "kestrane/link/commands/CommandLinks.h"

#include <chrono>
#include <thread>

#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/link/text/LinkData.h"

namespace kestrane {

bool CommandLinks::promptShown() { return ServerInterface::instance().promptShown(); }

void CommandLinks::setPromptShown(bool shown) { ServerInterface::instance().setPromptShown(shown); }

void CommandLinks::appendTextToWindow(std::string_view text, std::string_view windowKey, bool newline) {
  // The namespace prefix matters: unqualified, the name would find this member and recurse without
  // end.
  kestrane::appendTextToWindow(text, windowKey, newline);
}

void CommandLinks::renderCommandEcho(const TeskDomNode& node) { kestrane::renderCommandEcho(node); }

void CommandLinks::clearHoverLine() { kestrane::clearHoverLine(); }

void CommandLinks::showPopupMenu(const skin::Menu& menu, skin::Point screen, MenuCallbackInterface* target) {
  // Without a main skin form no menu opens, and target hears nothing, not even the 0 of a
  // dismissal.
  if (SkinForm* form = skinForm()) form->trackPopupMenu(menu, screen.x, screen.y, target);
}

void CommandLinks::pause(std::int64_t millis) { std::this_thread::sleep_for(std::chrono::milliseconds(millis)); }

}  // namespace kestrane
