/*
 * Compares one node's markup at both ends of a scope, so the node must outlive the tracker, whose
 * destructor reads it again.
 */
#include "kestrane/core/settings/SettingsChange.h"

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

SettingsChange::SettingsChange(TeskDomNode* node) : node_(node) {
  if (node_ == nullptr) return;
  serverStored_ = Settings::instance()->isServerStored(node_);
  before_ = node_->getMarkup();
  beforeTags_ = node_->getTagMarkup();
}

SettingsChange::~SettingsChange() {
  if (node_ == nullptr) return;
  const std::string now = node_->getMarkup();
  // Edits that cancel out, such as 1 to 2 and back, leave no record.
  if (now == before_) return;
  Settings* settings = Settings::instance();
  // Storage and tags are those seen at construction, before the edit.
  if (serverStored_) settings->changes().recordReplace(node_, beforeTags_);
  debugMessage("Settings change: ", true);
  debugMessage(now, true);
  settings->setDirty();
}

}  // namespace kestrane
