/*
 * Holds the character's settings as one tree of sections and keeps the server's copy in step
 * through change records. Edits go through methods that ask isServerStored: a section marked
 * "local" is changed without a record. The server's "settings" element arrives in handle, which
 * merges it with the client's own tree and then calls activate; that upgrades old content, applies
 * the result and starts the flush timer. apply fills gaps from the defaults before it tells the
 * setting users. changeCount moves as the tree changes, for readers that keep what they found.
 */
#include "kestrane/core/settings/Settings.h"

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/EntryPoint.h"
#include "kestrane/core/messages/Reports.h"
#include "kestrane/core/settings/DefaultSettings.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/ui/ColorSources.h"
#include "kestrane/core/ui/SkinObjects.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/Services.h"
#include "kestrane/version.h"

namespace kestrane {
namespace {

bool hasAttribute(const TeskDomNode* node, const char* name) { return node->queryAttribute(name).has_value(); }

// The value of an "id" written first in the start tag, as the attribute scan reads it, without
// the scan: entries carry their id first, and every prompt looks one up. False when the first
// attribute is not spelled so (the scan decides then).
bool leadingIdValue(std::string_view tag, std::string_view& value) {
  std::size_t blank = 0;
  while (blank < tag.size() && tag[blank] != ' ') ++blank;
  // In '<m id="x">' the blank is at 2, so "id=" stands at 3 to 5, the quote at 6 and the value
  // from 7. A tag without a blank puts open past the end and fails the next test.
  const std::size_t open = blank + 4;
  if (open >= tag.size() || tag.compare(blank + 1, 3, "id=") != 0) return false;
  const char quote = tag[open];
  if (quote != '\'' && quote != '"') return false;
  std::size_t close = open + 1;
  while (close < tag.size() && tag[close] != quote) ++close;
  if (close == tag.size()) return false;
  value = tag.substr(open + 1, close - open - 1);
  return true;
}

// Parses one of the built-in texts under a scratch element; a fault in it is logged and whatever
// parsed is used.
std::unique_ptr<TeskDomNode> parseBuiltIn(const char* text, const char* complaint) {
  auto scratch = TeskDomNode::createElement("root");
  const std::string error = scratch->parse(text);
  if (!error.empty()) debugMessage(complaint + error, true);
  return scratch;
}

// What colour resolution and the preset styles read of the store.
class StoreLookup : public SettingsLookup {
 public:
  const TeskDomNode* findEntry(std::string_view section, std::string_view id) override {
    // Asks exists() first, because instance() would create the whole store just to answer a
    // lookup.
    return Settings::exists() ? Settings::instance()->findEntry(std::string(section), std::string(id)) : nullptr;
  }
  const TeskDomNode* paletteEntry(std::string_view indexText) override {
    return kestrane::paletteEntry(std::string(indexText));
  }
};

}  // namespace

std::string Settings::clientVersion = KESTRANE_VERSION_STRING;

// Creates the store on first use. Calls made from inside that first apply find it already created
// and do not apply again.
Settings* Settings::instance() {
  bool created = false;
  Settings& settings = obtain(&created);
  // The store is the instance before it applies, so that users reached from the apply see it.
  if (created) settings.apply(kSettingsAll);
  return &settings;
}

Settings::Settings()
    : ServerCommandHandler("settings"),
      root_(TeskDomNode::createElement("settings")),
      lookup_(std::make_shared<StoreLookup>()) {
  ++changeCount;
}

Settings::~Settings() {
  stopUpdateTimer();
  // Nodes found in this store die with it, so the count moves here as it does on construction.
  ++changeCount;
}

TeskDomNode* Settings::findSection(const std::string& name) const { return root_->findChild(name); }

// Gives the first entry with the id, or null when the section or the entry is missing.
TeskDomNode* Settings::findEntry(const std::string& section, const std::string& id) const {
  const TeskDomNode* s = findSection(section);
  if (s == nullptr) return nullptr;
  // Every prompt looks an entry up: ids are compared where they stand in the start tag, and only
  // an escaped one (or a tag that cannot be read, which reports itself) is copied to be read.
  for (TeskDomNode* c = s->firstChild(); c != nullptr; c = c->nextSibling()) {
    if (!c->isElement()) continue;
    std::string_view value;
    // The quick read fails when another attribute comes first, or on a tab or double blank; the
    // full scan then finds where the value stands.
    if (!leadingIdValue(c->startTag(), value)) {
      std::size_t start = 0;
      std::size_t length = 0;
      bool found = false;
      try {
        found = c->findAttribute("id", start, length);
      } catch (const AttributeSyntaxError&) {
        if (c->queryAttribute("id") == id) return c;
        continue;
      }
      if (!found) continue;
      value = std::string_view(c->startTag()).substr(start, length);
    }
    // A stored "a&amp;b" matches the id "a&b"; without an ampersand the raw text is already the
    // value.
    if (value.find('&') == std::string_view::npos ? value == id : TeskDomNode::unescape(value) == id) return c;
  }
  return nullptr;
}

// Climbs from the node to the section that holds it, the direct child of top, and lets that
// section's "local" attribute decide. A key deep inside "macros" thus follows the mark on "macros"
// itself. The top node counts as not stored.
bool Settings::isServerStored(const TeskDomNode* node, const TeskDomNode* top) const {
  if (top == nullptr) top = root_.get();
  if (node == nullptr || node == top) return false;
  while (node->parent() != nullptr && node->parent() != top) node = node->parent();
  if (node->parent() != top) return false;  // not inside this tree
  return !hasAttribute(node, "local");
}

// Parses the default text anew on each call, so the caller owns the section and may change it
// freely.
std::unique_ptr<TeskDomNode> Settings::defaultSection(const std::string& name) {
  auto scratch = parseBuiltIn(defaultSettingsText(), "bad default settings: ");
  return TeskDomNode::detach(scratch->findChild(name));
}

// Picks the recorded or the plain edit; both count as a change of the store.
void Settings::recordOrSet(TeskDomNode* node, const std::string& name, const std::string& value) {
  if (isServerStored(node))
    changes_.setAttribute(node, name, value);
  else
    node->setAttribute(name, value);
  touch();
}

void Settings::setAttribute(const std::string& section, const std::string& name, const std::string& value) {
  if (TeskDomNode* s = findSection(section)) recordOrSet(s, name, value);
}

TeskDomNode* Settings::addToSection(const std::string& section, std::unique_ptr<TeskDomNode> node) {
  TeskDomNode* s = findSection(section);
  // With no such section the node is deleted and the caller gets null.
  if (s == nullptr || node == nullptr) return nullptr;
  touch();
  TeskDomNode* added = node.get();
  if (isServerStored(s))
    changes_.recordAdd(s, std::move(node));
  else
    s->appendChild(std::move(node));
  return added;
}

// Does not look for an entry that already has the id; findEntry would go on giving the earlier
// one.
TeskDomNode* Settings::createEntry(const std::string& section, const std::string& tag, const std::string& id) {
  auto entry = TeskDomNode::createElement(tag);
  entry->setAttribute("id", id);
  return addToSection(section, std::move(entry));
}

std::unique_ptr<TeskDomNode> Settings::removeNode(TeskDomNode* node) {
  // Null is accepted, so removeMisc can pass on a lookup that found nothing.
  if (node == nullptr || node->parent() == nullptr) return nullptr;
  touch();
  // The question must come before the detach, since isServerStored climbs through the parents. The
  // caller owns the removed node; ignoring the result deletes it.
  if (isServerStored(node)) return changes_.recordDelete(node->parent(), node);
  return TeskDomNode::detach(node);
}

// Takes the place of the section with the same name, or adds it when there is none. The records,
// if given, must describe how the old section became this node.
void Settings::replaceSection(std::unique_ptr<TeskDomNode> node, const SettingChanges* records) {
  if (node == nullptr) return;
  TeskDomNode* old = findSection(node->getName());
  if (old == nullptr) {
    addToRoot(std::move(node));
    return;
  }
  touch();
  if (!isServerStored(old)) {
    root_->replaceChild(node.release(), old);  // the old section is deleted on return
    return;
  }
  // Records that overflowed were dropped: the whole replacement is recorded instead.
  if (records == nullptr || records->overflowed()) {
    changes_.replaceChild(std::move(node), old);
    return;
  }
  // The edits are already in the new node, so the tree is swapped without a record and the edits'
  // own records are sent in place of the whole section.
  root_->replaceChild(node.release(), old);
  changes_.append(records->text());
}

void Settings::addToRoot(std::unique_ptr<TeskDomNode> node) {
  if (node == nullptr) return;
  // Recorded without asking isServerStored: a section new to the root is reported to the server.
  changes_.recordAdd(root_.get(), std::move(node));
  touch();
}

std::string Settings::getMisc(const std::string& name, const std::string& defaultValue) const {
  const TeskDomNode* entry = findEntry("misc", name);
  if (entry == nullptr) return defaultValue;
  // The default also serves for an entry without a "value"; a value that is present but empty is
  // returned as it is.
  return entry->queryAttribute("value").value_or(defaultValue);
}

void Settings::setMisc(const std::string& name, const std::string& value) {
  if (TeskDomNode* entry = findEntry("misc", name)) {
    SettingsChange change(entry);
    entry->setAttribute("value", value);
    return;
  }
  auto entry = TeskDomNode::createElement("m");
  entry->setAttribute("id", name);
  // The value is set before the entry is added, since the record takes the markup as it stands at
  // that moment.
  entry->setAttribute("value", value);
  addToSection("misc", std::move(entry));
}

void Settings::removeMisc(const std::string& name) { removeNode(findEntry("misc", name)); }

// Fills gaps only and leaves present entries' values alone, so it can run at every apply. It also
// means that a default section, preset or option taken out of the store comes back at the next
// apply.
void Settings::loadDefaults() {
  ++changeCount;
  auto defaults = parseBuiltIn(defaultSettingsText(), "bad default settings: ");
  const std::optional<int> screenWidth = screenInfo().primaryScreenWidth();
  // A width of 1023 takes the replacements and 1024 does not; an unknown width keeps the normal
  // sections.
  if (screenWidth && *screenWidth < 1024) {
    auto lowRes = parseBuiltIn(lowResSettingsText(), "bad low-res settings: ");
    // Each round detaches the first child, so the loop ends when the scratch tree is empty.
    while (TeskDomNode* section = lowRes->firstChild()) {
      auto replacement = TeskDomNode::detach(section);
      if (TeskDomNode* old = defaults->findChild(replacement->getName()))
        defaults->replaceChild(replacement.release(), old);
      else
        defaults->appendChild(std::move(replacement));
    }
  }

  for (TeskDomNode* section = defaults->firstChild(); section != nullptr;) {
    // Read first, because adding the section to the store takes it out of this list.
    TeskDomNode* next = section->nextSibling();
    if (section->isElement() && findSection(section->getName()) == nullptr) addToRoot(TeskDomNode::detach(section));
    section = next;
  }

  // Found here only if the store had its own "presets": a missing section was moved over whole
  // above and needs no filling. The same holds for "options".
  if (const TeskDomNode* presets = defaults->findChild("presets")) {
    for (const TeskDomNode* p = presets->firstChild(); p != nullptr; p = p->nextSibling()) {
      if (!p->isElement()) continue;
      const std::string id = p->getAttribute("id");
      TeskDomNode* mine = findEntry("presets", id);
      if (mine == nullptr)
        addToSection("presets", p->clone(true));
      else if (id == "link" && !hasAttribute(mine, "ulcolor"))
        recordOrSet(mine, "ulcolor", "skin");
    }
  }
  if (const TeskDomNode* options = defaults->findChild("options")) {
    for (const TeskDomNode* o = options->firstChild(); o != nullptr; o = o->nextSibling()) {
      if (o->isElement() && findEntry("options", o->getAttribute("id")) == nullptr)
        addToSection("options", o->clone(true));
    }
  }
  TeskDomNode* scripts = findSection("scripts");
  // Set on the node directly, so this makes no change record.
  if (scripts != nullptr && scripts->getAttribute("prefix").empty()) scripts->setAttribute("prefix", ".");
}

TeskDomNode* paletteEntry(const std::string& text) {
  if (!Settings::exists()) return nullptr;
  const int n = stringToInt(text);
  // The palette has indices 0 to 255; anything else finds nothing.
  if (n < 0 || n > 255) return nullptr;
  const TeskDomNode* palette = Settings::instance()->findSection("palette");
  if (palette == nullptr) return nullptr;
  TeskDomNode* found = nullptr;  // a later entry with the same id wins
  for (TeskDomNode* c = palette->firstChild(); c != nullptr; c = c->nextSibling()) {
    // Compared as numbers, not as text, and without stopping at the first match.
    if (c->isElement() && stringToInt(c->getAttribute("id")) == n) found = c;
  }
  return found;
}

// Brings the rest of the client in line with the tree. The defaults come first, so that the checks
// below and the users see a filled store, and the users are told last, after unused toggles have
// gone.
void Settings::apply(std::uint32_t flags) {
  ++changeCount;
  loadDefaults();

  if (const TeskDomNode* palette = findSection("palette")) {
    for (const TeskDomNode* c = palette->firstChild(); c != nullptr; c = c->nextSibling()) {
      if (!c->isElement()) continue;
      const int n = stringToInt(c->getAttribute("id"));
      // The entry is reported but stays in the tree; paletteEntry refuses such an index, so it is
      // not found by number.
      if (n < 0 || n >= 256) reports().message("Error", "bad id in palette setting " + c->getMarkup());
    }
  }

  // Without a skin to ask, every toggle would look unused: they are left alone then.
  if (TeskDomNode* toggles = findSection("toggles")) {
    for (TeskDomNode* c = toggles->firstChild(); c != nullptr;) {
      TeskDomNode* next = c->nextSibling();
      // Discards on an answer of false alone. Writing this as a plain negation could also take in
      // the answer given without a skin.
      if (c->isElement() && skinObjects().setToggle(c->getAttribute("id"), c->getAttribute("state") == "t") == false) {
        debugMessage("discarding unused setting " + c->getMarkup(), true);
        TeskDomNode::detach(c);  // deleted on return
      }
      c = next;
    }
  }

  // The highlights, the macro keys and the text windows' options read their own sections as they hear of it.
  notifySettingUsers(flags);
}

void Settings::upgradeFrom(const std::string& oldVersion) {
  const std::uint64_t old = parseVersionNumber(oldVersion.empty() ? "0.0.0.0" : oldVersion);
  // The upper half holds the first two numbers: 1.0 gives 0x00010000 and goes on, 1.1 gives
  // 0x00010001 and returns.
  if ((old >> 32) > 0x00010000u) return;  // above 1.0: nothing to bring forward
  if (old < parseVersionNumber("1.0.1.9")) {
    const std::string problem = mergeSection(defaultSection("macros"), false);
    if (!problem.empty()) debugMessage(problem, true);
  }
  if (old < parseVersionNumber("1.0.1.18")) {
    TeskDomNode* set = findEntry("macros", "0");
    // Only a set "0" without a Shift-Esc binding gets the default one, so the player's own binding
    // is kept.
    if (set != nullptr && set->findChildByAttribute("key", "Shift-Esc") == nullptr) {
      auto macros = defaultSection("macros");
      const TeskDomNode* defaults = macros ? macros->findChildByAttribute("id", "0") : nullptr;
      if (TeskDomNode* binding = defaults ? defaults->findChildByAttribute("key", "Shift-Esc") : nullptr)
        set->appendChild(TeskDomNode::detach(binding));
    }
  }
}

// Puts a newly placed tree to use: upgrade, apply, then, for a known player, flushing to the
// server. The upgrade comes before apply so that users read the converted sections.
void Settings::activate() {
  const std::optional<std::string> oldVersion = root_->queryAttribute("client");
  // A missing "client" attribute also compares unequal, so such settings are upgraded from an
  // empty version.
  if (oldVersion != clientVersion) {
    changes_.setAttribute(root_.get(), "client", clientVersion);
    touch();
    TeskDomNode* keys = findSection("keys");
    if (keys != nullptr && findSection("macros") == nullptr) {
      // Settings from before key sets: the old bindings become set "0".
      auto oldKeys = changes_.recordDelete(root_.get(), keys);
      oldKeys->setAttribute("id", "0");
      oldKeys->setAttribute("name", "(default)");
      auto wrapper = TeskDomNode::createElement("macros");
      wrapper->appendChild(std::move(oldKeys));
      // The default macros go in first and the old bindings are merged into them, so the upgrade
      // steps below find a "macros" section to work on.
      addToRoot(defaultSection("macros"));
      const std::string problem = mergeSection(std::move(wrapper), true);
      if (!problem.empty()) debugMessage(problem, true);
    }
    upgradeFrom(oldVersion.value_or(""));
  }

  apply(kSettingsAll);

  // Without a real player id the settings are applied but no flush timer is started.
  if (!playerId_.empty() && playerId_ != "0") {
    serverSettingsReceived_ = true;
    // This can run again for a later settings element; a running timer is kept.
    if (updateTimer_ == 0)
      updateTimer_ = platform::Services::instance().timers().startTimer(kFlushInterval, [] {
        // What failed is tried again on the next tick.
        atEntryPoint("settings flush", [] {
          // Looks the store up at each tick instead of capturing this, and uses existing() so that
          // a late tick does not create a new store.
          if (Settings* settings = existing()) settings->flushChanges();
        });
      });
    const long major = stringToInt(root_->getAttribute("major"));
    // Raised at each activation, "4" becoming "5", and recorded so that the server's copy gets the
    // new number.
    changes_.setAttribute(root_.get(), "major", std::to_string(major + 1));
    touch();
    macrosButton().ensure();
  }
}

// Checks the root and its direct children, whose attributes steer the merge. Deeper entries are
// left as they are; findEntry copes with an unreadable one when it meets it.
void Settings::repairTags(TeskDomNode* tree) {
  auto readable = [](const TeskDomNode* node) {
    try {
      auto scratch = TeskDomNode::createElement("scratch");
      // The copy itself is thrown away; it is made because copying has to read each attribute and
      // throws on a tag it cannot read.
      node->copyAttributes(*scratch);
      return true;
    } catch (const AttributeSyntaxError&) {
      return false;
    }
  };
  auto repair = [&](TeskDomNode* node) {
    if (readable(node)) return;
    debugMessage("unreadable settings tag dropped its attributes: " + node->startTag(), true);
    node->rebuildStartTag();
  };
  repair(tree);
  for (TeskDomNode* s = tree->firstChild(); s != nullptr; s = s->nextSibling()) {
    if (s->isElement()) repair(s);
  }
}

void Settings::stopUpdateTimer() {
  // Zero means no timer, so a second call does nothing.
  if (updateTimer_ == 0) return;
  platform::Services::instance().timers().stopTimer(updateTimer_);
  updateTimer_ = 0;
}

// Merges the server's settings with the client's own. The local tree is completed first, then set
// aside while the server's element becomes the root, and its sections are sorted in one by one.
// The element is kept, so nothing goes back to the text flow.
TeskDomNode* Settings::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  ++changeCount;
  linkHooks().sendCommand("", false, true);

  // Without a file of its own the client goes on with the tree it already has.
  if (auto fromFile = readOwnFile()) root_ = std::move(fromFile);
  // Completes the local tree, so that a default section the server lacks can be supplied by the
  // loop below.
  loadDefaults();
  // The records so far describe the local tree; against the server's tree they would be wrong.
  changes_.clear();
  // Leaves root_ null until the element is taken, so nothing between may search the store.
  std::unique_ptr<TeskDomNode> local = std::move(root_);

  root_ = take(element);
  // Must come before the merge: queryAttribute gives a text even for an unreadable tag, so such a
  // section would seem to carry "local" and lose to the client's copy.
  repairTags(root_.get());

  for (TeskDomNode* s = local->firstChild(); s != nullptr;) {
    TeskDomNode* next = s->nextSibling();
    if (s->isElement()) {
      const std::string name = s->getName();
      TeskDomNode* theirs = findSection(name);
      // A server section without "local" wins and the client's is dropped; one with "local" is a
      // mere marker for the client's copy; a section the server lacks is added and recorded.
      if (theirs != nullptr && !hasAttribute(theirs, "local")) {
        debugMessage("using server " + name, true);
      } else if (theirs != nullptr) {
        debugMessage("using local " + name, true);
        auto mine = TeskDomNode::detach(s);
        // The mark is set again because the server's marker goes; without it, later edits of this
        // section would be recorded for the server.
        mine->setAttribute("local", "");
        root_->replaceChild(mine.release(), theirs);  // the server's marker is deleted on return
      } else {
        debugMessage("using local " + name, true);
        addToRoot(TeskDomNode::detach(s));
      }
    }
    s = next;
  }
  local.reset();
  touch();
  // Comes last, since it upgrades, applies and counts up the merged tree.
  activate();
  return nullptr;
}

}  // namespace kestrane
