/*
 * Finds windows by key and delivers text to them, keeping registration in windows_ apart from
 * ownership in owned_, so a window can be findable without being owned. Plain text passes through
 * appendTextToWindow, which queues it while a window renders or paints, diverts it to an open
 * capture file, or joins it to the window's open paragraph and renders that. flushDeferredText
 * later replays the queue, after deleting the retired windows. A window being removed has to leave
 * the lookup cache, the active window and the output stack as well, since these hold bare
 * pointers.
 */
#include "kestrane/link/streams/StreamRegistry.h"

#include <algorithm>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/streams/Component.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

StreamRegistry::StreamRegistry() = default;
StreamRegistry::~StreamRegistry() = default;

void StreamRegistry::tearDown() {
  deleteAll();
  // What a deleted window's paragraphs did not take with them.
  auto going = std::move(components);
  // The map is moved out first, so a component's destructor that looks here finds an empty map and
  // not one halfway through clearing.
  components.clear();
  going.clear();
  closeCapture();
}

ScrollTextWindow* StreamRegistry::find(std::string_view key) const {
  // Two slots are tried before the map. A slot with a null window is free, whatever key it still
  // holds.
  for (const FoundWindow& f : found_) {
    if (f.window != nullptr && f.key == key) return f.window;
  }
  auto it = windows_.find(key);
  if (it == windows_.end()) return nullptr;
  // The slots are overwritten in turn, 0, 1, 0. Failed searches are not kept.
  FoundWindow& kept = found_[nextFound_];
  nextFound_ = (nextFound_ + 1) % found_.size();
  kept.key.assign(key);
  kept.window = it->second;
  return it->second;
}

void StreamRegistry::forgetFound() const {
  for (FoundWindow& f : found_) f.window = nullptr;
}

void StreamRegistry::add(ScrollTextWindow& window) {
  // Needed here too: a slot may still point to the older window whose key is now being taken over.
  forgetFound();
  windows_[window.key()] = &window;
}

void StreamRegistry::remove(ScrollTextWindow& window) {
  forgetFound();
  auto it = windows_.find(window.key());
  if (it != windows_.end() && it->second == &window) windows_.erase(it);
}

void StreamRegistry::forget(ScrollTextWindow& window) {
  // Has to come first, so that the search for "smain" below cannot bring back the window that is
  // leaving.
  remove(window);
  if (lastActive_ == &window) lastActive_ = find("smain");
  if (lastActive_ == &window) lastActive_ = nullptr;
  // Takes out every occurrence, as a window may have been pushed more than once: from S, A, B, A,
  // forgetting A leaves S, B, and B becomes the current output.
  std::erase(outputStack_, &window);
  currentOutput_ = outputStack_.empty() ? nullptr : outputStack_.back();
  if (currentOutput_ == &window) currentOutput_ = nullptr;
}

ScrollTextWindow* StreamRegistry::currentOutput() const {
  return currentOutput_ != nullptr ? currentOutput_ : find("smain");
}

ScrollTextWindow* StreamRegistry::adopt(std::unique_ptr<ScrollTextWindow> window) {
  ScrollTextWindow* w = window.get();
  // Only ownership starts here; the entry under the key is made by add.
  if (w != nullptr) owned_[w] = std::move(window);
  return w;
}

bool StreamRegistry::owns(const ScrollTextWindow* window) const { return owned_.count(window) != 0; }

void StreamRegistry::destroy(ScrollTextWindow* window) {
  auto it = owned_.find(window);
  if (it == owned_.end()) return;
  // Taken out of owned_ before it is deleted, so the map is in order again if the window's
  // destructor calls back into the registry.
  std::unique_ptr<ScrollTextWindow> doomed = std::move(it->second);
  owned_.erase(it);
  doomed.reset();
}

void StreamRegistry::retire(ScrollTextWindow* window) {
  auto it = owned_.find(window);
  if (it == owned_.end() || window->retiring_) return;
  window->retiring_ = true;
  // No lookup or output reaches the window from now on, though the object lives on in retired_
  // until its caller has returned. owned_ is untouched by this, so the iterator stays valid.
  forget(*window);
  retired_.push_back(std::move(it->second));
  owned_.erase(it);
  // The next pump tick takes them too (flushDeferredText), should the timer be late.
  if (retireTimer_ == 0)
    retireTimer_ = platform::Services::instance().timers().startTimer(0, [this] { destroyRetired(); });
}

void StreamRegistry::destroyRetired() {
  // flushDeferredText may get here before the timer fires. Resetting the id lets the next retire
  // start a new timer.
  if (retireTimer_ != 0) {
    platform::Services::instance().timers().stopTimer(retireTimer_);
    retireTimer_ = 0;
  }
  // Emptied into a local first: a window retired while these are being destroyed joins retired_
  // and waits for the next turn.
  std::vector<std::unique_ptr<ScrollTextWindow>> doomed = std::move(retired_);
  retired_.clear();
  doomed.clear();
}

void StreamRegistry::deleteAll() {
  destroyRetired();
  // Each round has to take an entry out of windows_ or the loop would not end. forget does that
  // itself; for an owned window it falls to its destruction.
  while (!windows_.empty()) {
    ScrollTextWindow* w = windows_.begin()->second;
    if (owns(w))
      destroy(w);
    else
      forget(*w);
  }
  // Owned windows whose key another window took.
  while (!owned_.empty()) destroy(owned_.begin()->second.get());
  refusedPushes = 0;
}

bool StreamRegistry::startScriptCapture(const std::string& path) {
  // An earlier capture is closed first, and "wb" empties an existing file. If opening fails,
  // capture_ stays null, so text keeps going to the window, and capturePath_ keeps its former
  // value.
  closeCapture();
  capture_ = std::fopen(path.c_str(), "wb");
  if (capture_ == nullptr) return false;
  capturePath_ = path;
  return true;
}

void StreamRegistry::closeCapture() {
  if (capture_ != nullptr) std::fclose(capture_);
  capture_ = nullptr;
}

// --- delivery by name

ScrollTextWindow* findStreamWindow(std::string_view key) { return StreamRegistry::instance().find(key); }

ScrollTextWindow* activeTextWindow() {
  StreamRegistry& r = StreamRegistry::instance();
  ScrollTextWindow* last = r.lastActive();
  if (last != nullptr && last->shownSetting()) return last;
  return r.find("smain");
}

void appendTextToWindow(std::string_view text, std::string_view windowName, bool newline) {
  if (clientFlags().shuttingDown) return;
  StreamRegistry& r = StreamRegistry::instance();
  // Tested before the capture, so text that has to wait is written to the file only when its turn
  // comes. The queue holds copies, because the views may not outlive the call.
  if (r.rendering || r.painting) {
    r.deferred_.push_back({std::string(text), std::string(windowName), newline});
    return;
  }
  if (r.capture_ != nullptr && windowName == "smain") {
    // Only a piece that is exactly "Edt:" ends the capture; "Edt: x" is written like other text.
    // Pieces without a newline run together in the file.
    if (text != "Edt:") {
      std::fwrite(text.data(), 1, text.size(), r.capture_);
      if (newline) std::fputc('\n', r.capture_);
      return;
    }
    // Closed before the message is sent, or the message would land in the file, and before the
    // file is opened, so that its buffered text is written out. The "Edt:" itself then goes on to
    // the window below.
    r.closeCapture();
    appendTextToWindow("*** Script capture complete", "smain", true);
    // The desktop's opener may fail at once (there is none) or once it has looked for an
    // application: either way the player hears of it.
    const auto report = [] { reportWindowsError("opening captured script"); };
    if (!fileOpener().openFile(r.capturePath_, report)) report();
  }
  ScrollTextWindow* window = r.find(windowName);
  if (window == nullptr) {
    if (windowName != "sdebug") debugMessage("Window [" + std::string(windowName) + "] not found.", true);
    return;
  }
  std::unique_ptr<TeskDomNode> paragraph = window->openParagraph();
  // Tells renderInline that the node already holds the start of a line and is not a new paragraph.
  const bool continues = paragraph != nullptr;
  if (!paragraph) paragraph = TeskDomNode::createElement("p");
  if (!text.empty()) paragraph->appendChild(TeskDomNode::createText(text));
  window->renderInline(std::move(paragraph), newline, continues);
}

void flushDeferredText() {
  StreamRegistry& r = StreamRegistry::instance();
  r.destroyRetired();
  // In arrival order; what still cannot be shown keeps its place.
  while (!r.deferred().empty() && !r.rendering && !r.painting) {
    // Taken off the queue before it is shown, since showing it may add more text to the same
    // queue.
    StreamRegistry::DeferredText next = std::move(r.deferred().front());
    r.deferred().pop_front();
    appendTextToWindow(next.text, next.window, next.newline);
  }
}

void abortScriptCapture() {
  StreamRegistry& r = StreamRegistry::instance();
  if (r.capture_ == nullptr) return;
  // Closed first so that the message reaches the window and not the file.
  r.closeCapture();
  appendTextToWindow("*** Script capture aborted.", "smain", true);
}

void deleteAllStreamWindows() { StreamRegistry::instance().deleteAll(); }

void scrollAllStreamWindowsToEnd() {
  for (const auto& [key, window] : StreamRegistry::instance().windows()) {
    if (!window->followsOutput()) continue;
    TextView& view = window->view();
    // A document 1000 high in a view of 300 scrolls to 700. An empty one counts as 1 high, and the
    // negative result, here -299, is passed to scrollTo as it is.
    window->scrollTo(std::max(view.documentHeight(), 1) - view.viewHeight());
  }
}

void appendNodeToWindow(std::unique_ptr<TeskDomNode> node, bool complete, std::string_view key, bool quiet) {
  if (!node) return;
  if (ScrollTextWindow* window = findStreamWindow(key)) {
    window->appendParagraph(std::move(node), complete);
    return;
  }
  if (!quiet) debugMessage(node->getMarkup() + " window not found", true);
}

void appendMarkupToWindow(std::string_view markup, bool complete, std::string_view key, bool quiet) {
  // An empty paragraph is an element without content, as the element road has it.
  if (markup.empty()) {
    appendNodeToWindow(paragraphOfMarkup(markup), complete, key, quiet);
    return;
  }
  if (ScrollTextWindow* window = findStreamWindow(key)) {
    window->appendTextParagraph(markup, complete);
    return;
  }
  // The markup is parsed here only to be quoted in the debug line, so a quiet call skips that
  // work.
  if (!quiet) debugMessage(paragraphOfMarkup(markup)->getMarkup() + " window not found", true);
}

}  // namespace kestrane
