#include "kestrane/core/settings/SettingUser.h"

#include <algorithm>
#include <vector>

namespace kestrane {
namespace {

std::vector<SettingUser*>* users = nullptr;
std::uint64_t nextSerial = 1;

bool isRegistered(SettingUser* user) {
  return users != nullptr && std::find(users->begin(), users->end(), user) != users->end();
}

}  // namespace

SettingUser::SettingUser(std::int32_t order) : order_(order), serial_(nextSerial++) {
  if (users == nullptr) users = new std::vector<SettingUser*>();
  users->push_back(this);
}

SettingUser::~SettingUser() {
  if (users != nullptr) std::erase(*users, this);
}

void SettingUser::releaseAll() {
  delete users;
  users = nullptr;
}

void notifySettingUsers(std::uint32_t flags) {
  if (users == nullptr) return;
  // A user's reaction may create or destroy other users (windows re-placed, frames replaced):
  // walk a copy, and ask before each call whether the user is still there.
  std::vector<std::pair<SettingUser*, std::uint64_t>> snapshot;
  for (SettingUser* user : *users) snapshot.emplace_back(user, user->serial_);
  for (bool negativePass : {true, false}) {
    for (const auto& [user, serial] : snapshot) {
      if (!isRegistered(user) || user->serial_ != serial || (user->order() < 0) != negativePass) continue;
      user->settingsChanged(flags);
    }
  }
}

}  // namespace kestrane
