#include "kestrane/link/streams/StreamWindows.h"

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/streams/Component.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollBack.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"

namespace kestrane {
namespace {

class RegistryOutput : public StreamOutput {
 public:
  bool hasWindow(std::string_view windowKey) const override { return findStreamWindow(windowKey) != nullptr; }
  std::string currentWindowKey() const override {
    ScrollTextWindow* window = StreamRegistry::instance().currentOutput();
    return window != nullptr ? window->key() : "smain";
  }
  void appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool complete) override {
    if (ScrollTextWindow* window = StreamRegistry::instance().currentOutput())
      window->appendParagraph(std::move(paragraph), complete);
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
  std::unique_ptr<TeskDomNode> takeOpenParagraph(std::string_view windowKey) override {
    ScrollTextWindow* window = findStreamWindow(windowKey);
    return window != nullptr ? window->openParagraph() : nullptr;
  }
  void checkPromptState() override { kestrane::checkPromptState(); }
};

// The core's road to the windows; the rest goes on to the hooks installed before.
class StreamLinkHooks : public LinkHooks {
 public:
  explicit StreamLinkHooks(LinkHooks& next) : next_(next) {}
  bool hasStreamWindow(std::string_view key) override { return findStreamWindow(key) != nullptr; }
  void appendTextToWindow(std::string_view text, std::string_view key, bool lineEnd) override {
    kestrane::appendTextToWindow(text, key, lineEnd);
  }
  void setPumpEnabled(bool enabled) override { next_.setPumpEnabled(enabled); }
  void quit(bool echo) override { next_.quit(echo); }
  void write(const std::string& text) override { next_.write(text); }
  void sendCommand(const std::string& text, bool echo, bool activity) override {
    next_.sendCommand(text, echo, activity);
  }
  void reportError(const std::string& message) override { next_.reportError(message); }
  bool isConnected() const override { return next_.isConnected(); }
  std::string perServerPrefix() const override { return next_.perServerPrefix(); }

 private:
  LinkHooks& next_;
};

class StreamWindowsHooks : public WindowsHooks {
 public:
  explicit StreamWindowsHooks(WindowsHooks& next) : next_(next) {}
  ContentWindow* activeTextWindow() override { return kestrane::activeTextWindow(); }
  void scrollStoryToEnd() override {
    if (ScrollTextWindow* story = findStreamWindow("smain")) story->scrollToEnd();
  }
  void focusCommandInput() override { next_.focusCommandInput(); }
  void setInputFocusBlocked(bool blocked) override { next_.setInputFocusBlocked(blocked); }
  bool windowLogsWritten() override { return next_.windowLogsWritten(); }
  bool startLog() override { return next_.startLog(); }
  void applyInitialPlacement() override { next_.applyInitialPlacement(); }

 private:
  WindowsHooks& next_;
};

class StreamLinkActions : public LinkActions {
 public:
  explicit StreamLinkActions(LinkActions& next) : next_(next) {}
  void openUrl(const std::string& href) override { next_.openUrl(href); }
  void renderCommandEcho(const TeskDomNode& element) override { kestrane::renderCommandEcho(element); }
  void requestServerMenu(const std::string& exist, const std::string& noun, skin::Point screen,
                         const TeskDomNode& element) override {
    next_.requestServerMenu(exist, noun, screen, element);
  }
  void runDatabaseCommand(const std::string& coord, const std::string& exist, const std::string& noun) override {
    next_.runDatabaseCommand(coord, exist, noun);
  }
  std::int64_t annotate(skin::WindowId window, const EdgeRect& rect, int seconds, std::int64_t now) override {
    return next_.annotate(window, rect, seconds, now);
  }

 private:
  LinkActions& next_;
};

}  // namespace

// The options that reach every text window: read at each change of the options.
class StreamWindowsInstallation::Options : public SettingUser {
 public:
  Options() : hooks_(std::make_shared<OptionSettings>()) { readStreamOptions(); }
  void settingsChanged(std::uint32_t flags) override {
    if (flags & kSettingsOptions) readStreamOptions();
  }

 private:
  struct OptionSettings : SettingsHooks {
    void setScanForUrls(bool on) override { renderState().scanForUrls = on; }
    void setStoryAutoHide(bool on) override {
      if (ScrollTextWindow* story = findStreamWindow("smain")) story->setAutoHide(on);
    }
  };
  SettingsHooksInstallation hooks_;
};

StreamWindowsInstallation::StreamWindowsInstallation()
    : options_(std::make_unique<Options>()),
      output_(std::make_unique<StreamOutputInstallation>(std::make_shared<RegistryOutput>())),
      link_(std::make_unique<LinkHooksInstallation>(std::make_shared<StreamLinkHooks>(linkHooks()))),
      windows_(std::make_unique<WindowsHooksInstallation>(std::make_shared<StreamWindowsHooks>(windowsHooks()))),
      actions_(std::make_unique<LinkActionsInstallation>(std::make_shared<StreamLinkActions>(linkActions()))) {}

StreamWindowsInstallation::~StreamWindowsInstallation() {
  deleteAllStreamWindows();
  Component::clearAll();
  actions_.reset();
  windows_.reset();
  link_.reset();
  output_.reset();
  options_.reset();
}

ScrollTextWindow* createStoryWindow() {
  if (ScrollTextWindow* existing = findStreamWindow("smain")) return existing;
  auto made = std::make_unique<ScrollTextWindow>(ScrollTextWindow::kStoryFlags, "smain", "Story", "", 640, 320, "");
  ScrollTextWindow* story = StreamRegistry::instance().adopt(std::move(made));
  story->loadPlacement(nullptr);
  return story;
}

void renderCommandEcho(const TeskDomNode& node) {
  if (!clientFlags().localEcho) return;
  ScrollTextWindow* story = findStreamWindow("smain");
  if (story == nullptr) return;
  std::unique_ptr<TeskDomNode> paragraph = story->openParagraph();
  const bool continues = paragraph != nullptr;
  if (!paragraph) paragraph = TeskDomNode::createElement("p");
  if (!promptShown()) paragraph->appendChild(TeskDomNode::createText(">"));
  auto preset = TeskDomNode::createElement("preset");
  preset->setAttribute("id", "command");
  for (const TeskDomNode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
    preset->appendChild(c->clone(true));
  paragraph->appendChild(std::move(preset));
  story->renderInline(std::move(paragraph), true, continues);
}

}  // namespace kestrane
