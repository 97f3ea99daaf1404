/*
 * Connects the game link, the client core and the window frames to the stream registry through
 * small adapters that hold no state of their own. Paragraphs from the link go to the registry's
 * current output, which the push and pop tags change; other text names its window by key. The
 * installation object puts the adapters and the option listener in place and deletes the stream
 * windows when it ends. The story window "smain" is made separately and is looked up by key at
 * each use, so everything here copes with its absence.
 */
#include "kestrane/link/streams/StreamWindows.h"

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/streams/Component.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollBack.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"

namespace kestrane {
namespace {

// The link's way into the registry. The two paragraph methods follow the current output; the
// methods that take a key are not affected by pushes.
class RegistryOutput : public StreamOutput {
 public:
  bool hasWindow(std::string_view windowKey) const override { return findStreamWindow(windowKey) != nullptr; }
  std::string currentWindowKey() const override {
    ScrollTextWindow* window = StreamRegistry::instance().currentOutput();
    // With no current output the story window's key is given, even if that window does not exist.
    return window != nullptr ? window->key() : "smain";
  }
  void appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool complete) override {
    // The text of a push refused for want of room is dropped here; otherwise it would land in the
    // window that was current before the push.
    if (StreamRegistry::instance().refusedPushes > 0) return;
    if (ScrollTextWindow* window = StreamRegistry::instance().currentOutput())
      window->appendParagraph(std::move(paragraph), complete);
  }
  void appendTextParagraph(std::string_view markup, bool complete) override {
    if (StreamRegistry::instance().refusedPushes > 0) return;
    if (ScrollTextWindow* window = StreamRegistry::instance().currentOutput())
      window->appendTextParagraph(markup, complete);
  }
  void appendTextToWindow(std::string_view text, std::string_view windowKey, bool newline) override {
    kestrane::appendTextToWindow(text, windowKey, newline);
  }
  void flushDeferredText() override { kestrane::flushDeferredText(); }
  // The link's prompts and command echoes.
  void appendNodeToWindow(std::unique_ptr<TeskDomNode> node, bool complete, std::string_view windowKey,
                          bool quiet) override {
    kestrane::appendNodeToWindow(std::move(node), complete, windowKey, quiet);
  }
  void appendMarkupToWindow(std::string_view markup, bool complete, std::string_view windowKey, bool quiet) override {
    kestrane::appendMarkupToWindow(markup, complete, windowKey, quiet);
  }
  std::unique_ptr<TeskDomNode> takeOpenParagraph(std::string_view windowKey) override {
    ScrollTextWindow* window = findStreamWindow(windowKey);
    // Null means either that there is no such window or that openParagraph gave nothing.
    return window != nullptr ? window->openParagraph() : nullptr;
  }
  void checkPromptState() override { kestrane::checkPromptState(); }
  void renderCommandEcho(const TeskDomNode& element) override { kestrane::renderCommandEcho(element); }
};

// The core's notices and debug lines.
class StreamText : public StreamWindowText {
 public:
  bool hasStreamWindow(std::string_view key) override { return findStreamWindow(key) != nullptr; }
  void appendTextToWindow(std::string_view text, std::string_view key, bool lineEnd) override {
    kestrane::appendTextToWindow(text, key, lineEnd);
  }
};

class StreamWindowsHooks : public WindowsHooks {
 public:
  ContentWindow* activeTextWindow() override { return kestrane::activeTextWindow(); }
  void scrollStoryToEnd() override {
    if (ScrollTextWindow* story = findStreamWindow("smain")) story->scrollToEnd();
  }
};

}  // namespace

// The options that reach every text window: the stream options at each change of the options;
// web address scanning and the story's auto-hide at every change, before the windows hear of it.
class StreamWindowsInstallation::Options : public SettingUser {
 public:
  // Read once at the start, so the stream options are in force before the first change is
  // announced.
  Options() : SettingUser(-20) { readStreamOptions(); }
  void settingsChanged(std::uint32_t flags) override {
    // An entry that is not in the settings leaves the present value alone, and any "checked" value
    // other than "0" counts as on.
    if (const Settings* settings = Settings::existing()) {
      if (const TeskDomNode* o = settings->findEntry("options", "scanForUrls"))
        renderState().scanForUrls = o->getAttribute("checked") != "0";
      if (const TeskDomNode* o = settings->findEntry("options", "autoHideStory")) {
        if (ScrollTextWindow* story = findStreamWindow("smain")) story->setAutoHide(o->getAttribute("checked") != "0");
      }
    }
    if (flags & kSettingsOptions) readStreamOptions();
  }
};

// The options come first, so they are read before any text can arrive through the adapters.
StreamWindowsInstallation::StreamWindowsInstallation()
    : options_(std::make_unique<Options>()),
      output_(std::make_shared<RegistryOutput>()),
      text_(std::make_shared<StreamText>()),
      windows_(std::make_shared<StreamWindowsHooks>()) {}

StreamWindowsInstallation::~StreamWindowsInstallation() {
  // Runs before the members are destroyed, so the adapters and options are still in place while
  // the windows go.
  deleteAllStreamWindows();
  Component::clearAll();
}

ScrollTextWindow* createStoryWindow() {
  if (ScrollTextWindow* existing = findStreamWindow("smain")) return existing;
  auto made = std::make_unique<ScrollTextWindow>(ScrollTextWindow::kStoryFlags, "smain", "Story", "", 640, 320, "");
  ScrollTextWindow* story = StreamRegistry::instance().adopt(std::move(made));
  // No server element defines this window, so its place can come only from the settings.
  story->loadPlacement(nullptr);
  return story;
}

void renderCommandEcho(const TeskDomNode& node) {
  // Without local echo nothing is touched, and an open prompt line stays open.
  if (!clientFlags().localEcho) return;
  ScrollTextWindow* story = findStreamWindow("smain");
  if (story == nullptr) return;
  std::unique_ptr<TeskDomNode> paragraph = story->openParagraph();
  // Noted before a new paragraph is made below, since afterwards the two cases look alike.
  const bool continues = paragraph != nullptr;
  if (!paragraph) paragraph = TeskDomNode::createElement("p");
  // With a prompt line open, "look" is added behind the prompt; with no prompt and no open line,
  // the new paragraph reads ">look".
  if (!promptShown()) paragraph->appendChild(TeskDomNode::createText(">"));
  auto preset = TeskDomNode::createElement("preset");
  preset->setAttribute("id", "command");
  // The children are cloned because the element still belongs to the caller.
  for (const TeskDomNode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
    preset->appendChild(c->clone(true));
  paragraph->appendChild(std::move(preset));
  story->renderInline(std::move(paragraph), true, continues);
}

}  // namespace kestrane
