/*
 * Turns files picked in a file dialog into scripts of the settings' "scripts" section. The run
 * reads the files one after another and puts their text into a working copy held by the object,
 * asking before a stored name is replaced. The settings see nothing until the loop over the files
 * has ended; then the copy is committed and applied as a whole. A file that cannot be opened is
 * reported and passed over, so the others still go in.
 */
#include "kestrane/dialogs/scripts/ScriptImport.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "kestrane/automation/scripts/Script.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/TextCodec.h"

namespace kestrane {
namespace {

// True while an import runs: its dialogs are open, and a second one waits for it to end.
bool importing = false;

// Holds the flag for one scope, so that every return of run() clears it, including the early ones
// for an empty choice or too many names.
class ImportingMark {
 public:
  ImportingMark() { importing = true; }
  ~ImportingMark() { importing = false; }
  ImportingMark(const ImportingMark&) = delete;
  ImportingMark& operator=(const ImportingMark&) = delete;
};

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A file's name without its extension; a name that is all extension keeps it.
std::string scriptNameOf(const std::string& file) {
  // Only the last dot counts: "a.b.vnt" gives "a.b", while ".vnt" has its dot at 0 and stays
  // whole.
  const std::size_t dot = file.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

ScriptImport::ScriptImport() : working_("scripts", SectionWorkingCopy::Fresh::Empty) {}

ScriptImport::~ScriptImport() = default;

void ScriptImport::run() {
  if (importing) {
    showMessage("Unable to import scripts", "Already in the process of importing scripts.");
    return;
  }
  // Made after the check above: a refused second call must not clear the flag of the import still
  // running.
  const ImportingMark mark;
  platform::OpenFileRequest request;
  request.title = "Select Vantry script file(s) to import";
  request.fileName = "*.vnt;*.cmd";
  request.filters = {{"Vantry Scripts (*.vnt;*.cmd)", "*.vnt;*.cmd"}, {"All Files (*.*)", "*.*"}};
  const std::vector<std::string> chosen = platform::Services::instance().fileDialogs().openFiles(request);
  if (chosen.empty()) return;
  // The folder counts once and each name adds one for its end: "/s/a.vnt" with "/s/b.cmd" makes 3
  // + 1 + 6 + 6 = 16.
  std::size_t names = folderOf(chosen.front()).size() + 1;
  for (const std::string& path : chosen) names += fileNameOf(path).size() + 1;
  if (names > kNamesLimit) {
    showMessage("Import failed - Buffer too small",
                "You can not import that many scripts at once. Try importing a smaller number of scripts at a time.");
    return;
  }
  for (const std::string& path : chosen) importFile(folderOf(path), fileNameOf(path));
  Settings& settings = *Settings::instance();
  // The commit comes before the apply, which would otherwise work on the section as it was before
  // the import.
  working_.commit();
  settings.apply(kSettingsScripts);
  showMessage("Import finished", "Import finished.");
}

void ScriptImport::importFile(const std::string& folder, const std::string& file) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += file;
  // Binary mode hands over the bytes as they are, line ends included.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    showPopupMessage("Failed to open: " + platform::fromUtf8(file), "Import of script failed");
    return;
  }
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    showPopupMessage("Failed to open: " + platform::fromUtf8(file), "Import of script failed");
    return;
  }
  const std::size_t nul = content.find('\0');
  if (nul != std::string::npos) content.resize(nul);
  // File names are the file system's (UTF-8); script names are the client's text.
  storeScript(platform::fromUtf8(scriptNameOf(fileNameOf(file))), content);
}

void ScriptImport::storeScript(const std::string& name, const std::string& text) {
  if (working_.node() == nullptr) return;
  TeskDomNode* existing = nullptr;
  // The search runs over the working copy, so "a.vnt" and "a.cmd" chosen together meet here: the
  // second finds the first's script and asks.
  for (TeskDomNode* s = working_.node()->firstChild(); s != nullptr && existing == nullptr; s = s->nextSibling()) {
    if (s->isElement() && s->getName() == "s" && s->getAttribute("name") == name) existing = s;
  }
  const Script script(name, "", text);
  if (existing != nullptr) {
    // A refusal leaves the stored element as it was, and run() goes on with the next file.
    if (!askYesNo("Replace Script", "A script named \"" + name + "\" already exists. Do you to replace it?")) return;
    // The element keeps its place; the server's copy learns of the new content as a replacement.
    const std::string oldTags = existing->getTagMarkup();
    script.save(*existing);
    working_.changes().recordReplace(existing, oldTags);
    return;
  }
  // Filled before its addition is recorded, so that the record carries the script.
  auto element = TeskDomNode::createElement("s");
  script.save(*element);
  working_.changes().recordAdd(working_.node(), std::move(element));
}

}  // namespace kestrane
