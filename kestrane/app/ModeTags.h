#pragma once
// The server's "mode" and "monopolize" tags: game mode on or off (and with it the markup phase),
// and the main window taking over the screen. What they show and hide around the story window is
// the program's to decide, so their handlers live here and act on the program's Surroundings.
#include <memory>

namespace kestrane {

// Everything around the story window that the tags show or hide.
class Surroundings {
 public:
  virtual ~Surroundings() = default;
  // Hides (true) or shows (false) the left and the right panel groups.
  virtual void setPanelGroupsHidden(bool hidden) = 0;
  virtual void setHandDisplaysVisible(bool visible) = 0;
  virtual void setQuickBarVisible(bool visible) = 0;
  // The status bar's windows, when there is a status bar.
  virtual void setStatusBarVisible(bool visible) = 0;
  // The story window over everything (the other frames hidden), or the normal layout.
  virtual void setStoryMaximized(bool on) = 0;
};

// Registers the two tag handlers for its lifetime.
class ModeTags {
 public:
  explicit ModeTags(Surroundings& surroundings);
  ~ModeTags();
  ModeTags(const ModeTags&) = delete;
  ModeTags& operator=(const ModeTags&) = delete;

 private:
  class ModeHandler;
  class MonopolizeHandler;
  std::unique_ptr<ModeHandler> mode_;
  std::unique_ptr<MonopolizeHandler> monopolize_;
};

}  // namespace kestrane
