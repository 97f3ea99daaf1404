/*
 * Draws a frame that closes in on a window, or a part of it, once per tick until a set time. start
 * ends a running effect, reads the colours, watches the window and starts the tick timer. Each
 * tick looks up where the target is now and shows the widest frame, and a second timer shrinks it
 * until endFrames hides it. A nonzero target_ means the effect is running, and stop undoes what
 * start set up.
 */
#include "kestrane/link/windows/AnnotateEffect.h"

#include <memory>

#include "kestrane/core/messages/EntryPoint.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

// The default skin's colours, for a skin that has none.
constexpr ColorRef kDefaultOuter = 0x00B3B35F;
constexpr ColorRef kDefaultInner = 0x00504F2A;

// The pens' colours: the backgrounds of the skin objects "AnnotationColor" and "AnnotationColor2".
ColorRef skinColor(std::string_view name, ColorRef fallback) {
  SkinForm* skin = skinForm();
  SkinElement* element = skin != nullptr ? skin->findObject(name, false) : nullptr;
  if (element == nullptr) return fallback;
  const ColorRef color = element->backgroundColor();
  // The element is given back once its colour has been read, so the colour is taken first.
  skin->destroyElement(element);
  return color == kNoColor ? fallback : color;
}

EdgeRect grown(const EdgeRect& rect, int by) {
  return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

platform::TimerService& timers() { return platform::Services::instance().timers(); }
std::int64_t now() { return platform::Services::instance().clock().tickMillis(); }

// Links in the text: the link's rectangle in its text window.
class EffectOnLinks : public LinkAnnotation {
 public:
  std::int64_t annotate(skin::WindowId window, const EdgeRect& rect, int seconds, std::int64_t) override {
    return AnnotateEffect::instance().start(window, rect, seconds);
  }
};

}  // namespace

AnnotateEffect::~AnnotateEffect() { stop(); }

std::int64_t AnnotateEffect::start(WindowId window, std::optional<EdgeRect> part, int seconds) {
  stop();
  // The product is made in 64 bits: 10 seconds give 10000, and 0 or less gives the default.
  const std::int64_t millis = std::int64_t{seconds < 1 ? LinkAnnotation::kDefaultSeconds : seconds} * 1000;
  end_ = now() + millis;
  // Without a window nothing is started, but the caller still gets an end time.
  if (window == 0) return end_;
  target_ = window;
  part_ = part;
  outer_ = skinColor("AnnotationColor", kDefaultOuter);
  inner_ = skinColor("AnnotationColor2", kDefaultInner);
  annotationWindows().watch(window, this);
  tickTimer_ = timers().startTimer(kTickMillis, [this] { atEntryPoint("annotate tick", [this] { tick(); }); });
  return end_;
}

void AnnotateEffect::stop() {
  if (target_ == 0) return;
  // Cleared before the rest, so a stop that comes in during these calls returns at once.
  target_ = 0;
  part_.reset();
  if (tickTimer_ != 0) timers().stopTimer(tickTimer_);
  tickTimer_ = 0;
  endFrames();
  annotationWindows().unwatch();
}

void AnnotateEffect::tick() {
  if (now() >= end_) {
    stop();
    return;
  }
  AnnotationWindows& windows = annotationWindows();
  const std::optional<EdgeRect> shown = windows.screenRect(target_);
  if (!shown) return;  // hidden for now: the time runs on
  EdgeRect around = *shown;
  if (part_) {
    around = {shown->left + part_->left, shown->top + part_->top, shown->left + part_->right,
              shown->top + part_->bottom};
  }
  const skin::Point centre{(around.left + around.right) / 2, (around.top + around.bottom) / 2};
  // Just the centre point is tested. A covered target misses this tick's frame and is tried again
  // at the next.
  if (windows.covered(target_, centre)) return;
  around_ = around;
  step_ = kFirstStep;
  windows.showFrame(grown(around_, step_), outer_, inner_);
  if (frameTimer_ == 0)
    frameTimer_ = timers().startTimer(kFrameMillis, [this] { atEntryPoint("annotate frame", [this] { frame(); }); });
}

void AnnotateEffect::frame() {
  // The tick showed step 5; this shows 4, 3, 2 and 1, and at 0 the frame is taken away.
  if (--step_ < 1) {
    endFrames();
    return;
  }
  annotationWindows().showFrame(grown(around_, step_), outer_, inner_);
}

void AnnotateEffect::endFrames() {
  if (frameTimer_ != 0) timers().stopTimer(frameTimer_);
  frameTimer_ = 0;
  // After a full run step_ is already 0, so around_ is what tells that a frame is still up.
  if (step_ > 0 || around_ != EdgeRect{}) annotationWindows().hideFrame();
  step_ = 0;
  around_ = {};
}

void AnnotateEffect::targetPressed() {
  stop();
  forgetAnnotatedLink();
}

void AnnotateEffect::targetGone() { stop(); }

AnnotateEffectInstallation::AnnotateEffectInstallation() : links_(std::make_shared<EffectOnLinks>()) {}

AnnotateEffectInstallation::~AnnotateEffectInstallation() {
  // existing() is used so that shutting down does not make an effect just to stop it.
  if (AnnotateEffect* effect = AnnotateEffect::existing()) effect->stop();
}

}  // namespace kestrane
