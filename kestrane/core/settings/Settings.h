#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/settings/SettingChanges.h"
#include "kestrane/core/ui/ColorSources.h"
#include "kestrane/platform/Clock.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class TeskDomNode;

// How a merge treats the children of one kind of section.
struct SectionRule {
  std::vector<std::string> keyAttributes;       // together they identify a child
  std::vector<std::string> requiredAttributes;  // every incoming child must carry them
  int childMode = 0;                            // a matched child's children: 0 kept, 1 replaced, 2 merged
  bool replaceWhole = false;                    // the section is only ever replaced whole
};

// Every user setting of the client as one tree per character, root element "settings", whose
// children are the sections. A section is kept on the server unless it carries "local"; edits of
// server-kept sections become change records that go to the server every 3 seconds. The store is
// also the handler of the server's "settings" tag, registered when the store is first made.
class Settings : public ServerCommandHandler, public Singleton<Settings> {
 public:
  static Settings* instance();
  // exists() and destroyInstance() come from Singleton; the store flushes once more before it goes.

  ~Settings() override;

  // Adopts the tree the server sent.
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;

  // --- tree access. Edits of server-kept sections are recorded as changes for the server.
  TeskDomNode* root() const { return root_.get(); }
  TeskDomNode* findSection(const std::string& name) const;
  // Null when the section or the entry is missing.
  TeskDomNode* findEntry(const std::string& section, const std::string& id) const;
  bool isServerStored(const TeskDomNode* node, const TeskDomNode* top = nullptr) const;
  static std::unique_ptr<TeskDomNode> defaultSection(const std::string& name);
  void setAttribute(const std::string& section, const std::string& name, const std::string& value);
  // Returns the node in its place, or null (and the node is gone) when there is no such section.
  TeskDomNode* addToSection(const std::string& section, std::unique_ptr<TeskDomNode> node);
  TeskDomNode* createEntry(const std::string& section, const std::string& tag, const std::string& id);
  std::unique_ptr<TeskDomNode> removeNode(TeskDomNode* node);
  // Puts node in place of the section of its name. With records, those ready records go to the
  // server in place of a record of the whole replacement.
  void replaceSection(std::unique_ptr<TeskDomNode> node, const SettingChanges* records = nullptr);
  void addToRoot(std::unique_ptr<TeskDomNode> node);
  std::string getMisc(const std::string& name, const std::string& defaultValue = "") const;
  void setMisc(const std::string& name, const std::string& value);
  void removeMisc(const std::string& name);

  // Merges an incoming section (import, upgrades). Returns the message of the check that stopped
  // it ("carriage return not allowed", "missing required attribute"), empty otherwise.
  std::string mergeSection(std::unique_ptr<TeskDomNode> node, bool overwrite);
  static const SectionRule& ruleFor(const std::string& tag);

  void loadDefaults();
  void apply(std::uint32_t flags);
  void activate();

  // --- the local file and the server copy
  // Empty while the settings folder or the player is unknown: then no file is read or written.
  std::string filePath() const;
  // A settings file's "settings" element; none when the file is missing (quietly) or unusable
  // (reported in a box). A mode without "b" reads CR LF line ends as LF.
  static std::unique_ptr<TeskDomNode> readFile(const std::string& path, const char* mode = "rb");
  // The same for the text of a settings file.
  static std::unique_ptr<TeskDomNode> readText(const std::string& text);
  // Drops the attributes of the root or of a section whose start tag cannot be read, so that the
  // store can always mark, version and move what it adopts from a file or the server.
  static void repairTags(TeskDomNode* tree);
  // Writes the tree to the character's file; false when that failed (reported once until a save
  // succeeds again). Nothing to write (no server copy in use, no file known) counts as done.
  bool saveLocal();
  void flushChanges();
  void upload();
  // The tree as the server keeps it: server-kept sections whole, local ones as empty markers.
  std::string serverText(const TeskDomNode* tree) const;
  // Moves sections to local storage, largest first, until the server text fits; true when any moved.
  bool checkServerLimit();
  void setSectionStorage(const std::string& name, bool server);
  void compareWithServer(const TeskDomNode* info);
  void setInstance(const std::string& name);

  SettingChanges& changes() { return changes_; }
  bool dirty() const { return dirty_; }
  void setDirty() { touch(); }
  // Counts the changes to any store, its making and its going included: a reader that keeps
  // something it read (the prompt's style, read on every prompt) reads it again when this moved.
  static std::uint64_t generation() { return changeCount; }
  bool serverSettingsReceived() const { return serverSettingsReceived_; }
  const std::string& playerId() const { return playerId_; }
  void setPlayerId(const std::string& id) { playerId_ = id; }
  // Where the character's file was kept aside when it could not be read; empty when it was not.
  const std::string& keptAsidePath() const { return keptAside_; }
  bool updateTimerRunning() const { return updateTimer_ != 0; }

  // The running client's version, written into the root's "client" on activation.
  static std::string clientVersion;

  static constexpr std::size_t kServerLimit = 999888;
  static constexpr std::int64_t kFlushInterval = 3000;

 private:
  friend class Singleton<Settings>;
  Settings();
  void tearDown() { flushChanges(); }
  void recordOrSet(TeskDomNode* node, const std::string& name, const std::string& value);
  // The server text of a tree, and its largest server-kept section (null when it has none).
  static std::string serverText(const TeskDomNode* tree, TeskDomNode** largest);
  // Moves one section between server and local storage; false when it was there already.
  bool setStorageOf(TeskDomNode* section, bool server);
  // The character's own file; one that is there but cannot be used is kept aside first, so that
  // the next save never writes over it.
  std::unique_ptr<TeskDomNode> readOwnFile();
  void keepAside(const std::string& path);
  void upgradeFrom(const std::string& oldVersion);
  void stopUpdateTimer();
  void touch() {
    dirty_ = true;
    ++changeCount;
  }

  static inline std::uint64_t changeCount = 0;
  std::unique_ptr<TeskDomNode> root_;
  SettingChanges changes_;
  bool dirty_ = false;
  bool serverSettingsReceived_ = false;
  std::string playerId_;
  bool flushing_ = false;
  bool saveFailureShown_ = false;
  std::string keptAside_;
  // A file that could not be read nor kept aside: never written over.
  std::string untouchable_;
  platform::TimerService::TimerId updateTimer_ = 0;
  // Colour texts find palette and preset entries here while the store lives.
  SettingsLookupInstallation lookup_;
};

// The palette entry whose id is the decimal value of text, for 0 to 255; none otherwise. Looked
// up in the current tree each time, so that a replaced palette never leaves a stale entry behind.
TeskDomNode* paletteEntry(const std::string& text);

}  // namespace kestrane
