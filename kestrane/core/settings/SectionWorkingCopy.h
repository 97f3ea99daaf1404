#pragma once
// One section of the settings edited apart from them, as the list dialogs edit theirs: a copy under
// a scratch "fakeSettings" element whose edits are recorded as they are made, and that reaches the
// settings, with its records, only when committed.
#include <memory>
#include <string>

#include "kestrane/core/settings/SettingChanges.h"

namespace kestrane {

class TeskDomNode;

class SectionWorkingCopy {
 public:
  // What a reset, and a missing section, start from: the section of the default settings, or an
  // empty element of the section's name.
  enum class Fresh { Defaults, Empty };

  // A copy of the settings' section, or a fresh one when they have none.
  SectionWorkingCopy(std::string section, Fresh fresh);
  ~SectionWorkingCopy();
  SectionWorkingCopy(const SectionWorkingCopy&) = delete;
  SectionWorkingCopy& operator=(const SectionWorkingCopy&) = delete;

  // The copy; null once committed.
  TeskDomNode* node() const { return node_; }
  // Every edit of the copy goes through these, so that the server's copy learns it.
  SettingChanges& changes() { return changes_; }

  // Puts a fresh copy in place of this one. Its records no longer describe the copy, so a commit
  // then replaces the whole section.
  void reset();
  // Puts a fresh copy in place of this one as a recorded replacement: the records start again
  // from it, so a commit sends the replacement and the edits made after it.
  void resetRecorded();
  // Hands the copy to the settings in place of their section. The caller applies the section.
  void commit();

 private:
  std::unique_ptr<TeskDomNode> makeFresh() const;

  std::string section_;
  Fresh fresh_;
  std::unique_ptr<TeskDomNode> scratch_;
  TeskDomNode* node_ = nullptr;
  SettingChanges changes_;
  bool wasReset_ = false;
};

}  // namespace kestrane
