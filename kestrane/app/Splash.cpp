/*
 * Shows the splash window and runs a one-time callback when its timer fires. The constructor fills
 * in the texts, shows the window and starts the timer; the destructor stops the timer and removes
 * the window. The timer only reports that time is up: taking the splash down is left to its owner.
 */
#include "kestrane/app/Splash.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "kestrane/app/StartupTexts.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/link/windows/FrameWindows.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

int localYear(std::int64_t epochMillis) {
  const std::time_t seconds = static_cast<std::time_t>(epochMillis / 1000);
  std::tm local{};
  // A time that cannot be converted gives 1970; otherwise tm_year counts from 1900, so 124 means
  // 2024.
  if (::localtime_r(&seconds, &local) == nullptr) return 1970;
  return local.tm_year + 1900;
}

std::int64_t Splash::showMillis() {
  // The end-to-end tests start the program some eighty times; they shorten the wait.
  const char* text = std::getenv("KESTRANE_SPLASH_MILLIS");
  if (text == nullptr) return kShowMillis;
  std::int64_t millis = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, millis);
  // The whole text must be a number from 0 to 4000: "250" is taken, while "250ms", "-1", "5000" or
  // an empty text give the full time.
  if (error != std::errc() || stop != end || millis < 0 || millis > kShowMillis) return kShowMillis;
  return millis;
}

Splash::Splash(std::string_view gameCode, std::string_view version, std::function<void()> timeUp)
    : timeUp_(std::move(timeUp)) {
  SkinForm* skin = skinForm();
  // Without a skin there is no window and no timer, so timeUp does not run.
  if (skin == nullptr) return;
  FrameWindows& windows = frameWindows();
  element_ = skin->createElementWindow(
      splashFormName(gameCode), SkinForm::kUseDefault, SkinForm::kUseDefault,
      [&windows](int x, int y, int width, int height) {
        return windows.createWindow(FrameWindows::Kind::Plain, 0, {x, y, x + width, y + height}, nullptr);
      });
  if (SkinElement* label = element_->findChild("SplashVersion", true)) label->setText(versionLabel(version));
  if (SkinElement* copyright = element_->findChild("SplashCopyright", true)) {
    const int year = localYear(platform::Services::instance().clock().epochMillis());
    copyright->setText(copyrightText(copyright->getText(), year));
  }
  windows.show(element_->window(), true);
  windows.raise(element_->window());
  timer_ = platform::Services::instance().timers().startTimer(showMillis(), [this] {
    stopTimer();
    // What runs may end the splash: nothing of it is touched afterwards.
    const std::function<void()> timeUp = std::move(timeUp_);
    if (timeUp) timeUp();
  });
}

Splash::~Splash() {
  stopTimer();
  if (element_ == nullptr) return;
  // The window id is read first, because the element is gone once the skin has destroyed it.
  const WindowId window = element_->window();
  if (SkinForm* skin = skinForm()) skin->destroyElement(element_);
  frameWindows().destroyWindow(window);
}

void Splash::stopTimer() {
  // 0 means no timer is running, so the destructor's call does nothing after the timer has fired.
  if (timer_ == 0) return;
  platform::Services::instance().timers().stopTimer(timer_);
  timer_ = 0;
}

}  // namespace kestrane
