#pragma once
// The built-in commands of the windows: cycling through the floating frames (the default keys Tab
// and Shift-Tab) and toggling the panel groups. The command registry of the command input, which
// lives above this layer, runs them by these names.
#include <functional>
#include <string>
#include <vector>

namespace kestrane {

// Brings the lowest shown floating frame to the top ("cycleWindows").
void cycleWindows();
// Sends the highest shown floating frame to the bottom ("cycleWindowsReverse").
void cycleWindowsReverse();

struct WindowCommand {
  std::string name;  // as registered; lookups ignore case
  std::function<void(const std::string& argument)> execute;
};

// "cycleWindows", "cycleWindowsReverse", and "toggle" + name + "panel" of each panel group that
// exists now.
std::vector<WindowCommand> windowCommands();

}  // namespace kestrane
