#pragma once
// The glue around the stream windows: the registry that finds a window by its key, the active
// text window, the stack of output windows that the server's stream tags push and pop, plain
// text delivered by window name (with the queue that holds text arriving while a window renders
// or paints), and the script capture file that takes the main window's text meanwhile. It is also
// where the rest of the stream windows' client-wide state lives: what rendering carries from one
// paragraph to the next, the scroll-back limit, and the components by id.
//
// The registry owns the windows the server and the program make (adopt); a dialog's text box is
// registered by its own constructor but owned by its dialog. One instance, made on first use; its
// end deletes every window it owns.
#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class Component;
class ScrollTextWindow;
class TeskDomNode;

class StreamRegistry : public Singleton<StreamRegistry> {
 public:
  // The most windows the server may have open at once, far beyond what any game uses: each is a
  // window on the desktop, and a server sending thousands would stall the program.
  static constexpr std::size_t kMaxServerWindows = 200;

  // Inline: every line rendered asks for it a few times.
  static StreamRegistry& instance() { return obtain(); }
  ~StreamRegistry();

  // --- the registry
  ScrollTextWindow* find(std::string_view key) const;
  const std::map<std::string, ScrollTextWindow*, std::less<>>& windows() const { return windows_; }
  // A window enters under its key (replacing the entry of an older window with that key) and
  // leaves only while the entry is still its own.
  void add(ScrollTextWindow& window);
  void remove(ScrollTextWindow& window);

  // --- ownership
  // The registry keeps the window until it is destroyed.
  ScrollTextWindow* adopt(std::unique_ptr<ScrollTextWindow> window);
  bool owns(const ScrollTextWindow* window) const;
  // Deletes an owned window now.
  void destroy(ScrollTextWindow* window);
  // A window that hid itself goes once the call that hid it has returned: it leaves the registry
  // now and is deleted at the next turn.
  void retire(ScrollTextWindow* window);
  void destroyRetired();
  // Deletes every window (the main window goes); windows of dialogs only leave the registry.
  void deleteAll();

  // --- activity and output
  ScrollTextWindow* lastActive() const { return lastActive_; }
  void setLastActive(ScrollTextWindow* window) { lastActive_ = window; }
  // The window that receives the pending paragraph: the top of pushes, else "smain".
  ScrollTextWindow* currentOutput() const;
  void setCurrentOutput(ScrollTextWindow* window) { currentOutput_ = window; }
  std::vector<ScrollTextWindow*>& outputStack() { return outputStack_; }
  // Whether a window can still be made (the server has fewer than kMaxServerWindows).
  bool roomForWindow() const { return windows_.size() < kMaxServerWindows; }
  // Pushes of windows refused for want of room, not yet popped: their text goes nowhere (not
  // into the story, which a flood of them would bury).
  int refusedPushes = 0;

  // --- busy flags and the deferred text
  struct DeferredText {
    std::string text;
    std::string window;
    bool newline;
  };
  bool rendering = false;
  bool painting = false;
  std::deque<DeferredText>& deferred() { return deferred_; }
  // Nested deliveries of one paragraph through ifClosed windows.
  int forwardDepth = 0;
  std::string forwardStyle;
  bool forwardNamesFilter = false;
  // The windows that forwarded the paragraph being delivered now, in order: a paragraph is
  // stored once in each window it reaches, so it never goes back to one of them.
  std::vector<const ScrollTextWindow*> forwardedBy;

  // --- script capture
  // Opens the capture file: text for "smain" goes there instead until "Edt:" or an abort.
  bool startScriptCapture(const std::string& path);
  bool capturing() const { return capture_ != nullptr; }
  const std::string& capturePath() const { return capturePath_; }

  // --- what the windows share
  RenderState render;
  // The option "scrollBackSize": lines a window keeps unless it has a limit of its own.
  int scrollBackLines = 1000;
  // The components by id; see Component.
  std::unordered_map<std::string, std::unique_ptr<Component>> components;

 private:
  friend class Singleton<StreamRegistry>;
  friend class ScrollTextWindow;
  friend void appendTextToWindow(std::string_view text, std::string_view windowName, bool newline);
  friend void abortScriptCapture();
  StreamRegistry();
  void tearDown();
  void forget(ScrollTextWindow& window);
  void closeCapture();

  std::map<std::string, ScrollTextWindow*, std::less<>> windows_;
  // The windows found last, by their keys: lines go to the story and a stream or two in turn. A
  // cache of windows_, forgotten whenever a window comes or goes.
  struct FoundWindow {
    std::string key;
    ScrollTextWindow* window = nullptr;
  };
  void forgetFound() const;
  mutable std::array<FoundWindow, 2> found_;
  mutable std::size_t nextFound_ = 0;
  std::map<const ScrollTextWindow*, std::unique_ptr<ScrollTextWindow>> owned_;
  std::vector<std::unique_ptr<ScrollTextWindow>> retired_;
  std::uint64_t retireTimer_ = 0;
  ScrollTextWindow* lastActive_ = nullptr;
  ScrollTextWindow* currentOutput_ = nullptr;
  std::vector<ScrollTextWindow*> outputStack_;
  std::deque<DeferredText> deferred_;
  std::FILE* capture_ = nullptr;
  std::string capturePath_;
};

// The window registered under the key, or null.
ScrollTextWindow* findStreamWindow(std::string_view key);
// The last activated stream window while its settings say it is shown, else "smain".
ScrollTextWindow* activeTextWindow();
// Shows a line, or a piece of one (newline false), in the named window.
void appendTextToWindow(std::string_view text, std::string_view windowName, bool newline);
// Shows what waited while a window was busy; called after every pump.
void flushDeferredText();
// Closes an open capture file and says so.
void abortScriptCapture();
// Deletes every stream window (the main window goes).
void deleteAllStreamWindows();
// Every window that follows its output shows its end.
void scrollAllStreamWindowsToEnd();
// Hands a finished node to the window of that key (which takes it), or drops it with a debug line
// unless quiet.
void appendNodeToWindow(std::unique_ptr<TeskDomNode> node, bool complete, std::string_view key, bool quiet);
// The same for a paragraph of markup, rendered from the markup where the window can.
void appendMarkupToWindow(std::string_view markup, bool complete, std::string_view key, bool quiet);

}  // namespace kestrane
