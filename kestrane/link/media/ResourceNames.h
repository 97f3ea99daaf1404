#pragma once
// The server names pictures and music by short resource names; the client fetches them from the
// game's art folder on the web portal: base + "pnx/" + game code + "-art/" + name + ".mid", ".jpg"
// or "_t.jpg" (the thumbnail). Only plain names are taken: they end up in addresses and in file
// names of the client's own folders.
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrane {

// Letters, digits, "-", "_" and "." (not first), at most kMaxResourceName bytes.
inline constexpr std::size_t kMaxResourceName = 100;
bool isPlainResourceName(std::string_view name);

// The game code the client was started with (set at start-up).
void setResourceGameCode(std::string code);

std::string musicUrl(std::string_view name);
std::string pictureUrl(std::string_view name);
std::string thumbnailUrl(std::string_view name);

}  // namespace kestrane
