/*
 * Provides the base class for stream window tests, along with recorders that stand in for
 * automation, media, logging, dialogs and link actions. A test passes markup to serverLine, then
 * reads the outcome from the windows through lineTexts or paragraphs, from the captured lines, or
 * from the recorders' public fields. The fixture shares each recorder with the installation
 * objects that register it, so tests see what the client code reported. Recorders are created
 * first, then installed, and the stream windows are installed last.
 */
#pragma once
// Stream windows headless: the content windows' fixture (settings, the default skin, faked frame
// windows, the lines to the server captured) with faked text areas, the stream windows installed,
// and recording stand-ins for automation (highlights by simple rules, the lines fed to scripts),
// the hooks above the windows and the link actions. Server lines are dispatched here the way the
// game link does it: tags to their handlers, the rest into a paragraph for the current window.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/settings/CommandListHooks.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/streams/Component.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollBack.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/link/text/LinkActions.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "support/kestrane/link/streams/FakeTextAreaWindows.h"
#include "support/kestrane/link/streams/ServerLineStandIn.h"
#include "support/kestrane/link/text/RecordingCanvas.h"
#include "tests/kestrane/link/windows/WindowsFixture.h"

namespace kestrane::test {

// Highlights by rules: a line holding a rule's text gets its flags, and a span when it has a colour.
class RecordingAutomation : public AutomationHooks {
 public:
  // An empty color adds no span and an empty sound leaves the result's sound alone. Flags of
  // several matching rules are combined.
  struct Rule {
    std::string text;
    unsigned flags = 0;
    std::string color;
    std::string sound;
  };
  bool highlighting() const override { return !rules.empty(); }
  // Without rules it returns false and leaves the result untouched; with rules it returns true
  // even if none of them matches.
  bool applyHighlights(std::string_view line, HighlightResult& result) override {
    if (rules.empty()) return false;
    result.flags = 0;
    result.markedUp = line;
    for (const Rule& r : rules) {
      // The search runs on the text as marked up so far and takes the first occurrence only, so
      // rule order matters: a later rule can also match inside a span added by an earlier one.
      const std::size_t at = result.markedUp.find(r.text);
      if (at == std::string::npos) continue;
      result.flags |= r.flags;
      if (!r.sound.empty()) result.sound = r.sound;
      if (!r.color.empty()) {
        // The closing tag goes in first because it lies further right, which keeps at valid for
        // the opening one. For gold in "a gold ring", at is 2: the closing tag is inserted at 6,
        // then the opening one at 2.
        result.markedUp.insert(at + r.text.size(), "</span>");
        result.markedUp.insert(at, "<span color='" + r.color + "'>");
      }
    }
    std::string plain;
    bool inTag = false;
    // Strips tags from the original line, not from the marked-up copy, so the added spans play no
    // part. The flag is set before the append and cleared after it, which drops both angle
    // brackets. Entities are not decoded.
    for (char c : line) {
      if (c == '<') inTag = true;
      if (!inTag) plain += c;
      if (c == '>') inTag = false;
    }
    result.plainText = plain;
    return true;
  }
  void onIncomingText(std::string_view line) override { incoming.emplace_back(line); }

  std::vector<Rule> rules;
  std::vector<std::string> incoming;
};

// One object implements all five interfaces, and the fixture installs the same instance for each,
// so a test finds these effects in one place.
class RecordingStreamHooks : public StreamMedia,
                             public WindowLogHooks,
                             public StreamSettingsDialogs,
                             public FileOpener,
                             public CommandInputHooks {
 public:
  void playSystemExclamation() override { ++bells; }
  void playWaveFile(const std::string& file) override { sounds.push_back(file); }
  // Pieces are joined without a separator, so text written in several calls reads as one string.
  void writeLog(const std::string& text) override { log += text; }
  void closeLog() override { ++logCloses; }
  void insertIntoCommandLine(const std::string& text) override { commandLine += text; }
  void openSettingsDialog(ScrollTextWindow&) override { ++settingsDialogs; }
  // Records the path and reports success; the callback is ignored and never run.
  bool openFile(const std::string& path, std::function<void()>) override {
    opened.push_back(path);
    return true;
  }

  int bells = 0;
  std::vector<std::string> sounds;
  std::string log;
  int logCloses = 0;
  std::string commandLine;
  int settingsDialogs = 0;
  std::vector<std::string> opened;
};

class RecordingLinkActions : public CommandListHooks, public ClientHooks {
 public:
  void openUrl(const std::string& href) override { urls.push_back(href); }
  // Only the two strings are kept, joined by a space; the position and the node are dropped.
  void requestServerMenu(const std::string& exist, const std::string& noun, skin::Point, const TeskDomNode&) override {
    menus.push_back(exist + " " + noun);
  }
  void runDatabaseCommand(const std::string& coord, const std::string& exist, const std::string& noun) override {
    database.push_back(coord + " " + exist + " " + noun);
  }
  std::vector<std::string> urls;
  std::vector<std::string> menus;
  std::vector<std::string> database;
};

// Members are initialized in declaration order, so the recorders exist before the installations
// that take them. Destruction runs the other way, and the stream windows' installation goes first,
// while the hooks are still installed.
class StreamsFixture : public WindowsFixture {
 protected:
  StreamsFixture()
      : areas(std::make_shared<FakeTextAreaWindows>()),
        automation(std::make_shared<RecordingAutomation>()),
        streamHooksRecord(std::make_shared<RecordingStreamHooks>()),
        actions(std::make_shared<RecordingLinkActions>()),
        areasInstallation_(areas),
        automationInstallation_(automation),
        soundsInstallation_(streamHooksRecord),
        logInstallation_(streamHooksRecord),
        settingsDialogsInstallation_(streamHooksRecord),
        fileOpenerInstallation_(streamHooksRecord),
        inputInstallation_(streamHooksRecord),
        actionsInstallation_(actions),
        webInstallation_(actions) {
    ServerInterface::instance().setLineWriter(&lines);
    // Built in the constructor body, when the hooks and the line writer are already in place.
    installation_ = std::make_unique<StreamWindowsInstallation>();
  }

  ScrollTextWindow* story() { return createStoryWindow(); }

  // A server line, dispatched as the game link does it.
  static void serverLine(const std::string& markup, bool complete = true) {
    // Delivery is expected to return an empty string; anything else fails the test and prints the
    // markup concerned.
    EXPECT_EQ(deliverServerLine(markup, complete), "") << markup;
  }

  // The text of every stored line of the window.
  static std::vector<std::string> lineTexts(ScrollTextWindow* window) {
    std::vector<std::string> out;
    // A null window gives an empty list, so a failed lookup shows up as a mismatch instead of a
    // crash.
    if (window == nullptr) return out;
    std::string scratch;
    // Each line is copied into its own string, as the scratch buffer is reused for the next one.
    for (const LayoutLine& l : window->view().lines()) out.emplace_back(window->view().lineText(l, scratch));
    return out;
  }
  // The text of each paragraph of the window.
  static std::vector<std::string> paragraphs(ScrollTextWindow* window) {
    std::vector<std::string> out;
    // The window must exist here, as null is not checked. Output paragraphs are left out, so the
    // list can be shorter than paragraphCount.
    for (std::size_t i = 0; i < window->view().paragraphCount(); ++i) {
      const Paragraph* p = window->view().paragraphAt(i);
      if (!p->isOutput()) out.emplace_back(p->text());
    }
    return out;
  }
  // Paints the window's whole text area.
  RecordingCanvas& paint(ScrollTextWindow* window) {
    // The canvas is shared by all calls, so the returned reference shows only the latest painting.
    canvas.clear();
    areas->paint(window->textArea(), canvas);
    return canvas;
  }
  std::vector<std::string> sentLines() {
    std::vector<std::string> out;
    // Cuts the final character, the line's ending, so tests can compare bare text. Taking the
    // lines empties the record, which is why tests also call this just to discard earlier output.
    for (const std::string& l : lines.take()) out.push_back(l.substr(0, l.size() - 1));
    return out;
  }
  std::string debugText() const { return services.debug->text(); }

  std::shared_ptr<FakeTextAreaWindows> areas;
  std::shared_ptr<RecordingAutomation> automation;
  std::shared_ptr<RecordingStreamHooks> streamHooksRecord;
  std::shared_ptr<RecordingLinkActions> actions;
  RecordingCanvas canvas;

 private:
  TextAreaWindowsInstallation areasInstallation_;
  AutomationHooksInstallation automationInstallation_;
  StreamMediaInstallation soundsInstallation_;
  WindowLogHooksInstallation logInstallation_;
  StreamSettingsDialogsInstallation settingsDialogsInstallation_;
  FileOpenerInstallation fileOpenerInstallation_;
  CommandInputHooksInstallation inputInstallation_;
  CommandListHooksInstallation actionsInstallation_;
  ClientHooksInstallation webInstallation_;
  // Held by pointer so that it can be created in the constructor body, and declared last so that
  // it is destroyed before the installations above.
  std::unique_ptr<StreamWindowsInstallation> installation_;
};

}  // namespace kestrane::test
