#pragma once
// Base of every piece of content the client shows in a window of its own: the stream windows,
// the server's dialogs, the windows panel. A content window has no top-level window of its own:
// it lives in a frame (a floating frame over the float area or on the desktop, or a panel frame
// in a side group), which it owns. It carries its identity (settings section, name, titles),
// what the user may do with it (WindowFlags.h), its content size, and its element in the
// settings tree, where its visibility, placement and geometry survive between runs.
//
// Subclasses implement create() and resize(); create() may be called again whenever the window
// moves into a new frame, and must then move the content's own windows under the new parent.
// A subclass that overrides settingsChanged calls this class's version too.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/link/windows/FrameWindows.h"
#include "kestrane/link/windows/WindowFlags.h"

namespace kestrane {

class BaseFrame;
class SkinElement;
class TeskDomNode;

namespace skin {
struct Menu;
}

// Context-menu entries of the content window itself.
inline constexpr int kMenuSendToBack = 876;
inline constexpr int kMenuDetach = 444;

class ContentWindow : public SettingUser, public MenuCallbackInterface {
 public:
  // How placeInFrame chooses the kind of frame.
  enum class FrameKind { Float, Panel, NoChange };

  ContentWindow(std::uint32_t flags, std::string section, std::string name, std::string title, std::string subtitle,
                int width, int height, std::string frameStyle);
  // Deletes the frame; when this was the active window, the last active text window becomes
  // active (unless this is the story window "smain").
  ~ContentWindow() override;

  // --- what subclasses provide
  // Placement follows the settings when they were reloaded (flag 8).
  void settingsChanged(std::uint32_t flags) override;
  // Lays the content out for a new content size.
  virtual void resize(int width, int height) = 0;
  // Adjusts a new floating frame's skin form for this window.
  virtual void customizeFrame(SkinElement* /*form*/) {}
  // Makes (or moves) the content's own windows inside the frame window at the given offset.
  virtual void create(WindowId parent, int x, int y) = 0;
  // Adds the window's own context-menu entries; frameAddedItems says whether the frame's are there.
  virtual void addMenuItems(skin::Menu& /*menu*/, bool /*frameAddedItems*/) {}
  virtual bool canHide() const { return false; }
  virtual bool canLog() const { return false; }
  virtual void setLogging(bool /*on*/) {}
  virtual bool isLogging() const { return false; }
  // The window was shown or hidden.
  virtual void onShow(bool /*shown*/) {}
  // Makes this the active window; its frame shows "Activate" (the previous one "Deactivate").
  virtual void onActivate();
  // The same, as the player's doing (a press on the window or its frame): only then does Escape
  // on the command line reach it.
  void activateByPlayer();
  // Called when this window became the active one.
  virtual void onActivated() {}
  // Escape was pressed while this window was active.
  virtual void onEscape() {}
  // Asks the frame to bring the window into view with at least percent showing.
  virtual void expose(int percent);
  // The window's own context-menu entries.
  void onMenuCommand(int /*itemId*/) override {}

  // --- identity and size
  std::string getName() const { return name_; }
  std::string getTitle() const { return title_; }
  std::string getFullTitle() const { return title_ + subtitle_; }
  std::string getFrameStyle() const { return frameStyle_; }
  std::string getSection() const { return section_; }
  const std::string& name() const { return name_; }
  const std::string& section() const { return section_; }
  void setTitle(std::string title);
  void setSubtitle(std::string subtitle);
  int width() const { return width_; }
  int height() const { return height_; }
  // Stores the content size and lays the content out for it.
  void resizeTo(int width, int height);

  std::uint32_t flags() const { return flags_; }
  bool has(WindowFlag flag) const { return (flags_ & flag) != 0; }
  bool isDetached() const { return detached_; }

  // --- settings
  // The window's settings element: its entry "w" in its section (made when missing; "ts" is
  // stamped with the day of this run), or a private element for a window that is not saved.
  TeskDomNode* getSettingsNode();
  bool isVisibleSetting();
  // Shows or hides the window and, for a resident window, remembers it. A window that cannot be
  // hidden refuses with a message box.
  void setVisible(bool show);
  // Floats the window on the desktop, or brings it back, by re-placing it from its settings.
  void setDetached(bool detached);
  // Writes the frame's place as the window's "location".
  void saveLocation();
  void removeDetachSetting();
  // Allows or forbids auto-hide; a change re-places the window.
  void setAutoHide(bool allowed);

  // --- frames
  BaseFrame* frame() const { return frame_.get(); }
  // The first frame of a window the server made, from its definition and the settings.
  BaseFrame* loadPlacement(const TeskDomNode* definition);
  // A new frame from the settings; null when none was made (the window keeps its frame).
  BaseFrame* placeInFrame(FrameKind kind);
  // Gives the window a new frame: the frame it had is told contentRemoved, loses the window and
  // goes back to the caller.
  std::unique_ptr<BaseFrame> installFrame(std::unique_ptr<BaseFrame> frame);
  // Takes the window's frame from it (a frame that ends itself); null when it is not the window's.
  std::unique_ptr<BaseFrame> releaseFrame(BaseFrame* frame);

  void showContextMenu(int screenX, int screenY);
  // The colour of the frame's "PanelBackground".
  void setBackground(ColorRef color);

  // --- the client-wide state of content windows
  // The active window while it is shown, else null.
  static ContentWindow* activeWindow();
  // The window that Escape on the command line is for: the active one when the player made it
  // active, else null (a window that only came up active must not vanish on a key meant for the
  // command line).
  static ContentWindow* escapeTarget();
  // The live window of that section and name, or null.
  static ContentWindow* find(std::string_view section, std::string_view name);
  // The story window "smain", or null.
  static ContentWindow* storyWindow() { return find("stream", "smain"); }
  // Whether the server's "endSetup" arrived.
  static bool setupDone();
  static void markSetupDone();

 protected:
  void setFlags(std::uint32_t flags) { flags_ = flags; }

 private:
  friend class ContextMenuTarget;
  friend class WindowSettingsEdit;
  BaseFrame* floatAt(int x, int y, int width, int height);
  BaseFrame* panelIn(bool left);
  void hideWhenStoredHidden();

  std::unique_ptr<BaseFrame> frame_;
  std::string section_;
  std::string name_;
  std::string title_;
  std::string subtitle_;
  std::string frameStyle_;
  int height_;
  int width_;
  std::uint32_t flags_;
  bool detached_ = false;
  std::unique_ptr<TeskDomNode> privateNode_;
};

// One edit of a window's settings element, recorded as one change when the element lies in the
// settings tree (a private element records nothing).
class WindowSettingsEdit {
 public:
  explicit WindowSettingsEdit(ContentWindow& window);
  TeskDomNode& node() const { return *node_; }
  void set(std::string_view name, std::string_view value);
  void remove(std::string_view name);

 private:
  TeskDomNode* node_;
  SettingsChange change_;
};

}  // namespace kestrane
