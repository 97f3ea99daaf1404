#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/Reports.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/ui/Crc32.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

bool isLocal(const TeskDomNode* section) { return section->queryAttribute("local").has_value(); }

// What the server keeps of a local section: an empty element of its name marked "local".
std::unique_ptr<TeskDomNode> localMarker(const std::string& name) {
  auto marker = TeskDomNode::createElement(name);
  marker->setAttribute("local", "");
  return marker;
}

// Holds the flush guard for one flush, however it ends.
class FlushGuard {
 public:
  explicit FlushGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlushGuard() { flag_ = false; }
  FlushGuard(const FlushGuard&) = delete;
  FlushGuard& operator=(const FlushGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

std::string Settings::serverText(const TeskDomNode* tree) const { return serverText(tree, nullptr); }

std::string Settings::serverText(const TeskDomNode* tree, TeskDomNode** largest) {
  std::string text;
  std::size_t largestSize = 0;
  if (largest != nullptr) *largest = nullptr;
  for (TeskDomNode* s = tree->firstChild(); s != nullptr; s = s->nextSibling()) {
    if (!s->isElement()) continue;
    if (isLocal(s)) {
      text += localMarker(s->getName())->getMarkup();
      continue;
    }
    const std::string markup = s->getMarkup();
    if (largest != nullptr && markup.size() > largestSize) {
      largestSize = markup.size();
      *largest = s;
    }
    text += markup;
  }
  return text;
}

void Settings::setSectionStorage(const std::string& name, bool server) {
  if (TeskDomNode* section = findSection(name)) setStorageOf(section, server);
}

bool Settings::setStorageOf(TeskDomNode* section, bool server) {
  const auto marker = localMarker(section->getName());
  if (!server && !isLocal(section)) {
    // The server's copy of the section becomes the empty marker.
    const std::string old = section->getTagMarkup();
    section->setAttribute("local", "");
    changes_.recordReplace(marker.get(), old);
    touch();
    return true;
  }
  if (server && isLocal(section)) {
    // The server's marker becomes the whole section.
    section->removeAttribute("local");
    changes_.recordReplace(section, marker->getMarkup());
    touch();
    return true;
  }
  return false;
}

bool Settings::checkServerLimit() {
  bool moved = false;
  TeskDomNode* largest = nullptr;
  std::string text = serverText(root_.get(), &largest);
  // One section per round, largest first. The section itself is moved, not the first of its
  // name (a tree may hold two), and a round that moves nothing ends the loop.
  while (text.size() > kServerLimit && largest != nullptr) {
    debugMessage("total size of settings on server=" + std::to_string(text.size()), true);
    if (!setStorageOf(largest, false)) break;
    moved = true;
    reports().message(
        "Error", "Your settings have grown larger than the limit for storage on the server.  " + largest->getName() +
                     " has been switched to local.  This can be changed in the settings location dialog.");
    text = serverText(root_.get(), &largest);
  }
  return moved;
}

void Settings::upload() {
  changes_.clear();
  if (!saveLocal()) touch();  // tried again at the next flush
  const std::string text = root_->startTag() + serverText(root_.get()) + root_->endTag();
  streamWindowText().appendTextToWindow("uploading settings", "smain", true);
  linkHooks().write("<db>" + text);
}

void Settings::flushChanges() {
  if (!serverSettingsReceived_ || flushing_) return;
  FlushGuard guard(flushing_);  // a box shown below runs timers, which must not flush again
  if (changes_.overflowed()) {
    // Too many records piled up while none could go: the whole tree goes in their place.
    touch();
    checkServerLimit();
    upload();
  } else if (!changes_.empty()) {
    const std::string records = changes_.text();
    touch();
    const bool moved = checkServerLimit();
    changes_.clear();
    if (moved)
      upload();
    else
      linkHooks().write("<stgupd>" + records);
  }
  // A failed save keeps the tree dirty, so the next flush tries again.
  if (dirty_) dirty_ = !saveLocal();
}

void Settings::compareWithServer(const TeskDomNode* info) {
  std::unique_ptr<TeskDomNode> fromFile = readOwnFile();
  const TeskDomNode* local = fromFile ? fromFile.get() : root_.get();

  const std::string major = info->getAttribute("major");
  if (!major.empty() && major != local->getAttribute("major")) {
    linkHooks().write("<sendSettings/>");  // the server answers with its tree
    return;
  }

  const std::uint32_t crc = crc32(serverText(local));
  if (fromFile) {
    root_ = std::move(fromFile);
    changes_.clear();
  }
  linkHooks().sendCommand("", false, true);
  activate();

  if (info->getAttribute("crc") != std::to_string(crc)) {
    checkServerLimit();
    upload();
  } else {
    debugMessage("local and server settings match", true);
  }
}

}  // namespace kestrane
