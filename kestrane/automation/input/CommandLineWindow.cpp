/*
 * Supplies the command line's window when no real maker is installed. One object plays both the
 * window and its edit control, so the rectangle given to place also sets the client width the edit
 * sees. Most other calls do nothing or answer as if nothing were active, focused or captured.
 */
#include "kestrane/automation/input/CommandLineWindow.h"

#include "kestrane/automation/input/TeskEditWindow.h"

namespace kestrane {

namespace {

// Without a display: nothing is shown, characters are 8 pixels wide, later calls run at once.
class HeadlessCommandLineWindow : public CommandLineWindow, public TeskEditWindow {
 public:
  TeskEditWindow& editWindow() override { return *this; }
  skin::WindowId id() const override { return 0; }
  void place(const EdgeRect& rect) override { rect_ = rect; }
  EdgeRect rect() const override { return rect_; }
  void placeEdit(int, int, int) override {}
  EdgeRect rectInMainWindow() const override { return rect_; }
  skin::Point toScreen(skin::Point client) const override { return client; }
  void invalidate() override {}
  void repaintNow() override {}
  // The call has finished before post returns, so a caller's state must be ready before it posts.
  void post(std::function<void()> call) override { call(); }
  bool applicationActive() const override { return false; }
  skin::WindowId activeWindow() const override { return 0; }
  skin::WindowId makeBalloonWindow(int, int, int, int) override { return 0; }
  void moveBalloon(skin::WindowId, int, int) override {}
  // No reply, the same answer as a cancelled prompt.
  std::optional<std::string> askScriptPrompt(const std::string&) override { return std::nullopt; }

  bool measure(std::string_view text, std::vector<int>& widths) override {
    // One width per byte, replacing what the vector held: "look" gives 8, 8, 8, 8.
    widths.assign(text.size(), 8);
    return true;
  }
  int clientWidth() const override { return rect_.width(); }
  void setFont(const platform::FontHandle*) override {}
  bool hasFocus() const override { return false; }
  void setFocus() override {}
  void createCaret(int) override {}
  void placeCaret(int, int) override {}
  void destroyCaret() override {}
  void captureMouse() override {}
  void releaseMouse() override {}
  bool hasCapture() const override { return false; }
  void beep() override {}
  void notifyChange() override {}

 private:
  // Until place is called the line is 300 pixels wide.
  EdgeRect rect_{0, 0, 300, 50};
};

}  // namespace

std::unique_ptr<CommandLineWindow> CommandLineWindows::create(skin::WindowId, MainInput&) {
  return std::make_unique<HeadlessCommandLineWindow>();
}

}  // namespace kestrane
