#pragma once
#include <string>

namespace kestrane {

class TeskDomNode;

// Scoped tracker around one settings node edited in place: when the node's markup changed during
// the tracker's life, it records a replacement of the whole node (when its section is kept on the
// server) and marks the store dirty. Nobody is told from here; callers apply when they need
// that. A null node makes it inert.
class SettingsChange {
 public:
  explicit SettingsChange(TeskDomNode* node);
  ~SettingsChange();
  SettingsChange(const SettingsChange&) = delete;
  SettingsChange& operator=(const SettingsChange&) = delete;

 private:
  TeskDomNode* node_;
  bool serverStored_ = false;
  std::string before_;
  std::string beforeTags_;
};

}  // namespace kestrane
