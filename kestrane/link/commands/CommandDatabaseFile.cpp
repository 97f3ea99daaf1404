// The cache file of the command database: one XML document, a "cmdlist" element with the time
// stamp and the number of entries, then one entry per line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/Reports.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/platform/AtomicFile.h"

namespace kestrane {
namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kFirstLineLength = 100;

// Cache faults go through the report policy, as the settings files' do.
void errorBox(const std::string& text) { reports().popup(text, "Error"); }

// The decimal value at the start of text, as the count attribute is read: digits after an
// optional sign, 0 when there are none; a value past the range of int cannot match a count.
long long decimalValue(const std::string& text) {
  errno = 0;
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  return errno == ERANGE ? -1 : value;
}

}  // namespace

std::string CommandDatabase::cacheText() const {
  // The time stamp comes from the server as it stands: escaped, so that a quote or "<" in it
  // cannot break the file. Entries are written whole, whatever their length.
  std::string text = "<cmdlist timestamp=\"" + TeskDomNode::escape(timestamp_) + "\" count=\"" +
                     std::to_string(entries_.size()) + "\">\n";
  for (const auto& [key, entry] : entries_) {
    entry->serialize(text);
    text += '\n';
  }
  text += "</cmdlist>";
  return text;
}

void CommandDatabase::save(const std::string& timestamp) {
  timestamp_ = timestamp;
  log("saving");
  // Before the character's folder is known there is no file of this character to write.
  if (cachePath_.empty()) return;
  using Step = platform::AtomicWriteResult::Step;
  const platform::AtomicWriteResult result = platform::writeFileAtomically(cachePath_, cacheText());
  switch (result.failed) {
    case Step::None:
      logFirstLine();
      break;
    case Step::Open:
      errorBox("Couldn't save cmdlist");
      log("Couldn't save");
      break;
    case Step::Write:
      errorBox("Couldn't write to cmdlist");
      log("Couldn't write");
      break;
    case Step::Close:
    case Step::Rename:
      errorBox("Couldn't close cmdlist");
      log("Couldn't close");
      break;
  }
}

void CommandDatabase::load(const std::string& path) {
  cachePath_ = path;
  // The cache is only ever replaced whole (written aside and renamed), so a reader never meets a
  // file another client is still writing: there is nothing to wait for.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    log("file not found");
    return;
  }
  std::string content;
  char chunk[kReadChunk];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    content.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  if (readFailed) errorBox("trouble reading cmdlist");
  logFirstLine();

  auto root = TeskDomNode::createElement("root");
  const std::string parseError = root->parse(content);
  if (!parseError.empty()) {
    rejectLoad("ignoring local command list which doesn't parse", "error parsing command database: " + parseError);
    return;
  }
  TeskDomNode* list = root->findChild("cmdlist");
  if (list == nullptr) {
    rejectLoad("ignoring local command list which doesn't have cmdlist", "cmdlist not found in command database");
    return;
  }
  for (TeskDomNode* child = list->firstChild(); child != nullptr;) {
    TeskDomNode* next = child->nextSibling();
    if (!child->isElement()) TeskDomNode::detach(child);
    child = next;
  }
  const std::string count = list->getAttribute("count");
  const int actual = list->childCount();
  if (decimalValue(count) != actual) {
    debugMessage("commands count mismatch attribute=" + count, true);
    debugMessage(" actual=" + std::to_string(actual), true);
    log("ignoring corrupt local copy");
    return;
  }
  apply(list);
  timestamp_ = list->getAttribute("timestamp");
  log("Loaded commands with timestamp=" + timestamp_);
}

void CommandDatabase::rejectLoad(const std::string& logLine, const std::string& box) {
  log(logLine);
  errorBox(box);
}

void CommandDatabase::logFirstLine() {
  std::FILE* file = std::fopen(cachePath_.c_str(), "rb");
  if (file == nullptr) {
    log("file not found");
    return;
  }
  char buffer[kFirstLineLength];
  const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  std::string line(buffer, got);
  if (const auto end = line.find('\n'); end != std::string::npos) line.resize(end);
  log("first line " + line);
}

}  // namespace kestrane
