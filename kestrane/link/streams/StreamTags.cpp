// The server's tags that decide which text windows exist and where text goes: define and update
// windows ("streamWindow", "container", "dynaStreamWindow"), redirect the text flow ("pushStream",
// "popStream"), append a whole element to a window ("stream", "inv", "dynaStream"), clear, expose
// and delete windows, close all containers, and keep the output format ("output").
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/servertags/ElementMarkup.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/WindowFlags.h"
#include "kestrane/link/windows/WindowsPanel.h"
#include "kestrane/platform/ProcessControl.h"

namespace kestrane {
namespace {

void report(const std::string& message) { ServerInterface::instance().reportError(message); }

// Whether the element's id, as read, is missing; reported so when it is.
bool reportedMissing(const TeskDomNode& element, const std::optional<std::string>& id) {
  // Only an absent attribute counts as missing here; an id that is present but empty passes.
  if (!id) report(element.getMarkup() + " is missing id");
  return !id;
}

// The id of the element, or none after reporting it missing.
std::optional<std::string> requiredId(const TeskDomNode& element) {
  auto id = element.queryAttribute("id");
  reportedMissing(element, id);
  return id;
}

// The window of kind + id, or null after reporting it missing (unless quiet).
ScrollTextWindow* requiredWindow(const TeskDomNode& element, const std::string& kind, bool quiet,
                                 std::string* idOut = nullptr) {
  // A missing id is reported even when quiet is set; quiet silences only the report of an unknown
  // window. idOut is filled before the lookup, so it holds the id even when the window turns out
  // not to exist.
  auto id = requiredId(element);
  if (!id) return nullptr;
  if (idOut != nullptr) *idOut = *id;
  ScrollTextWindow* window = findStreamWindow(kind + *id);
  if (window == nullptr && !quiet) report(element.getMarkup() + " window with id=" + *id + " not found");
  return window;
}

// The process's command line, for the first debug line of the debug window.
std::string commandLine() {
  // Arguments are joined by single spaces without quoting, so "a" and "b c" come out as "a b c".
  std::string line;
  for (const std::string& argument : platform::SystemProcessControl::originalArguments()) {
    if (!line.empty()) line += ' ';
    line += argument;
  }
  return line;
}

// Defines a window or updates the one that already has the key. Title and subtitle are handled
// differently in the two cases; everything from the target down is applied to new and existing
// windows alike.
class StreamWindowCommand : public ServerCommandHandler {
 public:
  StreamWindowCommand(std::string tag, std::string kind)
      : ServerCommandHandler(std::move(tag)), kind_(std::move(kind)) {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    auto id = element->queryAttribute("id");
    auto title = element->queryAttribute("title");
    auto subtitle = element->queryAttribute("subtitle");
    auto ifClosed = element->queryAttribute("ifClosed");
    auto styleIfClosed = element->queryAttribute("styleIfClosed");
    auto scroll = element->queryAttribute("scroll");
    auto timestamp = element->queryAttribute("timestamp");
    if (!id) {
      report(element->getMarkup() + " is missing id");
      return nullptr;
    }
    // The kind letter keeps the ids of the three window tags apart: id "main" gives "smain" as a
    // stream window and "cmain" as a container.
    const std::string key = kind_ + *id;
    ScrollTextWindow* window = findStreamWindow(key);
    if (window != nullptr) {
      // For an existing window a missing title or subtitle leaves the old one standing. The title
      // is also shown in the window's panel row, so both are changed together, but only if a panel
      // exists; none is made for this.
      if (title) {
        window->setTitle(*title);
        if (WindowsPanel* panel = WindowsPanel::existing()) panel->setRowTitle(window, *title);
      }
      if (subtitle) window->setSubtitle(*subtitle);
    } else {
      // A title is required only to make a window; an update may leave it out.
      if (!title) {
        report(element->getMarkup() + " is missing title");
        return nullptr;
      }
      // Asked only for new windows, so existing ones can still be updated when the registry is
      // full. pushStream asks the same question to discard the text meant for a window that was
      // refused here.
      if (!StreamRegistry::instance().roomForWindow()) {
        debugMessage("Too many windows, " + key + " not made", true);
        return nullptr;
      }
      auto made =
          std::make_unique<ScrollTextWindow>(readWindowFlags(element, ScrollTextWindow::kServerFlags), key, *title,
                                             subtitle.value_or(""), 300, 140, element->getAttribute("target"));
      // The registry takes ownership; from here on the window is used through the plain pointer
      // adopt returns.
      window = StreamRegistry::instance().adopt(std::move(made));
      // Placed from the definition and the settings; a panel on the right when nothing says where.
      if (window->loadPlacement(element) == nullptr) {
        if (PanelGroup* right = PanelGroup::right()) PanelFrame::create(*window, right, false);
      }
    }
    // Target and name filter are set without checking that the attribute is there, so a later
    // definition that omits them does not keep the earlier values.
    window->setTarget(element->getAttribute("target"));
    window->setNameFilterOffered(element->getAttribute("nameFilterOption") == "true");
    // "n/a" turns time stamps off altogether. Otherwise a saved "time" setting wins over the
    // server's wish: with timestamp "off" and a saved "t" they are shown, with "off" and nothing
    // saved they are not. Without the attribute the window's state stays as it was.
    if (timestamp) {
      const bool available = *timestamp != "n/a";
      bool shown = false;
      if (available) {
        auto saved = window->getSettingsNode()->queryAttribute("time");
        shown = saved ? *saved != "f" : *timestamp != "off";
      }
      window->setTimeStamps(available, shown);
    }
    // The name of the window to use instead gets this tag's own kind letter, so a container can
    // only name another container. A stream window that says nothing falls back to the story
    // window "smain"; an empty attribute is how the server asks for no fallback.
    if (ifClosed && !ifClosed->empty())
      window->setIfClosedName(kind_ + *ifClosed);
    else if (ifClosed)
      window->setIfClosedName("");
    else
      window->setIfClosedName(kind_ == "s" ? "smain" : "");
    if (styleIfClosed) window->setStyleIfClosed(*styleIfClosed);
    if (scroll) window->setFollowsOutput(*scroll == "auto");
    // Defining the debug window is what turns debug output on. The flag is set before the command
    // line is sent as the first debug line, and both happen again if the window is redefined.
    if (key == "sdebug") {
      clientFlags().debugOutput = true;
      debugMessage(commandLine(), true);
    }
    return nullptr;
  }

 private:
  // The first letter of the registry key: "s", "c" or "d", as given where the commands are made
  // below.
  std::string kind_;
};

// Sends the following text to another stream window and remembers the previous one on the
// registry's output stack, for popStream to restore. handle wraps its node in ElementMarkup so
// that both entry points run the same code.
class PushStreamCommand : public ServerCommandHandler {
 public:
  PushStreamCommand() : ServerCommandHandler("pushStream") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    handleAlone(ElementMarkup(*element));
    return nullptr;
  }
  void handleAlone(const ElementMarkup& element) override {
    // Text gathered so far belongs to the window that is current now, so it must be delivered
    // before the output changes.
    ServerInterface::instance().flushParagraph();
    StreamRegistry& registry = StreamRegistry::instance();
    // Inside a refused push, further pushes are only counted, whatever window they name, so that
    // each later pop can be matched to its push. Neither the stack nor the current output is
    // touched.
    if (registry.refusedPushes > 0) {
      ++registry.refusedPushes;
      return;
    }
    ScrollTextWindow* window = nullptr;
    // Read once: an id that cannot be read is reported as it is read.
    std::string scratch;
    const std::optional<std::string_view> id = element.attribute("id", scratch);
    if (id) {
      std::string key(1, 's');
      key += *id;
      window = findStreamWindow(key);
      // A window refused for want of room (or any unknown one while there is none) takes its text along.
      if (window == nullptr && !registry.roomForWindow()) {
        // Nothing goes on the stack for a refused push; the count stands in for it. A refused push
        // followed by a nested one counts 1, then 2, and two pops bring it back to 0. While it is
        // above 0, RegistryOutput drops the paragraphs meant for the current output.
        registry.refusedPushes = 1;
        return;
      }
    }
    // Pushed before the id and the window are judged: after a bad push the current output is saved
    // as well as kept, so text goes on to the window it was going to.
    registry.outputStack().push_back(registry.currentOutput());
    if (!id) {
      report(std::string(element.markup()) + " is missing id");
      return;
    }
    if (window != nullptr)
      registry.setCurrentOutput(window);
    else
      report(std::string(element.markup()) + " window with id=" + std::string(*id) + " not found");
  }
  bool standsAlone() const override { return true; }
};

// Ends the innermost push: first the refused ones by counting down, then those on the stack by
// restoring the saved output.
class PopStreamCommand : public ServerCommandHandler {
 public:
  PopStreamCommand() : ServerCommandHandler("popStream") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    handleAlone(ElementMarkup(*element));
    return nullptr;
  }
  void handleAlone(const ElementMarkup& element) override {
    // Must come before the count goes down or the output changes, so that the last text of the
    // stream is still treated as part of it: delivered to its window, or dropped if the push was
    // refused.
    ServerInterface::instance().flushParagraph();
    StreamRegistry& registry = StreamRegistry::instance();
    // The id is not compared here, since a refused push left no window to compare it with.
    if (registry.refusedPushes > 0) {
      --registry.refusedPushes;
      return;
    }
    auto& stack = registry.outputStack();
    if (stack.empty()) {
      report("popStream with no push");
      return;
    }
    ScrollTextWindow* current = registry.currentOutput();
    static const std::string kNoKey;
    const std::string& currentKey = current != nullptr ? current->key() : kNoKey;
    // Compared in place: a pop that names its stream comes with nearly every line of some servers.
    std::string scratch;
    const std::optional<std::string_view> id = element.attribute("id", scratch);
    // The id must equal the current key without its "s": "thoughts" fits "sthoughts", as 9 is 8 +
    // 1 and the rest matches. The size test comes first because it also rules out an empty key
    // before front() is called. On a mismatch both stack and output stay as they are; a pop
    // without an id skips the check.
    if (id && !(currentKey.size() == id->size() + 1 && currentKey.front() == 's' &&
                std::string_view(currentKey).substr(1) == *id)) {
      report(std::string(element.markup()) +
             " but last push was id=" + (currentKey.empty() ? "" : currentKey.substr(1)));
      return;
    }
    registry.setCurrentOutput(stack.back());
    stack.pop_back();
  }
  bool standsAlone() const override { return true; }
};

// Destroys the windows whose key starts with "c", except resident ones, which the server may not
// delete one by one either.
class CloseContainersCommand : public ServerCommandHandler {
 public:
  CloseContainersCommand() : ServerCommandHandler("closeContainers") {}

  TeskDomNode* handle(TeskDomNode* /*element*/, TeskDomNode* /*root*/) override {
    StreamRegistry& registry = StreamRegistry::instance();
    // A window leaves the registry as it goes: the next key is taken before.
    auto& windows = registry.windows();
    for (auto it = windows.begin(); it != windows.end();) {
      ScrollTextWindow* window = it->second;
      // Stepping on first protects only against the removal of this window's own entry, so the
      // loop relies on destroy removing no other.
      ++it;
      if (window->key().starts_with("c") && !window->has(kWindowResident)) registry.destroy(window);
    }
    return nullptr;
  }
};

// Deletes one window by id. quiet_ covers only an unknown window; an attempt on a resident window
// is always reported.
class StreamDeleteCommand : public ServerCommandHandler {
 public:
  StreamDeleteCommand(std::string tag, std::string kind, bool quiet)
      : ServerCommandHandler(std::move(tag)), kind_(std::move(kind)), quiet_(quiet) {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    std::string id;
    ScrollTextWindow* window = requiredWindow(*element, kind_, quiet_, &id);
    if (window == nullptr) return nullptr;
    if (window->has(kWindowResident)) {
      report("Cannot delete resident window (" + id + ")");
      return nullptr;
    }
    StreamRegistry::instance().destroy(window);
    return nullptr;
  }

 private:
  std::string kind_;
  bool quiet_;
};

// Brings a window to the user's notice by id; an unknown one is reported or ignored as quiet_
// says.
class StreamExposeCommand : public ServerCommandHandler {
 public:
  StreamExposeCommand(std::string tag, std::string kind, bool quiet)
      : ServerCommandHandler(std::move(tag)), kind_(std::move(kind)), quiet_(quiet) {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    if (ScrollTextWindow* window = requiredWindow(*element, kind_, quiet_)) window->expose(100);
    return nullptr;
  }

 private:
  std::string kind_;
  bool quiet_;
};

// Empties a window but keeps it in the registry, unlike deletion.
class StreamClearCommand : public ServerCommandHandler {
 public:
  StreamClearCommand(std::string tag, std::string kind, bool quiet)
      : ServerCommandHandler(std::move(tag)), kind_(std::move(kind)), quiet_(quiet) {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    if (ScrollTextWindow* window = requiredWindow(*element, kind_, quiet_)) window->clear();
    return nullptr;
  }

 private:
  std::string kind_;
  bool quiet_;
};

class StreamCommand : public ServerCommandHandler {
 public:
  StreamCommand(std::string tag, std::string kind, bool quiet)
      : ServerCommandHandler(std::move(tag)), kind_(std::move(kind)), quiet_(quiet) {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    // The id is copied out before take hands the element over, so the key does not depend on the
    // element any more.
    auto id = requiredId(*element);
    if (!id) return nullptr;
    // The whole element, tag and content, becomes the window's paragraph.
    appendNodeToWindow(take(element), true, kind_ + *id, quiet_);
    return nullptr;
  }

 private:
  std::string kind_;
  bool quiet_;
};

// The element is handed over whole, so the format may keep it after the command has returned.
class OutputCommandHandler : public ServerCommandHandler {
 public:
  OutputCommandHandler() : ServerCommandHandler("output") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    setOutputFormat(take(element));
    return nullptr;
  }
};

// The letter selects the group of keys a tag works on, and the last flag whether an unknown window
// is passed over silently. The container tags and "clearDynaStream" are silent; "stream",
// "dynaStream", "exposeStream" and "clearStream" report it.
StreamWindowCommand streamWindowCommand("streamWindow", "s");
StreamWindowCommand containerCommand("container", "c");
StreamWindowCommand dynaStreamWindowCommand("dynaStreamWindow", "d");
StreamDeleteCommand deleteContainerCommand("deleteContainer", "c", true);
StreamExposeCommand exposeContainerCommand("exposeContainer", "c", true);
StreamExposeCommand exposeStreamCommand("exposeStream", "s", false);
StreamClearCommand clearStreamCommand("clearStream", "s", false);
StreamClearCommand clearContainerCommand("clearContainer", "c", true);
StreamClearCommand clearDynaStreamCommand("clearDynaStream", "d", true);
StreamCommand streamCommand("stream", "s", false);
// Fills a container, not a stream window: id "stow" goes to "cstow".
StreamCommand invCommand("inv", "c", true);
StreamCommand dynaStreamCommand("dynaStream", "d", false);
PushStreamCommand pushStreamCommand;
PopStreamCommand popStreamCommand;
CloseContainersCommand closeContainersCommand;
OutputCommandHandler outputCommandHandler;

}  // namespace
}  // namespace kestrane
