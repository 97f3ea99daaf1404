#pragma once
// Test double for the stream windows as the game link sees them. Records every delivery, in
// order, as "[key] content" (the paragraph's content as markup, plain text escaped) with "\n"
// when the delivery ends the window's line; and keeps, per window, the lines a player would
// read: a delivery continues the window's open line until one ends it. The open line is what
// takeOpenParagraph hands back. Debug lines (window "sdebug") are kept apart.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/StreamOutput.h"

namespace kestrane::test {

class RecordingStreamOutput : public StreamOutput {
 public:
  bool hasWindow(std::string_view key) const override {
    for (const std::string& k : windowKeys) {
      if (k == key) return true;
    }
    return false;
  }
  std::string currentWindowKey() const override { return window; }
  void appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool complete) override {
    deliver(window, std::move(paragraph), complete);
  }
  void appendTextToWindow(std::string_view text, std::string_view key, bool newline) override {
    auto paragraph = TeskDomNode::createElement("p");
    if (!text.empty()) paragraph->appendChild(TeskDomNode::createText(text));
    deliver(key, std::move(paragraph), newline);
  }
  void flushDeferredText() override { ++flushes; }
  void appendNodeToWindow(std::unique_ptr<TeskDomNode> node, bool complete, std::string_view key, bool) override {
    deliver(key, std::move(node), complete);
  }
  std::unique_ptr<TeskDomNode> takeOpenParagraph(std::string_view key) override {
    auto it = windows_.find(std::string(key));
    if (it == windows_.end()) return nullptr;
    return std::move(it->second.open);
  }
  void checkPromptState() override { ++promptChecks; }

  // The window's lines: those that ended, then the open one (if any).
  std::vector<std::string> lines(const std::string& key) const {
    auto it = windows_.find(key);
    if (it == windows_.end()) return {};
    std::vector<std::string> all = it->second.ended;
    if (it->second.open) all.push_back(content(*it->second.open));
    return all;
  }
  // The deliveries since the last call, and forgets them.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }

  std::string window = "smain";  // the current output window
  std::vector<std::string> windowKeys{"smain"};
  std::vector<std::string> events;
  std::vector<std::string> debugLines;
  int flushes = 0;
  int promptChecks = 0;

 private:
  struct Window {
    std::vector<std::string> ended;
    std::unique_ptr<TeskDomNode> open;
  };

  static std::string content(const TeskDomNode& node) {
    std::string out;
    node.serializeContent(out);
    return out;
  }

  void deliver(std::string_view key, std::unique_ptr<TeskDomNode> paragraph, bool complete) {
    if (key == "sdebug") {
      debugLines.push_back(content(*paragraph));
      return;
    }
    events.push_back("[" + std::string(key) + "] " + content(*paragraph) + (complete ? "\n" : ""));
    Window& w = windows_[std::string(key)];
    if (w.open) {
      while (TeskDomNode* child = paragraph->firstChild()) w.open->appendChild(child);
      paragraph = std::move(w.open);
    }
    if (complete)
      w.ended.push_back(content(*paragraph));
    else
      w.open = std::move(paragraph);
  }

  std::map<std::string, Window> windows_;
};

}  // namespace kestrane::test
