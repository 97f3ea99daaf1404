#pragma once
// The "More Commands" tabs on wx: a strip drawn by the client in the dark look of the default
// skin, its tabs wrapped into as many rows as the width needs; the page lies below it.
#include "kestrane/dialogs/morecommands/MoreCommandsWindows.h"

namespace kestrane {

class WxMoreCommandsWindows : public MoreCommandsWindows {
 public:
  WindowId createTabs(WindowId parent, const EdgeRect& rect, const std::vector<std::string>& labels,
                      TabEvents* events) override;
  EdgeRect placeTabs(WindowId tabs, int width, int height) override;
};

}  // namespace kestrane
