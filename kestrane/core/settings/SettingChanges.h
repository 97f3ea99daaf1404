#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace kestrane {

class TeskDomNode;

// Change records for the server's copy of the settings: one text to which each edit appends a
// record wrapped in the start tags of the sections that hold the node (and their end tags), so
// that the server finds the place. Each operation edits the tree and records the edit.
class SettingChanges {
 public:
  // Appends node to parent, then records the addition.
  void recordAdd(TeskDomNode* parent, std::unique_ptr<TeskDomNode> node);
  // Records the removal, then detaches node from parent and hands it to the caller.
  std::unique_ptr<TeskDomNode> recordDelete(TeskDomNode* parent, TeskDomNode* node);
  void setAttribute(TeskDomNode* node, const std::string& name, const std::string& value);
  void removeAttribute(TeskDomNode* node, const std::string& name);
  // Records that node replaced what oldText gives (usually the node's start and end tags before).
  void recordReplace(const TeskDomNode* node, const std::string& oldText);
  // Puts newNode where oldNode is and records it; oldNode goes to the caller.
  std::unique_ptr<TeskDomNode> replaceChild(std::unique_ptr<TeskDomNode> newNode, TeskDomNode* oldNode);

  // Appends records prepared elsewhere.
  void append(const std::string& records);

  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  // The records grew past kMaxBytes (no flush took them meanwhile) and were dropped: the whole
  // tree must go to the server in their place.
  bool overflowed() const { return overflowed_; }
  void clear() {
    text_.clear();
    overflowed_ = false;
  }

  // As much as the server keeps of a whole tree: past it, the tree itself is the smaller message.
  static constexpr std::size_t kMaxBytes = 999888;

 private:
  void record(const TeskDomNode* node, const char* kind, const std::string& body);
  void checkSize();

  std::string text_;
  bool overflowed_ = false;
};

}  // namespace kestrane
