// The pointer on frames: the edge under it and its shape (over the frame's content too), sizing by
// edges and corners within the narrowest size, caption presses, clicks and drags, and what reaches the owners, as a
// log.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kestrane/link/windows/FrameGesture.h"
#include "support/kestrane/link/windows/FakeFrameWindows.h"

namespace kestrane {
namespace {

using Kind = FrameWindows::Kind;
using Log = std::vector<std::string>;

std::string text(skin::Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// The owner of every window of a case: it logs what it hears and answers as the case says.
class Owner : public FrameWindowEvents {
 public:
  // Both references are kept, so the log and the gesture have to outlive the owner; the test
  // declares them before it for that reason.
  Owner(Log& log, FrameGesture& gesture) : log_(log), gesture_(gesture) {}

  // The press is logged before the gesture is told to own the mouse, so a floating frame's log
  // reads "caption press", then "hold". The returned value decides what follows: true starts the
  // owner's drag, while false leaves a floating frame merely activated and ends a panel's press
  // with "let go".
  bool onCaptionPress(skin::Point screen) override {
    log_.push_back("caption press " + text(screen));
    // A frame that drags itself holds the mouse for it.
    if (takesCaption) gesture_.own(window);
    return takesCaption;
  }
  void onCaptionClick() override { log_.push_back("caption click"); }
  void onCaptionDoubleClick() override { log_.push_back("double click"); }
  void onMouseMove(skin::Point screen) override { log_.push_back("move " + text(screen)); }
  void onMouseRelease() override { log_.push_back("release"); }
  // The rectangle arrives in screen coordinates and is logged before it is narrowed, so the
  // "sizing" entry shows the proposal and the later "sized" entry shows what the owner made of it.
  // The edges are a bit mask: the expected logs have 1 for left, 2 for top, 4 for right, 8 for
  // bottom, and 3 for the top left corner.
  void onSizing(unsigned edges, EdgeRect& r) override {
    log_.push_back("sizing " + std::to_string(edges) + " " + text({r.left, r.top}) + "-" + text({r.right, r.bottom}));
    // Only the right edge gives way. With widest 320, a proposal from 100 to 501 becomes 100 to
    // min(501, 420) = 420, which is then reported as 320 wide.
    if (widest != 0) r.right = std::min(r.right, r.left + widest);
  }
  // Expected only when the size really changes: a second move that proposes the same rectangle
  // logs another "sizing" entry but no second "sized".
  void onSized(int width, int height) override {
    log_.push_back("sized " + std::to_string(width) + "x" + std::to_string(height));
  }
  // On a button release this is expected after "let go"; when the mouse is lost it comes without a
  // "let go" before it.
  void onSizeEnd() override { log_.push_back("size end"); }
  // The gesture asks for this mask when it decides which edges show a sizing pointer and which can
  // be dragged, so an edge left out behaves like the rest of the frame.
  unsigned sizingEdges() const override { return edges; }
  void onActivated() override { log_.push_back("activated"); }
  void onChildPress(int button) override { log_.push_back("child press " + std::to_string(button)); }
  void onMiddleUp() override { log_.push_back("middle up"); }
  void onWheel(int delta) override { log_.push_back("wheel " + std::to_string(delta)); }

  // Stays 0 until the test has created the frame, because creating the window already needs the
  // owner's address.
  WindowId window = 0;
  bool takesCaption = true;
  unsigned edges = kSizeLeft | kSizeTop | kSizeRight | kSizeBottom;
  int widest = 0;  // the owner keeps a sized frame no wider than this (0: any width)

 private:
  Log& log_;
  FrameGesture& gesture_;
};

// The pointer shapes as the logs write them.
const char* pointerName(WindowCursor shape) {
  switch (shape) {
    case WindowCursor::SizeNorthWestSouthEast:
      return "nwse";
    case WindowCursor::SizeNorthEastSouthWest:
      return "nesw";
    case WindowCursor::SizeWestEast:
      return "we";
    case WindowCursor::SizeNorthSouth:
      return "ns";
    case WindowCursor::Arrow:
      return "arrow";
    default:
      return "other";
  }
}

// The window side: the fake's windows, a caption across the top 20 pixels of every window, the
// mouse and the pointer's shape logged.
class Side : public GestureSide {
 public:
  Side(const test::FakeFrameWindows& windows, Log& log) : windows_(windows), log_(log) {}

  // An id the fake does not know gives no window. That is how kContent is answered, provided the
  // fake does not hand out that value itself.
  std::optional<Window> window(WindowId id) const override {
    if (!windows_.exists(id)) return std::nullopt;
    const test::FakeFrameWindows::Window& w = windows_.window(id);
    return Window{w.kind, w.events, w.sizingBorder};
  }
  // The point is relative to the window, not the screen: a press at screen y 110 on a frame whose
  // top is at 100 has y 10 and hits the caption, while screen y 200 gives 100 and misses it.
  bool onCaption(WindowId /*window*/, skin::Point p) const override { return p.y < 20; }
  // Only changes are logged, so a repeated request is silent. A panel's press already holds the
  // mouse when its owner's drag asks for it again, and the log shows one "hold".
  void holdMouse(bool hold) override {
    if (hold != held_) log_.push_back(hold ? "hold" : "let go");
    held_ = hold;
  }
  // Unlike the mouse hold, each call is logged even if the shape is the same as before; moving
  // from one corner to the opposite one logs "pointer nesw" twice.
  void showPointer(WindowId window, WindowCursor shape) override {
    log_.push_back(std::string("pointer ") + pointerName(shape) + (window == kContent ? " over the content" : ""));
  }

  // The window of the frame's content that events go to: no window of the side.
  static constexpr WindowId kContent = 0xC0;

 private:
  const test::FakeFrameWindows& windows_;
  Log& log_;
  // The cases that lose the mouse expect no "let go", so this remains true after them. A press
  // added behind lost() in the same case would therefore log no new "hold".
  bool held_ = false;
};

// Where an event goes: the frame itself, a child of the frame's content (no window of the side),
// a panel group beside the frame; or the side loses the mouse.
enum class To { Frame, Content, Group, Lost };

// Points are in screen coordinates and are converted for the receiving window when the step is
// played. The button is 1 for the press that sizes or drags; releasing 4 over the window itself is
// what logs "middle up".
struct Step {
  PointerEvent::Type type;
  skin::Point screen;
  int button = 1;
  To to = To::Frame;
  int wheel = 0;
};

using T = PointerEvent::Type;
Step move(int x, int y, To to = To::Frame) { return {T::Move, {x, y}, 1, to}; }
Step down(int x, int y, int button = 1, To to = To::Frame) { return {T::Down, {x, y}, button, to}; }
Step up(int x, int y, int button = 1, To to = To::Frame) { return {T::Up, {x, y}, button, to}; }
Step doubleClick(int x, int y) { return {T::DoubleClick, {x, y}}; }
Step wheel(int x, int y, To to) { return {T::Wheel, {x, y}, 1, to, 120}; }
// The move type is only a filler: the loop handles To::Lost before it looks at the type or the
// point.
Step lost() { return {T::Move, {}, 1, To::Lost}; }

// The frame lies at (100, 100) - (400, 300) on the screen, the group at (500, 100) - (700, 300).
constexpr EdgeRect kFrame{100, 60, 400, 260};  // in the float area, which lies at (0, 40)

// The cases fill these members by position, so their order matters and a new member belongs at the
// end with a default. To switch off the sizing border, a case has to spell out the four values
// before it.
struct Case {
  const char* name;
  Kind kind;
  std::vector<Step> steps;
  Log log;                 // "taken" where an event outside a gesture was taken from the others
  // Given in the float area's coordinates, 40 above the screen values in the log: a frame logged
  // as 100,100-450,300 is expected here as {100, 60, 450, 260}.
  EdgeRect rect = kFrame;  // the frame's place afterwards
  bool takesCaption = true;
  unsigned edges = kSizeLeft | kSizeTop | kSizeRight | kSizeBottom;
  int widest = 0;
  bool sizingBorder = true;
};

// Sizing keeps the distance between pointer and edge: a press at x 399 on the edge at 400, moved
// to 449, puts the edge at 450. Limits apply to the edge being dragged. Moving the left edge by
// 250 would put it at 350, but it stops at 300, leaving a width of 100; the top edge stops at 299,
// leaving a height of 1.
TEST(FrameGesture, PointerEventsOnFramesBecomeTheirOwnersGestures) {
  // Several cases sit on both sides of a limit, so their coordinates are not free to change. A
  // pointer 3 pixels inside the left edge still sizes and one 10 pixels inside does not. A panel's
  // caption press moved by 3 pixels in both directions remains a click, and one moved by 4 becomes
  // a drag.
  const std::vector<Case> cases = {
      {"the pointer shows the edge or corner under it",
       Kind::PanelFrame,
       {move(101, 101), move(398, 102), move(101, 298), move(101, 200), move(250, 299), move(250, 200)},
       {"pointer nwse", "pointer nesw", "pointer nesw", "pointer we", "pointer ns", "pointer arrow"}},
      {"a floating frame's owner hears the pointer move over it",
       Kind::FloatFrame,
       {move(399, 299), move(250, 200, To::Content)},
       {"pointer nwse", "move 399,299", "move 250,200"}},
      {"only the edges the owner allows size or show",
       Kind::PanelFrame,
       {move(101, 299), down(101, 200), down(250, 299), move(250, 319), up(250, 319)},
       {"pointer ns", "hold", "taken", "sizing 8 100,100-400,320", "sized 300x220", "let go", "size end"},
       {100, 60, 400, 280},
       true,
       kSizeBottom},
      {"without a sizing border the edges are content",
       Kind::FloatFrame,
       {move(101, 200), down(101, 200)},
       {"pointer arrow", "move 101,200", "activated"},
       kFrame,
       true,
       kSizeLeft | kSizeTop | kSizeRight | kSizeBottom,
       0,
       false},
      {"dragging the right edge sizes the frame, in the float area",
       Kind::FloatFrame,
       {down(399, 200), move(449, 205), move(449, 210), up(449, 210)},
       {"activated", "hold", "taken", "sizing 4 100,100-450,300", "sized 350x200", "sizing 4 100,100-450,300", "let go",
        "size end"},
       {100, 60, 450, 260}},
      {"a corner moves both its edges",
       Kind::FloatFrame,
       {down(100, 100), move(80, 90), up(80, 90)},
       {"activated", "hold", "taken", "sizing 3 80,90-400,300", "sized 320x210", "let go", "size end"},
       {80, 50, 400, 260}},
      {"the left edge stops at the narrowest width",
       Kind::FloatFrame,
       {down(100, 200), move(350, 200), up(350, 200)},
       {"activated", "hold", "taken", "sizing 1 300,100-400,300", "sized 100x200", "let go", "size end"},
       {300, 60, 400, 260}},
      {"the top edge stops a pixel above the bottom",
       Kind::FloatFrame,
       {down(250, 100), move(250, 400), up(250, 400)},
       {"activated", "hold", "taken", "sizing 2 100,299-400,300", "sized 300x1", "let go", "size end"},
       {100, 259, 400, 260}},
      {"the window gets the rect the owner made of the proposal",
       Kind::FloatFrame,
       {down(399, 200), move(500, 200), up(500, 200)},
       {"activated", "hold", "taken", "sizing 4 100,100-501,300", "sized 320x200", "let go", "size end"},
       {100, 60, 420, 260},
       true,
       kSizeLeft | kSizeTop | kSizeRight | kSizeBottom,
       320},
      {"content reaching into the border sizes the frame",
       Kind::PanelFrame,
       {down(399, 200, 1, To::Content), up(399, 200)},
       {"hold", "taken", "let go", "size end"}},
      {"over content reaching into the border the pointer shows the edge, and the content sees no move",
       Kind::FloatFrame,
       {move(102, 200, To::Content), move(103, 150, To::Content), move(110, 200, To::Content),
        move(110, 210, To::Content)},
       {"pointer we over the content", "move 102,200", "taken", "pointer we over the content", "move 103,150", "taken",
        "pointer arrow over the content", "move 110,200", "move 110,210"}},
      {"over content the pointer shows only the edges the owner allows, where a press sizes",
       Kind::PanelFrame,
       {move(101, 200, To::Content), move(250, 298, To::Content), down(250, 298, 1, To::Content), up(250, 298)},
       {"pointer ns over the content", "taken", "hold", "taken", "let go", "size end"},
       kFrame,
       true,
       kSizeBottom},
      {"without a sizing border the content's pointer is its own",
       Kind::FloatFrame,
       {move(101, 200, To::Content)},
       {"move 101,200"},
       kFrame,
       true,
       kSizeLeft | kSizeTop | kSizeRight | kSizeBottom,
       0,
       false},
      {"other presses in the content tell the owner the button",
       Kind::FloatFrame,
       {down(250, 200, 2, To::Content), down(399, 200, 4, To::Content)},
       {"child press 2", "child press 4"}},
      {"a press off the caption activates a floating frame only",
       Kind::FloatFrame,
       {down(250, 200), down(250, 110, 2), down(399, 200, 2)},
       {"activated", "activated", "activated"}},
      {"a floating frame's owner takes a caption press and drags until the release",
       Kind::FloatFrame,
       {down(250, 110), move(260, 115), move(600, 200, To::Group), up(600, 200, 1, To::Group), move(250, 200)},
       {"caption press 250,110", "hold", "taken", "move 260,115", "move 600,200", "release", "let go", "pointer arrow",
        "move 250,200"}},
      {"a caption press the owner declines activates the frame",
       Kind::FloatFrame,
       {down(250, 110)},
       {"caption press 250,110", "activated"},
       kFrame,
       false},
      {"a panel's caption pressed and released in place is a click",
       Kind::PanelFrame,
       {down(250, 110), move(253, 107), up(253, 107)},
       {"hold", "taken", "let go", "caption click"}},
      {"a panel's caption pressed and moved past the threshold becomes the owner's drag",
       Kind::PanelFrame,
       {down(250, 110), move(254, 110), move(300, 150), up(300, 150)},
       {"hold", "taken", "caption press 250,110", "move 254,110", "move 300,150", "release", "let go"}},
      {"a panel drag the owner declines ends the press",
       Kind::PanelFrame,
       {down(250, 110), move(250, 120), up(250, 120)},
       {"hold", "taken", "caption press 250,110", "let go"},
       kFrame,
       false},
      {"a double click on a floating frame's caption is its owner's",
       Kind::FloatFrame,
       {doubleClick(250, 110), doubleClick(250, 200)},
       {"double click", "taken"}},
      {"a panel's caption double click is nobody's", Kind::PanelFrame, {doubleClick(250, 110)}, {}},
      {"the middle button's release over the window itself",
       Kind::PanelFrame,
       {up(250, 200, 4), up(250, 200, 4, To::Content), up(250, 200, 2)},
       {"middle up"}},
      {"the wheel turns groups, not frames",
       Kind::FloatFrame,
       {wheel(600, 200, To::Group), wheel(250, 200, To::Frame)},
       {"wheel 120", "taken"}},
      {"losing the mouse ends a sizing as the release would",
       Kind::FloatFrame,
       {down(399, 200), lost(), move(250, 200)},
       {"activated", "hold", "taken", "size end", "pointer arrow", "move 250,200"}},
      {"losing the mouse ends the owner's drag with a release",
       Kind::FloatFrame,
       {down(250, 110), lost()},
       {"caption press 250,110", "hold", "taken", "release"}},
  };

  // Windows, log, gesture and owner are built anew for each case, so no held mouse, log entry or
  // resized frame carries over into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeFrameWindows windows;
    Log log;
    Side side(windows, log);
    FrameGesture gesture(windows, side);
    Owner owner(log, gesture);
    owner.takesCaption = c.takesCaption;
    owner.edges = c.edges;
    owner.widest = c.widest;
    const WindowId frame = windows.createWindow(c.kind, windows.floatArea(), kFrame, &owner);
    windows.setSizingBorder(frame, c.sizingBorder);
    // Has to be set before the first step, since a caption press hands this id to the gesture as
    // the window that owns the mouse.
    owner.window = frame;
    // The group shares the frame's owner, so a wheel turn over it lands in the same log.
    const WindowId group = windows.createWindow(Kind::Group, windows.floatArea(), {500, 60, 700, 260}, &owner);

    for (const Step& step : c.steps) {
      if (step.to == To::Lost) {
        gesture.lost();
        continue;
      }
      // Content counts as the frame here, so its events carry positions relative to the frame;
      // what sets them apart is put into the target below.
      const WindowId window = step.to == To::Group ? group : frame;
      // The event carries the position in the window and, as a callable, the one on the screen.
      // The point is captured by copy, so the callable does not depend on the step.
      PointerEvent event{step.type, step.button, windows.screenToClient(window, step.screen), step.wheel,
                         [at = step.screen] { return at; }};
      // A running gesture gets the event without a target, whichever window it went to. That is
      // why a drag goes on over the group, and why "taken" is not logged during a gesture.
      if (gesture.running()) {
        gesture.during(event);
        continue;
      }
      // A press or a move finds the frame around the window it went to, as the window side does;
      // a move also tells its window and where it lies in the frame.
      const bool pressOrMove = step.type == T::Down || step.type == T::Move;
      // The second value tells the window itself from its content: releasing button 4 on the frame
      // logs "middle up", on the content nothing. Releases, double clicks and wheel turns get 0
      // instead of a surrounding frame, as does anything sent to the group.
      PointerTarget target{
          window, step.to != To::Content, pressOrMove && window == frame ? frame : WindowId{0}, WindowId{0}, {}};
      // Only moves name the content as their window, which lets the side log "over the content". A
      // press in the content keeps the frame's id and differs just by the flag above.
      if (step.type == T::Move && window == frame) {
        target.window = step.to == To::Content ? Side::kContent : frame;
        target.inFrame = windows.screenToClient(frame, step.screen);
      }
      // Added after whatever the call itself logged, hence "hold" before "taken" in the expected
      // logs.
      if (gesture.pointer(event, target)) log.push_back("taken");
    }
    // The whole log is compared, so an extra entry or a changed order fails as much as a missing
    // one.
    EXPECT_EQ(log, c.log);
    // Cases that give no place expect kFrame, which also checks that clicks, moves and declined
    // drags leave the frame where it was.
    EXPECT_EQ(windows.rect(frame), c.rect);
  }
}

}  // namespace
}  // namespace kestrane
