#pragma once
// Test double for the per-user folders: a fixed folder, so that tests point the client at a
// temporary folder.
#include <string>

#include "kestrane/platform/UserFolders.h"

namespace kestrane::platform {

class FixedUserFolders : public UserFolders {
 public:
  explicit FixedUserFolders(std::string configFolder);
  std::string configFolder() const override { return folder_; }

 private:
  std::string folder_;
};

}  // namespace kestrane::platform
