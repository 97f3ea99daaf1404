#pragma once
// A GIF rebuilt with its first frame alone, in the plain form every decoder reads alike: the
// screen, its colours, that frame's transparency and the frame itself. A decoder that met a
// broken frame part way would give up holding what it had made for it, so a frame is passed on
// only when it is whole: its colours, a code size of 2 to 8, and codes that can be followed to
// the end of its data.
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

// Nothing when the bytes are no GIF, have no frame, or their first frame is not whole.
std::optional<std::string> gifWithFirstFrameAlone(std::string_view bytes);

}  // namespace kestrane
