#pragma once
// The annotate effect: draws the eye to one window (a server dialog's control, a link in the
// text, the window under the pointer) with a double frame that shrinks onto it once a second,
// for a number of seconds. Only one window is annotated at a time. Everything runs on timers: a
// 1000 ms tick, and within it five frames 33 ms apart.
#include <cstdint>
#include <optional>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/link/text/LinkActions.h"
#include "kestrane/link/windows/AnnotationWindows.h"
#include "kestrane/platform/Clock.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class AnnotateEffect : public Singleton<AnnotateEffect>, private AnnotationTargetEvents {
 public:
  static constexpr std::int64_t kTickMillis = 1000;
  static constexpr std::int64_t kFrameMillis = 33;
  // Pixels the first frame of a tick lies outside the window; each next one comes a pixel nearer.
  static constexpr int kFirstStep = 5;
  // What the macro command gives the window under the pointer.
  static constexpr int kPointerSeconds = 10;

  static AnnotateEffect& instance() { return obtain(); }
  ~AnnotateEffect() override;

  // Annotates the window (or the part of it, in its own coordinates) for seconds (below 1: the
  // default of 60), after ending a running effect. Returns the tick at which it ends.
  std::int64_t start(WindowId window, std::optional<EdgeRect> part, int seconds);
  // Ends the effect and takes its frame away; nothing when none runs.
  void stop();

  bool running() const { return target_ != 0; }
  WindowId target() const { return target_; }
  std::int64_t endTick() const { return end_; }

 private:
  friend class Singleton<AnnotateEffect>;
  AnnotateEffect() = default;
  void tearDown() { stop(); }
  void tick();
  void frame();
  void endFrames();
  void targetPressed() override;
  void targetGone() override;

  WindowId target_ = 0;
  std::optional<EdgeRect> part_;
  std::int64_t end_ = 0;
  platform::TimerService::TimerId tickTimer_ = 0;
  platform::TimerService::TimerId frameTimer_ = 0;
  EdgeRect around_;  // the target on the screen, as the tick found it
  int step_ = 0;
  ColorRef outer_ = 0;
  ColorRef inner_ = 0;
};

// Starts the effect for the links in the text for as long as it lives. The program makes one at
// start-up; tests make their own.
class AnnotateEffectInstallation {
 public:
  AnnotateEffectInstallation();
  ~AnnotateEffectInstallation();
  AnnotateEffectInstallation(const AnnotateEffectInstallation&) = delete;
  AnnotateEffectInstallation& operator=(const AnnotateEffectInstallation&) = delete;

 private:
  LinkAnnotationInstallation links_;
};

}  // namespace kestrane
