#include "kestrane/link/windows/WindowCommands.h"

#include <algorithm>

#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/FrameWindows.h"
#include "kestrane/link/windows/PanelGroup.h"

namespace kestrane {
namespace {

bool isFloatFrame(WindowId window) {
  const auto& frames = FloatFrame::frames();
  return std::any_of(frames.begin(), frames.end(), [window](const FloatFrame* f) { return f->windowId() == window; });
}

}  // namespace

void cycleWindows() {
  FrameWindows& windows = frameWindows();
  const std::vector<WindowId> children = windows.floatAreaChildren();
  // From the bottom of the z-order up, the first shown window comes to the top.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (windows.isShown(*it)) {
      windows.raise(*it);
      return;
    }
  }
}

void cycleWindowsReverse() {
  FrameWindows& windows = frameWindows();
  const std::vector<WindowId> children = windows.floatAreaChildren();
  auto it = std::find_if(children.begin(), children.end(), isFloatFrame);
  // From the highest floating frame down, the first shown window goes to the bottom.
  for (; it != children.end(); ++it) {
    if (windows.isShown(*it)) {
      windows.lower(*it);
      return;
    }
  }
}

std::vector<WindowCommand> windowCommands() {
  std::vector<WindowCommand> commands{
      {"cycleWindows", [](const std::string&) { cycleWindows(); }},
      {"cycleWindowsReverse", [](const std::string&) { cycleWindowsReverse(); }},
  };
  for (PanelGroup* (*groupOf)() : {&PanelGroup::left, &PanelGroup::right}) {
    if (PanelGroup* group = groupOf()) {
      // Looked up when run: the group may have gone since.
      commands.push_back({"toggle" + group->name() + "panel", [groupOf](const std::string&) {
                            if (PanelGroup* now = groupOf()) now->toggle();
                          }});
    }
  }
  return commands;
}

}  // namespace kestrane
