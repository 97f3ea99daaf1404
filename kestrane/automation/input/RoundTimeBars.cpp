/*
 * Counts two deadlines down on the server's clock and turns the seconds left into coloured blocks
 * for the command line to paint. A server tag sets a bar's end time through handle, which ticks
 * both bars at once; onTimer then arms a new timer for as long as either bar has a second left.
 * The bars register in one shared list as they are built, and the ids of running timers sit in a
 * shared set so that resetAll can stop them.
 */
#include "kestrane/automation/input/RoundTimeBars.h"

#include <memory>
#include <set>
#include <vector>

#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/input/CommandLineWindow.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

// Every bar: the shared timer ticks them all.
std::vector<RoundTimeHandler*>& allBars() {
  // Built during the first bar's constructor, so it is complete before that bar is and outlives
  // both bars at exit, when their destructors still erase from it.
  static std::vector<RoundTimeHandler*> bars;
  return bars;
}

RoundTimeHandler roundTimeBar("roundTime", "barcolor", "PresetRoundTime",
                              [](int seconds) { ScriptInterpreter::onRoundTime(seconds); });
RoundTimeHandler castTimeBar("castTime", "castBarColor", "PresetCastTime", nullptr);

// The bar timers now running: each tag may start one more, and each stops once both bars are empty.
std::set<std::uint64_t>& runningBarTimers() {
  static std::set<std::uint64_t> timers;
  return timers;
}

void startBarTimer(std::int64_t millis) {
  // The id is known only once startTimer returns, so the callback reads it through shared storage
  // that is filled in afterwards.
  auto id = std::make_shared<std::uint64_t>(0);
  *id = platform::Services::instance().timers().startTimer(millis, [id] { RoundTimeHandler::onTimer(*id); });
  runningBarTimers().insert(*id);
}

}  // namespace

RoundTimeHandler::RoundTimeHandler(std::string tag, std::string colorAttribute, std::string colorPreset,
                                   std::function<void(int)> callback)
    : ServerCommandHandler(std::move(tag)),
      colorAttribute_(std::move(colorAttribute)),
      colorPreset_(std::move(colorPreset)),
      callback_(std::move(callback)) {
  allBars().push_back(this);
}

RoundTimeHandler::~RoundTimeHandler() { std::erase(allBars(), this); }

RoundTimeHandler& RoundTimeHandler::roundTime() { return roundTimeBar; }
RoundTimeHandler& RoundTimeHandler::castTime() { return castTimeBar; }

TeskDomNode* RoundTimeHandler::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  // End 105 at server time 100 leaves 5 at once; a null element gives end 0. Clearing done_ lets
  // this tag report its own 0.
  endTime_ = element != nullptr ? stringToInt(element->getAttribute("value")) : 0;
  done_ = false;
  onTimer(0);
  return nullptr;
}

void RoundTimeHandler::loadColors(const TeskDomNode& cmdline) {
  roundTimeBar.loadColor(cmdline);
  castTimeBar.loadColor(cmdline);
}

void RoundTimeHandler::loadColor(const TeskDomNode& cmdline) {
  if (auto value = cmdline.queryAttribute(colorAttribute_)) color_ = *value;
  resolved_ = parseColor(color_, colorPreset_, false);
}

void RoundTimeHandler::tick(std::int64_t now) {
  const std::int64_t left = static_cast<std::int64_t>(endTime_) - now;
  remaining_ = static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(left, INT32_MAX), INT32_MIN));
  if (remaining_ < 1) {
    if (!done_ && callback_) {
      // Set before the call, so a tick made from inside the callback cannot report 0 twice.
      done_ = true;
      callback_(0);
    }
  } else if (callback_) {
    callback_(remaining_);
  }
}

void RoundTimeHandler::onTimer(std::uint64_t timer) {
  if (timer != 0) {
    platform::Services::instance().timers().stopTimer(timer);
    runningBarTimers().erase(timer);
  }
  CommandLineLinks& links = commandLineLinks();
  const std::int64_t now = links.serverTime();
  bool running = false;
  for (RoundTimeHandler* bar : allBars()) {
    // Ticked before running is tested, so a bar still counting does not keep the next one from its
    // tick.
    bar->tick(now);
    running = running || bar->remaining_ >= 1;
  }
  if (MainInput* input = MainInput::existing()) input->window().repaintNow();
  if (!running) return;
  // Ticks fall on the whole seconds of server time.
  startBarTimer(links.msToNextServerSecond());
}

void RoundTimeHandler::resetAll() {
  for (std::uint64_t id : runningBarTimers()) platform::Services::instance().timers().stopTimer(id);
  runningBarTimers().clear();
  for (RoundTimeHandler* bar : allBars()) {
    bar->remaining_ = 0;
    bar->endTime_ = 0;
    // With done_ set, a tick before the next tag reports no end.
    bar->done_ = true;
    bar->color_ = "skin";
    bar->resolved_ = kNoColor;
  }
}

std::size_t RoundTimeHandler::runningTimers() { return runningBarTimers().size(); }

std::vector<RoundTimeHandler::Block> RoundTimeHandler::blocks(const EdgeRect& area) {
  std::vector<Block> out;
  const bool round = roundTimeBar.remaining_ > 0;
  const bool cast = castTimeBar.remaining_ > 0;
  if (round && cast) {
    // For an area from 4 to 46, mid is 25: round time fills 3 to 24 and cast time 26 to 47.
    const int mid = (area.top + area.bottom) / 2;
    roundTimeBar.drawBlocks({area.left, area.top - 1, area.right, mid - 1}, out);
    castTimeBar.drawBlocks({area.left, mid + 1, area.right, area.bottom + 1}, out);
  } else if (round) {
    roundTimeBar.drawBlocks(area, out);
  } else if (cast) {
    castTimeBar.drawBlocks(area, out);
  }
  return out;
}

void RoundTimeHandler::drawBlocks(const EdgeRect& rect, std::vector<Block>& out) const {
  if (resolved_ == kNoColor) return;
  for (int i = 0; i < remaining_; ++i) {
    const int x = kFirstBlockX + kBlockStep * i;
    // Block 2 spans x 32 to 45. One that starts at or before the right edge is still added whole,
    // and the break bounds the loop for a far end time.
    if (x > rect.right) break;
    out.push_back({{x, rect.top, x + kBlockWidth, rect.bottom}, resolved_});
  }
}

std::string getBarColor(bool castTime) { return castTime ? castTimeBar.color() : roundTimeBar.color(); }

}  // namespace kestrane
