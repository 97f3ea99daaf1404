#pragma once
// Modal message boxes. Texts are Windows-1252 bytes; an implementation converts them for
// display. show() blocks until the user answers. While a box is up the client must not pump the
// server connection (its callbacks would run inside the box's own event loop): boxUp() tells
// any code that asks, and a box watcher hears every box open and close.
#include <functional>
#include <string>

namespace kestrane::platform {

enum class BoxIcon { Information, Question, Warning, Error };
enum class BoxButtons { Ok, YesNo, RetryCancel };
enum class BoxAnswer { Ok, Yes, No, Retry, Cancel };

struct BoxRequest {
  std::string title;
  std::string text;
  BoxIcon icon = BoxIcon::Information;
  BoxButtons buttons = BoxButtons::Ok;
  // Yes/No boxes: No is the default button (Enter answers No).
  bool defaultNo = false;
};

// What the box's close button answers: OK, No, Cancel.
BoxAnswer closeAnswer(BoxButtons buttons);

class MessageBoxService {
 public:
  using BoxWatcher = std::function<void(bool boxUp)>;

  virtual ~MessageBoxService() = default;

  // Shows the box and returns the answer; the watcher hears true before and false after. Once
  // the program is ending, no box shows: each returns its close answer at once.
  BoxAnswer show(const BoxRequest& request);
  bool boxUp() const { return open_ > 0; }
  // Answers every box on screen as its close button would (No, Cancel), for an end the player
  // did not ask for (the desktop ends the program): each show() then returns. From then on the
  // program is ending, and a box that code unwinding from these raises would hold the end back.
  void dismissAll();
  bool ending() const { return ending_; }
  void setBoxWatcher(BoxWatcher watcher) { watcher_ = std::move(watcher); }

 protected:
  virtual BoxAnswer present(const BoxRequest& request) = 0;
  // Ends the boxes on screen, each as its close button would.
  virtual void dismissOpen() {}

 private:
  int open_ = 0;
  bool ending_ = false;
  BoxWatcher watcher_;
};

}  // namespace kestrane::platform
