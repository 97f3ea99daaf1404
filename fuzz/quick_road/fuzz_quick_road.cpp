// Server lines down both roads into fresh stream windows: once as the program takes them (the
// quick road: no tree of a line, no element of a paragraph, where nothing needs one) and once
// under TreeRoadOnly (every line walked as its tree, every paragraph rendered by its element).
// What every window shows (its paragraphs, lines and paint), what is logged, heard, fed to the
// scripts, written to a script's capture, shown in boxes and debug lines, and sent to the server
// must be the same; a difference is printed and aborts. One server line per input line (one
// ending in "\" stays open); a line starting with byte 1 is the player's or the program's doing
// instead (see act). Every platform service is a stand-in (the fuzzers' own, and each run's): no
// page opens, no process starts, and files are written only in a temporary folder of the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/server/QuickRoadSwitch.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/platform/Services.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/link/server/ServerLineCapture.h"
#include "support/kestrane/link/streams/StreamWindowsShown.h"
#include "support/kestrane/platform/ScriptedClipboard.h"
#include "support/kestrane/platform/ScriptedColorDialogs.h"
#include "support/kestrane/platform/ScriptedDownloads.h"
#include "support/kestrane/platform/ScriptedFileDialogs.h"
#include "support/kestrane/platform/ScriptedFonts.h"

namespace {

using kestrane::ScrollTextWindow;

// The layers above the windows, recording what reaches them. Highlights, while on, go by words of
// the text (never inside a tag): "IGN" is an ignore, "NAM" a name, "SND" sounds, and "HI" is
// coloured.
class Records : public kestrane::AutomationHooks, public kestrane::StreamMedia, public kestrane::WindowLogHooks {
 public:
  bool highlighting() const override { return highlights; }
  bool applyHighlights(std::string_view line, kestrane::HighlightResult& result) override {
    if (!highlights) return false;
    result.flags = 0;
    result.sound.clear();
    result.plainText.clear();
    result.markedUp.clear();
    bool inTag = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '<') inTag = true;
      if (!inTag && line.compare(i, 2, "HI") == 0) {
        result.markedUp += "<span color='#FF0000'>HI</span>";
        result.plainText += "HI";
        ++i;
        continue;
      }
      result.markedUp += c;
      if (!inTag) result.plainText += c;
      if (c == '>') inTag = false;
    }
    if (result.plainText.find("IGN") != std::string::npos) result.flags |= 16;
    if (result.plainText.find("NAM") != std::string::npos) result.flags |= 8;
    if (result.plainText.find("SND") != std::string::npos) result.sound = "snd.wav";
    return true;
  }
  void onIncomingText(std::string_view line) override { events.push_back("script " + std::string(line)); }
  void onPrompt() override { events.push_back("prompt"); }

  void playSystemExclamation() override { events.push_back("bell"); }
  void playWaveFile(const std::string& file) override { events.push_back("sound " + file); }
  void showPicture(ScrollTextWindow& window, kestrane::Paragraph& paragraph, const std::string& name) override {
    events.push_back("picture " + name + " in " + window.key() + " below " + std::string(paragraph.text()));
  }

  bool windowLogsWritten() override { return true; }
  void writeLog(const std::string& text) override { events.push_back("log " + text); }
  void closeLog() override { events.push_back("log closed"); }

  bool highlights = true;
  std::vector<std::string> events;
};

// A line of the input: a server line, or (after byte 1) an action and the window it concerns.
struct InputLine {
  std::string text;
  bool complete = true;
  bool action = false;
};

std::vector<InputLine> inputLines(std::string_view input) {
  std::vector<InputLine> lines;
  for (std::size_t start = 0; start <= input.size() && lines.size() < 200;) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(start, end - start);
    start = end + 1;
    InputLine l;
    if (!line.empty() && line.front() == '\x01') {
      l.action = true;
      line.remove_prefix(1);
    } else if (!line.empty() && line.back() == '\\') {
      l.complete = false;
      line.remove_suffix(1);
    }
    l.text = std::string(line);
    lines.push_back(std::move(l));
  }
  return lines;
}

// The player's or the program's doing between server lines: the first letter says what, the rest
// names the window ("sthoughts" when it names none).
void act(const std::string& what, Records& records, const std::string& capturePath) {
  if (what.empty()) return;
  const std::string key = what.size() > 1 ? what.substr(1) : "sthoughts";
  ScrollTextWindow* window = kestrane::findStreamWindow(key);
  kestrane::StreamRegistry& registry = kestrane::StreamRegistry::instance();
  switch (what[0]) {
    case 'v':  // the window shown or hidden
      if (window != nullptr) {
        window->getSettingsNode()->setAttribute("vis", window->shownSetting() ? "f" : "t");
        window->settingsChanged(0);
      }
      break;
    case 'n':
      if (window != nullptr) window->setNamesFilter(!window->namesFilter());
      break;
    case 'h':
      if (window != nullptr) window->setShowHighlights(!window->showHighlights());
      break;
    case 'g':
      if (window != nullptr) window->setLogging(!window->isLogging());
      break;
    case 'w':
      if (window != nullptr) window->resizeTo(window->view().layoutWidth() > 200 ? 120 : 640, 320);
      break;
    case 'u':
      kestrane::renderState().scanForUrls = !kestrane::renderState().scanForUrls;
      break;
    case 'r':
      records.highlights = !records.highlights;
      break;
    case 'p':
      kestrane::setPromptShown(!kestrane::promptShown());
      break;
    case 'c':
      kestrane::checkPromptState();
      break;
    case 's':
      registry.startScriptCapture(capturePath);
      break;
    case 'e':
      kestrane::abortScriptCapture();
      break;
    default:
      break;
  }
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything the lines leave behind, from a fresh client, on the quick road or the tree's.
std::vector<std::string> outcome(const std::vector<InputLine>& lines, bool quickRoad) {
  namespace platform = kestrane::platform;
  kestrane::test::ClientTestServices services;
  // A script's capture goes into the run's own folder, which goes with it.
  const std::string folder = services.folders->dataFolder();
  std::filesystem::create_directories(folder);
  const std::string capturePath = folder + "capture.txt";
  platform::Services& s = platform::Services::instance();
  s.install(std::shared_ptr<platform::FontService>(std::make_shared<platform::ScriptedFonts>()));
  s.install(std::shared_ptr<platform::FileDialogService>(std::make_shared<platform::ScriptedFileDialogs>()));
  s.install(std::shared_ptr<platform::ColorDialogService>(std::make_shared<platform::ScriptedColorDialogs>()));
  s.install(std::shared_ptr<platform::DownloadService>(std::make_shared<platform::ScriptedDownloads>()));
  s.install(std::shared_ptr<platform::ClipboardService>(std::make_shared<platform::ScriptedClipboard>()));
  auto records = std::make_shared<Records>();
  const kestrane::AutomationHooksInstallation automation(records);
  const kestrane::StreamMediaInstallation media(records);
  const kestrane::WindowLogHooksInstallation log(records);
  kestrane::Settings::instance();

  std::vector<std::string> seen;
  {
    kestrane::test::ServerLineCapture sent;
    kestrane::ServerInterface& link = kestrane::ServerInterface::instance();
    const kestrane::StreamWindowsInstallation streams;
    // The story as the program sizes it, laid out and painted as it would show.
    ScrollTextWindow* story = kestrane::createStoryWindow();
    story->resizeTo(640, 320);
    story->setLogging(true);
    link.processLine("<streamWindow id='thoughts' title='Thoughts'/>", true);
    {
      std::optional<kestrane::TreeRoadOnly> treeRoad;
      if (!quickRoad) treeRoad.emplace();
      for (const InputLine& l : lines) {
        if (l.action)
          act(l.text, *records, capturePath);
        else
          link.processLine(l.text, l.complete);
        kestrane::flushDeferredText();
      }
    }
    seen = kestrane::test::streamWindowsShown();
    for (const std::string& line : sent.take()) seen.push_back("sent " + line);
    kestrane::abortScriptCapture();
  }
  seen.insert(seen.end(), records->events.begin(), records->events.end());
  seen.push_back("capture " + fileText(capturePath));
  seen.push_back("debug " + services.debug->text());
  for (const auto& box : services.boxes->shown()) seen.push_back("box " + box.request.title + ": " + box.request.text);
  for (const std::string& event : services.link->events) seen.push_back("link " + event);
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<InputLine> lines = inputLines(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> quick = outcome(lines, true);
  const std::vector<std::string> tree = outcome(lines, false);
  // QUICK_ROAD_SHOW=1 shows what an input leaves behind (to read a difference in full).
  if (std::getenv("QUICK_ROAD_SHOW") != nullptr) {
    for (const std::string& entry : quick) std::fprintf(stderr, "quick %s\n", entry.c_str());
    for (const std::string& entry : tree) std::fprintf(stderr, "tree  %s\n", entry.c_str());
  }
  if (quick == tree) return 0;
  std::size_t i = 0;
  while (i < quick.size() && i < tree.size() && quick[i] == tree[i]) ++i;
  std::fprintf(stderr, "the quick road differs from the tree's at entry %zu:\n  quick: %s\n  tree:  %s\n", i,
               i < quick.size() ? quick[i].c_str() : "(nothing)", i < tree.size() ? tree[i].c_str() : "(nothing)");
  std::abort();
}
