#pragma once
// The verbs the server offers on game objects: command entries keyed by their "coord", merged
// from the server's "cmdlist" tags and kept in a cache file per character ("cmdlist1.xml"), so
// that at the next login the server need only send what changed since the cached time stamp.
// Server menus and link clicks look entries up here and run them.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kestrane/platform/Singleton.h"

namespace kestrane {

class TeskDomNode;

class CommandDatabase : public Singleton<CommandDatabase> {
 public:
  static constexpr const char* kCacheFileName = "cmdlist1.xml";

  // Client-wide, on the singleton list (exists() and destroyInstance() come from Singleton).
  static CommandDatabase& instance() { return obtain(); }

  ~CommandDatabase();

  // Reads the cache file at path (which becomes the cache path) and merges it; a cache that is
  // missing, unreadable as markup, or whose count does not match is ignored, and the database
  // keeps what it had.
  void load(const std::string& path);
  // Sets the time stamp and writes the cache file whole.
  void save(const std::string& timestamp);
  // Merges the list's child elements (each replaces the entry of its "coord"); the list keeps its
  // other children.
  void apply(TeskDomNode* list);
  // Drops every entry; the time stamp becomes "1", so the server sends the whole list again.
  void clear();

  const TeskDomNode* find(const std::string& coord) const;
  // The entry named by the element's "coord" (the empty key when it has none).
  const TeskDomNode* findFor(const TeskDomNode& element) const;

  // One line of the database's log: cache path + ".log" while debug output is on. Lines before
  // the room window exists wait for debug output to come on; later ones are dropped while off.
  void log(const std::string& message);

  // Runs an entry for an object: fills its command with the object's id, noun and extra value,
  // sends it and echoes its menu text with the object's link (when there is one).
  static void runCommand(const TeskDomNode* entry, const std::string& idText, const std::string& noun,
                         const std::string& menuExtra, const std::string& commandExtra, const TeskDomNode* link);

  const std::string& timestamp() const { return timestamp_; }
  // Empty until a load named the character's cache file: nothing is written before that.
  const std::string& cachePath() const { return cachePath_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Every entry, in the order of their "coord".
  std::vector<const TeskDomNode*> entriesByCoord() const;
  const std::vector<std::string>& pendingLog() const { return pendingLog_; }

 private:
  friend class Singleton<CommandDatabase>;
  CommandDatabase();
  // The cache file's text: header, one line per entry, "</cmdlist>".
  std::string cacheText() const;
  void logFirstLine();
  void rejectLoad(const std::string& logLine, const std::string& box);
  void keepPending(const std::string& line);

  std::unordered_map<std::string, std::unique_ptr<TeskDomNode>> entries_;
  std::string timestamp_;
  std::string cachePath_;
  std::vector<std::string> pendingLog_;
};

// A click on an object's link that names a database entry ("coord"): runs that entry for the
// object, with "itemNounNotSet" for both item values; link is the clicked element, or null.
void runLinkCommand(const std::string& coord, const std::string& exist, const std::string& noun,
                    const TeskDomNode* link);

// The menu text of an entry for an object: its "menu" with the first "@" replaced by the noun
// (with an empty noun, the "@" and the character after it go) and the first "%" by the extra.
// "<< not found >>" without an entry.
std::string findMenuCommand(const TeskDomNode* entry, std::string_view noun, std::string_view extra);

// The command of an entry for an object: the id goes right after the first "#" (which stays),
// the first "@" becomes the noun and the first "%" the extra. Placeholders are those of the
// template itself: text filled in is never filled again.
std::string fillCommand(std::string_view command, std::string_view idText, std::string_view noun,
                        std::string_view extra);

}  // namespace kestrane
