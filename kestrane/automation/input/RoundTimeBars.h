#pragma once
// The round-time and cast-time bars behind the command line's text: the server's "roundTime" and
// "castTime" tags give the server time (seconds) at which each ends; until then the bar shows one
// block per second left, counted on the server's clock and redrawn on its whole seconds. The
// round-time bar also tells the scripts every second left and, once per tag, the end (0).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"

namespace kestrane {

class RoundTimeHandler : public ServerCommandHandler {
 public:
  static constexpr int kBlockStep = 15;
  static constexpr int kBlockWidth = 13;
  static constexpr int kFirstBlockX = 2;

  RoundTimeHandler(std::string tag, std::string colorAttribute, std::string colorPreset,
                   std::function<void(int secondsLeft)> callback);
  ~RoundTimeHandler() override;

  // The attribute "value" is the end time; the bar starts counting at once.
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;

  static RoundTimeHandler& roundTime();
  static RoundTimeHandler& castTime();

  // Both bars take their colours from the "cmdline" settings group.
  static void loadColors(const TeskDomNode& cmdline);
  void loadColor(const TeskDomNode& cmdline);
  const std::string& colorAttribute() const { return colorAttribute_; }
  const std::string& color() const { return color_; }
  // kNoColor when the colour does not resolve: the bar is then not drawn, but still counts.
  ColorRef resolvedColor() const { return resolved_; }
  int remaining() const { return remaining_; }
  int endTime() const { return endTime_; }

  struct Block {
    EdgeRect rect;
    ColorRef color;
  };
  // What to fill in the command line's client rectangle, already shrunk by 4 pixels at top and
  // bottom: both bars as two half-height rows (round time on top), or one as the whole height.
  static std::vector<Block> blocks(const EdgeRect& area);
  // One bar's blocks in its rectangle: 13 pixels wide, 2 apart, from x 2.
  void drawBlocks(const EdgeRect& rect, std::vector<Block>& out) const;

  // One tick of every bar; the timer (0: none) fires once and is re-armed to the server clock's
  // next whole second while a bar runs.
  static void onTimer(std::uint64_t timer);
  // Stops every bar timer and puts the bars back as they start: empty, colour "skin" (tests).
  static void resetAll();
  static std::size_t runningTimers();

 private:
  void tick(std::int64_t now);

  std::string colorAttribute_;
  std::string colorPreset_;
  int remaining_ = 0;
  int endTime_ = 0;
  std::string color_ = "skin";
  ColorRef resolved_ = kNoColor;
  bool done_ = true;
  std::function<void(int)> callback_;
};

// The colour text of the cast-time bar (true) or of the round-time bar.
std::string getBarColor(bool castTime);

}  // namespace kestrane
