#pragma once
// The colour dialog. Colours are 0x00BBGGRR (red in the low byte), as the client keeps them.
#include <array>
#include <cstdint>
#include <optional>

namespace kestrane::platform {

class ColorDialogService {
 public:
  using CustomColors = std::array<std::uint32_t, 16>;
  virtual ~ColorDialogService() = default;
  // Shows the full dialog starting at `initial`, with the user's custom colours (which the
  // dialog may change); the chosen colour, or none when cancelled.
  virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial, CustomColors& custom) = 0;
};

// Without a display every colour dialog is cancelled.
class NoColorDialogs : public ColorDialogService {
 public:
  std::optional<std::uint32_t> chooseColor(std::uint32_t, CustomColors&) override { return std::nullopt; }
};

}  // namespace kestrane::platform
