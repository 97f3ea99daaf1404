#pragma once
// Modal message boxes. Texts are Windows-1252 bytes; an implementation converts them for
// display. show() blocks until the user answers. While a box is up the client must not pump the
// server connection (its callbacks would run inside the box's own event loop): boxUp() tells
// any code that asks, and a box watcher hears every box open and close.
#include <functional>
#include <string>
#include <vector>

namespace kestrane::platform {

enum class BoxIcon { Information, Question, Warning, Error };
enum class BoxButtons { Ok, YesNo, RetryCancel, YesNoCancel };
enum class BoxAnswer { Ok, Yes, No, Retry, Cancel };

struct BoxRequest {
  std::string title;
  std::string text;
  BoxIcon icon = BoxIcon::Information;
  BoxButtons buttons = BoxButtons::Ok;
  // Yes/No boxes: No is the default button (Enter answers No).
  bool defaultNo = false;
  // The Yes and No buttons' own words where the answers are no plain yes and no ("&Add to It"); empty:
  // the box's own.
  std::string yesLabel;
  std::string noLabel;
};

// What the box's close button answers: OK, No, Cancel (Cancel where the box has it).
BoxAnswer closeAnswer(BoxButtons buttons);

class MessageBoxService {
 public:
  using BoxWatcher = std::function<void(bool boxUp)>;

  virtual ~MessageBoxService() = default;

  // Shows the box and returns the answer; the watcher hears true before and false after. Once
  // the program is ending, no box shows: each returns its close answer at once.
  BoxAnswer show(const BoxRequest& request);
  bool boxUp() const { return open_ > 0; }
  // Answers every box on screen as its close button would (No, Cancel), and cancels every chooser,
  // for an end the player did not ask for (the desktop ends the program): each show() then returns.
  // From then on the program is ending, and a box or chooser that code unwinding from these raises
  // would hold the end back: none shows.
  void dismissAll();
  bool ending() const { return ending_; }
  void setBoxWatcher(BoxWatcher watcher) { watcher_ = std::move(watcher); }

  // A chooser of the desktop's own (a file, font or colour dialog) on screen for the token's life,
  // which runs a loop of its own until the player answers: the end the desktop asks for cancels it
  // with `cancel`, as it answers the boxes, and waits for it to return. Unlike a box, a chooser
  // leaves the server's lines coming.
  class [[nodiscard]] ChooserOnScreen {
   public:
    ChooserOnScreen(MessageBoxService& boxes, std::function<void()> cancel);
    ~ChooserOnScreen();
    ChooserOnScreen(const ChooserOnScreen&) = delete;
    ChooserOnScreen& operator=(const ChooserOnScreen&) = delete;

   private:
    friend class MessageBoxService;
    MessageBoxService& boxes_;
    std::function<void()> cancel_;
  };
  bool chooserUp() const { return !choosers_.empty(); }

 protected:
  virtual BoxAnswer present(const BoxRequest& request) = 0;
  // Ends the boxes on screen, each as its close button would.
  virtual void dismissOpen() {}

 private:
  int open_ = 0;
  bool ending_ = false;
  std::vector<ChooserOnScreen*> choosers_;
  BoxWatcher watcher_;
};

}  // namespace kestrane::platform
