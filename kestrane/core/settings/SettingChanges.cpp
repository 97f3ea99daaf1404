/*
 * Edits the settings tree and writes down each edit as text for the server. The mutating calls end
 * in record(), which reads the node's ancestors, so the node must be in the tree at that moment.
 * Past the size limit the text is dropped, and nothing more is recorded until clear().
 */
#include "kestrane/core/settings/SettingChanges.h"

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

void SettingChanges::checkSize() {
  // A text of exactly 999888 bytes is kept; one byte more drops it all.
  if (text_.size() <= kMaxBytes) return;
  std::string().swap(text_);  // the memory goes too
  overflowed_ = true;
}

void SettingChanges::append(const std::string& records) {
  if (overflowed_) return;
  text_ += records;
  checkSize();
}

// Adding "<m/>" to a section "misc" gives "<misc><<a><m/></<a></misc>".
void SettingChanges::record(const TeskDomNode* node, const char* kind, const std::string& body) {
  if (overflowed_) return;
  // The root "settings" element has no parent, so it never shows among the wrapping tags.
  text_ += node->ancestorStartTags();
  text_ += "<<";
  text_ += kind;
  text_ += '>';
  text_ += body;
  text_ += "</<";
  text_ += kind;
  text_ += '>';
  text_ += node->ancestorEndTags();
  checkSize();
}

void SettingChanges::recordAdd(TeskDomNode* parent, std::unique_ptr<TeskDomNode> node) {
  // Appended first, since the record needs the new parent's tags.
  TeskDomNode* added = parent->appendChild(std::move(node));
  record(added, "a", added->getMarkup());
}

std::unique_ptr<TeskDomNode> SettingChanges::recordDelete(TeskDomNode* parent, TeskDomNode* node) {
  if (node->parent() != parent) return nullptr;
  // Recorded before the detach, while the ancestors can still be reached.
  record(node, "d", node->getTagMarkup());
  return TeskDomNode::detach(node);
}

void SettingChanges::setAttribute(TeskDomNode* node, const std::string& name, const std::string& value) {
  // The body holds the node's tags before the edit, then after it.
  std::string body = node->getTagMarkup();
  node->setAttribute(name, value);
  body += node->getTagMarkup();
  record(node, "m", body);
}

void SettingChanges::removeAttribute(TeskDomNode* node, const std::string& name) {
  std::string body = node->getTagMarkup();
  node->removeAttribute(name);
  body += node->getTagMarkup();
  record(node, "m", body);
}

void SettingChanges::recordReplace(const TeskDomNode* node, const std::string& oldText) {
  record(node, "r", oldText + node->getMarkup());
}

std::unique_ptr<TeskDomNode> SettingChanges::replaceChild(std::unique_ptr<TeskDomNode> newNode, TeskDomNode* oldNode) {
  const std::string oldTags = oldNode->getTagMarkup();
  // The node's address outlives the release below and serves for the record once the node is
  // placed.
  TeskDomNode* placed = newNode.get();
  std::unique_ptr<TeskDomNode> old = oldNode->parent()->replaceChild(newNode.release(), oldNode);
  recordReplace(placed, oldTags);
  return old;
}

}  // namespace kestrane
