/*
 * Holds a callable that returns the owner window, not the window itself; by default that callable
 * is empty, and calling it then would throw.
 */
#pragma once
// The colour dialog as wx's colour dialog.
#include <functional>

#include <wx/window.h>

#include "kestrane/platform/ColorDialogService.h"

namespace kestrane::platform {

class WxColorDialogs : public ColorDialogService {
 public:
  explicit WxColorDialogs(std::function<wxWindow*()> owner = {}) : owner_(std::move(owner)) {}
  std::optional<std::uint32_t> chooseColor(std::uint32_t initial, CustomColors& custom) override;

 private:
  std::function<wxWindow*()> owner_;
};

}  // namespace kestrane::platform
