#pragma once
// Test double for the per-user folders: fixed folders, so that tests point the client at a
// temporary folder.
#include <string>

#include "kestrane/platform/UserFolders.h"

namespace kestrane::platform {

class FixedUserFolders : public UserFolders {
 public:
  // Without a data folder, the configuration folder serves as both.
  explicit FixedUserFolders(std::string configFolder, std::string dataFolder = {});
  std::string configFolder() const override { return config_; }
  std::string dataFolder() const override { return data_; }

 private:
  std::string config_;
  std::string data_;
};

}  // namespace kestrane::platform
