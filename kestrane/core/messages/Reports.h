#pragma once
// How the data layer (the markup tree, colour and font parsing, the settings store) tells the
// player of a fault. Parsers never show a box themselves: they report here, and the policy in place
// decides. The application's policy, in place while no other is installed, shows the pop-up
// question or the message box with the text as given (MessageBoxes.h), so the texts, the timing
// and the player's switch stay those of the boxes. Tests and fuzzers that only parse install a
// recording or quiet policy instead of faking message boxes.
#include <memory>
#include <string_view>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class ReportPolicy {
 public:
  virtual ~ReportPolicy() = default;
  // A fault for the pop-up question (showPopupMessage).
  virtual void popup(std::string_view text, std::string_view title);
  // A fault for a plain message box (showMessage).
  virtual void message(std::string_view title, std::string_view text);
};

// Reports nothing: for fuzzers and tools that read outside input without a player to tell.
class QuietReports : public ReportPolicy {
 public:
  void popup(std::string_view, std::string_view) override {}
  void message(std::string_view, std::string_view) override {}
};

// Built in: the defaults are the program's own; tests install stand-ins.
inline const Seam<ReportPolicy>::Name kReportsSeam{"ReportPolicy", Seam<ReportPolicy>::kBuiltIn};

// The policy in place now (the application's while none is installed).
inline ReportPolicy& reports() { return Seam<ReportPolicy>::get(); }

// Installs a policy for its lifetime; the one it replaced is back when it ends.
using ReportPolicyInstallation = Seam<ReportPolicy>::Installation;

}  // namespace kestrane
