#pragma once
#include <cstdint>

namespace kestrane {

// Flag bits handed to SettingUser::settingsChanged.
enum SettingsChangeFlags : std::uint32_t {
  kSettingsPalette = 1,  // palette and highlight strings
  kSettingsMacros = 2,
  kSettingsScripts = 4,
  kSettingsLayout = 8,  // window layout and placement; only ever inside kSettingsAll
  kSettingsVariables = 16,
  kSettingsOptions = 32,
  kSettingsAll = 255,
};

// Base of every object that is told when settings change. Users of negative order hear of a
// change before all others (the panel groups use -10).
class SettingUser {
 public:
  explicit SettingUser(std::int32_t order = 0);
  virtual ~SettingUser();

  SettingUser(const SettingUser&) = delete;
  SettingUser& operator=(const SettingUser&) = delete;

  virtual void settingsChanged(std::uint32_t flags) = 0;

  std::int32_t order() const { return order_; }

  // Shut-down: forgets every user without destroying any; their destructors then have nothing
  // to leave.
  static void releaseAll();

 private:
  friend void notifySettingUsers(std::uint32_t flags);

  std::int32_t order_;
  std::uint64_t serial_;  // tells a new user from a destroyed one that had the same address
};

// Tells every user: first those of negative order, then the others. A user created during the
// pass waits for the next one; a user destroyed during it is skipped.
void notifySettingUsers(std::uint32_t flags);

}  // namespace kestrane
