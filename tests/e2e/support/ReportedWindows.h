#pragma once
// The program's own report of its windows (kestrane/app/wx/WindowReport.h has the format),
// parsed: what a test asks of it is where the window named X (with label Y) is, whether it is
// shown, where a skin object inside a window is, which window has the keyboard focus, and what the
// program's decoded pictures hold.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/support/XWindows.h"

namespace kestrane::e2e {

struct ReportedWindow {
  bool object = false;  // a skin object inside window `parent`, not a window
  int id = 0;           // windows only
  int parent = 0;       // a window's parent window, an object's window (0: none)
  std::string className, type, kind, name, label, text;
  ScreenBox rect;
  std::optional<ScreenBox> client;  // top-level windows
  bool shown = false, active = false, focus = false;
  bool placed = true;  // a shown top-level window the window manager has mapped where it stays
  std::optional<bool> checked;
};

class ReportedWindows {
 public:
  // The report, or none with the line that is not understood in error.
  static std::optional<ReportedWindows> parse(const std::string& text, std::string* error = nullptr);

  const std::vector<ReportedWindow>& entries() const { return entries_; }
  const std::string& text() const { return text_; }
  bool appActive() const { return appActive_; }
  double scale() const { return scale_; }
  // The pixels of the decoded pictures the program holds; none when the report does not tell.
  std::optional<long long> picturePixels() const { return picturePixels_; }

  // The first window of that name (and label, when given), depth first.
  const ReportedWindow* window(std::string_view name, std::optional<std::string_view> label = {}) const;
  const ReportedWindow* windowById(int id) const;
  // The first skin object of that name, in the window given or in any.
  const ReportedWindow* object(std::string_view name, const ReportedWindow* in = nullptr) const;
  // The first skin object of that name and text, or null.
  const ReportedWindow* objectWithText(std::string_view name, std::string_view text) const;
  // The window that has the keyboard focus, or null.
  const ReportedWindow* focus() const;
  // True when window is ancestor or lies inside it.
  bool within(const ReportedWindow& window, const ReportedWindow& ancestor) const;
  // The top-level window a window lies in.
  const ReportedWindow* topLevelOf(const ReportedWindow& window) const;

 private:
  std::vector<ReportedWindow> entries_;
  std::string text_;
  int focusId_ = 0;
  bool appActive_ = false;
  double scale_ = 1;
  std::optional<long long> picturePixels_;
};

}  // namespace kestrane::e2e
