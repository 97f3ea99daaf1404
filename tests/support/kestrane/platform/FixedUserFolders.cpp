/*
 * Stores both folders with a trailing slash; config_ is initialised first because data_ copies it
 * when no data folder is given.
 */
#include "support/kestrane/platform/FixedUserFolders.h"

namespace kestrane::platform {
namespace {

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

FixedUserFolders::FixedUserFolders(std::string configFolder, std::string dataFolder)
    : config_(withSlash(std::move(configFolder))),
      data_(dataFolder.empty() ? config_ : withSlash(std::move(dataFolder))) {}

}  // namespace kestrane::platform
