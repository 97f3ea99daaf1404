#pragma once
// The desktop asks the program to end (SIGTERM, the session ending): it ends as if its window were
// closed, so that the "quit" and the last settings still go out, whatever the server sent. A box
// on screen is answered first, as its close button would, and a chooser (file, font, colour)
// cancelled; the end comes once every one has returned: never inside a box's own loop, under the
// code that raised it.
#include <functional>

namespace kestrane {

// later runs its call once the running event has returned.
using RunLater = std::function<void(std::function<void()>)>;

void endOnRequest(const RunLater& later);

}  // namespace kestrane
