#include "support/kestrane/platform/FixedUserFolders.h"

namespace kestrane::platform {

FixedUserFolders::FixedUserFolders(std::string configFolder) : folder_(std::move(configFolder)) {
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
}

}  // namespace kestrane::platform
