#pragma once
// Test double for the per-user folders: a fresh temporary folder of the test's own (its
// configuration and data folders inside), removed with everything in it when the object goes, so
// that no test reads or writes the player's own folders.
#include <string>

#include "support/kestrane/platform/FixedUserFolders.h"

namespace kestrane::platform {

class TemporaryUserFolders : public UserFolders {
 public:
  TemporaryUserFolders();
  ~TemporaryUserFolders() override;
  TemporaryUserFolders(const TemporaryUserFolders&) = delete;
  TemporaryUserFolders& operator=(const TemporaryUserFolders&) = delete;

  std::string configFolder() const override { return folders_.configFolder(); }
  std::string dataFolder() const override { return folders_.dataFolder(); }

 private:
  std::string root_;
  FixedUserFolders folders_;
};

}  // namespace kestrane::platform
