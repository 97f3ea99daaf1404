#pragma once
// The splash shown for four seconds as the client starts: the skin's "TMWSplash" for the game
// code "TMW" (or "tmw"), "Splash" for any other, on a top-level window of its own, with the
// version in "SplashVersion" and the year in "SplashCopyright".
#include <cstdint>
#include <functional>
#include <string_view>

#include "kestrane/platform/Clock.h"

namespace kestrane {

class SkinElement;

class Splash {
 public:
  static constexpr std::int64_t kShowMillis = 4000;
  // kShowMillis, or less where KESTRANE_SPLASH_MILLIS says so.
  static std::int64_t showMillis();

  // Shows the splash; timeUp runs once when its time is over (the splash is still up then).
  Splash(std::string_view gameCode, std::string_view version, std::function<void()> timeUp);
  // Takes the splash down.
  ~Splash();
  Splash(const Splash&) = delete;
  Splash& operator=(const Splash&) = delete;

  SkinElement* element() const { return element_; }

 private:
  void stopTimer();

  SkinElement* element_ = nullptr;
  platform::TimerService::TimerId timer_ = 0;
  std::function<void()> timeUp_;
};

// The local calendar year at that time (milliseconds since 1970).
int localYear(std::int64_t epochMillis);

}  // namespace kestrane
