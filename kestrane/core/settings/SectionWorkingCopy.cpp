#include "kestrane/core/settings/SectionWorkingCopy.h"

#include <utility>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

SectionWorkingCopy::SectionWorkingCopy(std::string section, Fresh fresh)
    : section_(std::move(section)), fresh_(fresh), scratch_(TeskDomNode::createElement("fakeSettings")) {
  const TeskDomNode* current = Settings::instance()->findSection(section_);
  node_ = scratch_->appendChild(current != nullptr ? current->clone(true) : makeFresh());
}

SectionWorkingCopy::~SectionWorkingCopy() = default;

std::unique_ptr<TeskDomNode> SectionWorkingCopy::makeFresh() const {
  std::unique_ptr<TeskDomNode> made = fresh_ == Fresh::Defaults ? Settings::defaultSection(section_) : nullptr;
  return made != nullptr ? std::move(made) : TeskDomNode::createElement(section_);
}

void SectionWorkingCopy::reset() {
  TeskDomNode::detach(node_);  // deleted on return
  node_ = scratch_->appendChild(makeFresh());
  wasReset_ = true;
}

void SectionWorkingCopy::resetRecorded() {
  changes_.clear();
  std::unique_ptr<TeskDomNode> fresh = makeFresh();
  TeskDomNode* placed = fresh.get();
  changes_.replaceChild(std::move(fresh), node_);  // the old copy is deleted on return
  node_ = placed;
}

void SectionWorkingCopy::commit() {
  if (node_ == nullptr) return;
  // The records describe the edits since a reset only: after one, the whole section is replaced.
  Settings::instance()->replaceSection(TeskDomNode::detach(node_), wasReset_ ? nullptr : &changes_);
  node_ = nullptr;
}

}  // namespace kestrane
