/*
 * Turns page and line deltas into a position in the active text window, and offers six fixed moves
 * as named commands that ignore their argument. With no window to act on, nothing happens.
 */
#include "kestrane/link/streams/ScrollCommands.h"

#include <algorithm>

#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"

namespace kestrane {

void scrollActiveTextWindow(int pageDelta, int lineDelta) {
  ScrollTextWindow* window = activeTextWindow();
  if (window == nullptr) return;
  TextView& view = window->view();
  const int step = window->lineStep();
  const int page = view.viewHeight();
  const int maximum = view.documentHeight() - 1;
  // In a document 1000 high with a page of 300 and a step of 16, a page down from 400 gives 700;
  // 700 + 300 passes 999 - 8, so the position becomes 999.
  int position;
  if (pageDelta < -900)
    position = 0;
  else if (pageDelta > 900)
    position = std::max(view.documentHeight(), 1);
  else
    position = pageDelta * page + view.viewPosition() + lineDelta * step;
  // Within half a line of the end, the view goes to the end.
  if (position + page > maximum - step / 2) position = maximum;
  window->scrollTo(position);
}

std::vector<WindowCommand> scrollCommands() {
  struct Delta {
    const char* name;
    int page;
    int line;
  };
  static constexpr Delta kDeltas[] = {{"pageUp", -1, 0},  {"pageDown", 1, 0},     {"lineUp", 0, -1},
                                      {"lineDown", 0, 1}, {"bufferTop", -999, 0}, {"bufferBottom", 999, 0}};
  std::vector<WindowCommand> commands;
  for (const Delta& d : kDeltas) {
    const int page = d.page;
    const int line = d.line;
    commands.push_back({d.name, [page, line](const std::string&) { scrollActiveTextWindow(page, line); }});
  }
  return commands;
}

}  // namespace kestrane
