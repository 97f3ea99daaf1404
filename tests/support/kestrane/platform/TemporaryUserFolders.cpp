/*
 * Makes a uniquely named folder and hands two paths inside it to FixedUserFolders; root_ must be
 * initialised before folders_, which is built from it.
 */
#include "support/kestrane/platform/TemporaryUserFolders.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace kestrane::platform {
namespace {

std::string freshFolder() {
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern + "/";
}

}  // namespace

TemporaryUserFolders::TemporaryUserFolders() : root_(freshFolder()), folders_(root_ + "config/", root_ + "data/") {}

TemporaryUserFolders::~TemporaryUserFolders() {
  std::error_code ec;
  if (!root_.empty()) std::filesystem::remove_all(root_, ec);
}

}  // namespace kestrane::platform
