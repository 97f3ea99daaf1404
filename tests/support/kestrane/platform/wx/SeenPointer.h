#pragma once
// What the program has seen of the pointer: the screen point of the last mouse event it handled,
// and how many left-button presses and releases it handled. A test that drives the pointer through
// the X server waits on these before its next step: the server has the pointer where it was sent
// at once, while a loaded program may not have read the event yet, and a release sent before the
// program saw the last move ends the gesture where the program last saw the pointer.
#include <wx/eventfilter.h>
#include <wx/gdicmn.h>

#include <optional>
#include <string>

namespace kestrane::test {

class SeenPointer : public wxEventFilter {
 public:
  // Sees the events from now on, before any other filter (the program's own may take them).
  SeenPointer();
  ~SeenPointer() override;
  SeenPointer(const SeenPointer&) = delete;
  SeenPointer& operator=(const SeenPointer&) = delete;

  int FilterEvent(wxEvent& event) override;

  // None until the program has handled a mouse event.
  std::optional<wxPoint> at() const { return at_; }
  int presses() const { return presses_; }
  int releases() const { return releases_; }

  // What lies under the pointer now, as the X server has it, for a failure's message: a window of
  // the program (the toolkit's name of its class), or one of another client's.
  static std::string underPointer();

 private:
  std::optional<wxPoint> at_;
  int presses_ = 0;
  int releases_ = 0;
};

}  // namespace kestrane::test
