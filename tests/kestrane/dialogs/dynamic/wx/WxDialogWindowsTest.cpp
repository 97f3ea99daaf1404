// The dialog windows on real wx windows under Xvfb, as a dialog makes them: a frame on a window of
// the program, a view on the frame, and the controls on the view, which are light windows that the
// view draws and hands the mouse to.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/skinhost/wx/WxSkinWindowHost.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/dialogs/dynamic/wx/WxDialogWindows.h"
#include "kestrane/skin/SkinFile.h"
#include "kestrane/skin/wx/SkinRenderer.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/ui/PictureBytes.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

// Colours as the test's failures tell them.
inline void PrintTo(const wxColour& color, std::ostream* out) { *out << color.GetAsString(wxC2S_HTML_SYNTAX); }

namespace kestrane::test {
namespace {

constexpr const char* kSkin = R"skn(<skin name="Light">
  <form name="Red" size="40,30" fill="#ff0000"/>
  <form name="Blue" size="40,30" fill="#0000ff"/>
  <form name="Green" size="10,10" fill="#00ff00"/>
  <form name="Hover" size="40,30" fill="#00ff00">
    <button name="b" rect="0,0,40,30" fill="#00ff00"><look when="hover" fill="#ffff00"/></button>
  </form>
</skin>)skn";

const wxColour kGrey(128, 128, 128);
const wxColour kRed(255, 0, 0);
const wxColour kBlue(0, 0, 255);
const wxColour kGreen(0, 255, 0);
const wxColour kYellow(255, 255, 0);

// What the windows report, by the names the test gave them.
class Recorder : public DialogWindowEvents {
 public:
  void onLeftDown(WindowId window) override {
    heard.push_back("down " + names[window]);
    if (onDown) onDown(window);
  }
  void onLeftUp(WindowId window) override { heard.push_back("up " + names[window]); }
  void onRightDown(WindowId window) override { heard.push_back("right " + names[window]); }
  bool onWheel(WindowId window, int, int) override {
    heard.push_back("wheel " + names[window]);
    return takesWheel.count(window) != 0;
  }

  std::map<WindowId, std::string> names;
  std::vector<std::string> heard;
  std::set<WindowId> takesWheel;
  std::function<void(WindowId)> onDown;
};

class WxDialogWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
    windowHost.setRenderer(&renderer);
    auto file = skin::SkinFile::parse(kSkin, "light.skn", ".");
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const skin::SkinFile>>(file));
    skinHost.engine().use(std::get<std::shared_ptr<const skin::SkinFile>>(file));
    frame = new wxFrame(nullptr, wxID_ANY, "dialog", wxPoint(0, 0), wxSize(400, 300));
    framePanel = new wxPanel(frame, wxID_ANY);
    ASSERT_TRUE(showAndWait(frame));
    outerId = windows.createSurface(idOf(framePanel), {0, 0, 300, 200}, &events);
    viewId = windows.createSurface(outerId, {0, 0, 300, 200}, &events);
    windows.setBackgroundColor(viewId, 0x808080);
    windows.show(outerId, true);
    windows.show(viewId, true);
    events.names[viewId] = "view";
    settle();
  }
  void TearDown() override {
    if (frame != nullptr) frame->Destroy();
    settle();
    windowHost.setRenderer(nullptr);
  }

  static void settle() {
    for (int i = 0; i < 5; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // A shown control on parent, skinned with the form (none when empty).
  WindowId control(WindowId parent, const EdgeRect& rect, const std::string& form, const std::string& name) {
    const WindowId id = windows.createSurface(parent, rect, &events);
    windows.show(id, true);
    if (!form.empty()) {
      EXPECT_NE(skinHost.form().getElement(id, form)->object(), nullptr);
    }
    events.names[id] = name;
    return id;
  }

  wxWindow* view() const { return windowOf(viewId); }

  // Runs the event loop until done says so, or for at most 10 s.
  static bool waitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      wxTheApp->ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Whether the picture shows once it has been decoded; none when no answer came.
  std::optional<bool> showPicture(WindowId window, std::string bytes, PictureFormat format) {
    auto shown = std::make_shared<std::optional<bool>>();
    windows.setPicture(window, std::make_shared<const std::string>(std::move(bytes)), format,
                       [shown](bool ok) { *shown = ok; });
    waitFor([&] { return shown->has_value(); });
    return *shown;
  }

  // The colour the view shows at p, as it is on the screen.
  wxColour pixel(wxPoint p) {
    settle();
    const wxSize size = view()->GetClientSize();
    wxBitmap bitmap(size.x, size.y);
    {
      wxMemoryDC memory(bitmap);
      wxClientDC screen(view());
      memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    return {image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)};
  }

  void mouse(wxEventType type, wxPoint p, int wheel = 0) {
    wxMouseEvent event(type);
    event.SetPosition(p);
    event.SetEventObject(view());
    if (type == wxEVT_MOUSEWHEEL) {
      event.m_wheelRotation = wheel;
      event.m_wheelDelta = 120;
      event.m_linesPerAction = 3;
    }
    view()->GetEventHandler()->ProcessEvent(event);
  }
  void click(wxPoint p) {
    mouse(wxEVT_LEFT_DOWN, p);
    mouse(wxEVT_LEFT_UP, p);
  }

  ClientTestServices services;
  WxSkinWindowHost windowHost;
  SkinHost skinHost{nullptr, windowHost};
  skin::SkinRenderer renderer{skinHost.engine()};
  Recorder events;
  std::shared_ptr<WxPictureBudget> budget = std::make_shared<WxPictureBudget>();
  WxDialogWindows windows{budget};
  wxFrame* frame = nullptr;
  wxPanel* framePanel = nullptr;
  WindowId outerId = 0;
  WindowId viewId = 0;
};

TEST_F(WxDialogWindowsTest, TheViewDrawsItsLightControlsAtTheirPlaces) {
  const WindowId red = control(viewId, {10, 10, 50, 40}, "Red", "red");
  const WindowId blue = control(viewId, {60, 10, 100, 40}, "Blue", "blue");
  const WindowId green = control(blue, {20, 10, 30, 20}, "Green", "green");
  const WindowId hidden = control(viewId, {110, 10, 150, 40}, "Red", "hidden");
  windows.show(hidden, false);
  // The frame and the view are windows of the toolkit; the controls are not.
  EXPECT_FALSE(skin::isLightWindow(outerId) || skin::isLightWindow(viewId));
  for (WindowId id : {red, blue, green, hidden}) EXPECT_TRUE(skin::isLightWindow(id));
  EXPECT_TRUE(view()->GetChildren().empty());
  EXPECT_EQ(windows.parentOf(green), blue);
  EXPECT_EQ(windows.rect(green), (EdgeRect{20, 10, 30, 20}));
  const EdgeRect screen = windows.screenRect(green);
  const wxPoint origin = view()->ClientToScreen(wxPoint(80, 20));
  EXPECT_EQ(screen, (EdgeRect{origin.x, origin.y, origin.x + 10, origin.y + 10}));

  const struct {
    wxPoint at;
    wxColour shows;
  } cases[] = {
      {{30, 25}, kRed},     // a control
      {{65, 15}, kBlue},    // another, outside its child
      {{85, 25}, kGreen},   // the child, at its parent's place plus its own
      {{130, 25}, kGrey},   // a hidden control: the view's own colour
      {{200, 100}, kGrey},  // no control
      {{9, 25}, kGrey},     // just left of the first
      {{50, 25}, kGrey},    // just right of it (right edges are outside)
  };
  for (const auto& c : cases) EXPECT_EQ(pixel(c.at), c.shows) << c.at.x << "," << c.at.y;

  // Moved, hidden and lowered: drawn again where they now are.
  windows.setRect(red, {150, 100, 190, 130});
  windows.show(hidden, true);
  EXPECT_EQ(pixel({30, 25}), kGrey);
  EXPECT_EQ(pixel({170, 115}), kRed);
  EXPECT_EQ(pixel({130, 25}), kRed);
  const WindowId over = control(viewId, {170, 100, 210, 130}, "Blue", "over");
  EXPECT_EQ(pixel({180, 115}), kBlue);
  windows.lower(over);
  EXPECT_EQ(pixel({180, 115}), kRed);
}

// A dialog's image with a hostile header is refused before a decoder sees it (the toolkit's
// decoders meet such sizes with an assertion, which fails this test); the control keeps none.
TEST_F(WxDialogWindowsTest, AnImageWithAHostileHeaderIsRefusedBeforeDecoding) {
  const WindowId image = control(viewId, {10, 10, 50, 40}, "", "image");
  const struct {
    const char* what;
    std::string bytes;
    PictureFormat format;
  } cases[] = {
      {"bmp -5 x -2147483647", bmpBytes(-5, -2147483647), PictureFormat::Bmp},
      {"bmp RLE8 30000 x 30000", bmpBytes(30000, 30000, 8, 1), PictureFormat::Bmp},
      {"gif 30000 x 30000", gifBytes(30000, 30000, {{30000, 30000}}), PictureFormat::Gif},
      {"a gif sent as a bmp", gifBytes(2, 2, {{2, 2}}), PictureFormat::Bmp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(showPicture(image, c.bytes, c.format), false);
    EXPECT_EQ(windows.pictureOf(image), nullptr);
  }
  EXPECT_EQ(showPicture(image, bmpBytes(2, 2), PictureFormat::Bmp), true);
  EXPECT_NE(windows.pictureOf(image), nullptr);
}

// A dialog's image is kept at its control's size, stretched over it, and controls showing the same
// picture at the same size share it; one that claims more pixels than the budget of every decoded
// picture has left is refused, however small its control.
TEST_F(WxDialogWindowsTest, AnImageIsKeptAtItsControlsSizeWithinTheBudget) {
  const WindowId a = control(viewId, {10, 10, 50, 40}, "", "a");
  const WindowId b = control(viewId, {60, 10, 100, 40}, "", "b");
  const std::string bytes = bmpBytes(400, 300, 24, 0, 400 * 3 * 300);
  ASSERT_EQ(showPicture(a, bytes, PictureFormat::Bmp), true);
  ASSERT_EQ(showPicture(b, bytes, PictureFormat::Bmp), true);
  EXPECT_EQ(budget->pixelsHeld(), 40 * 30);
  ASSERT_NE(windows.pictureOf(a), nullptr);
  EXPECT_EQ(windows.pictureOf(a)->GetSize(), wxSize(40, 30));

  clientFlags().debugOutput = true;
  EXPECT_EQ(showPicture(a, rle8Bomb(), PictureFormat::Bmp), false);
  EXPECT_NE(services.debug->text().find("Dialog image refused: a BMP picture of 8192 x 8190 has 67092480 pixels"),
            std::string::npos)
      << services.debug->text();
  EXPECT_EQ(budget->pixelsHeld(), 40 * 30) << "the control keeps what it showed";
}

// Twenty controls showing one picture at twenty sizes, as a dialog's controls waiting for one
// download are given it: the event loop hands the bytes on and goes on, they are decoded once, and
// each control shows its own copy.
TEST_F(WxDialogWindowsTest, TwentySizesOfOnePictureAreDecodedOnceAwayFromTheEventLoop) {
  const auto bytes = std::make_shared<const std::string>(progressiveJpeg(2000, 1500));
  std::vector<WindowId> images;
  auto shown = std::make_shared<int>(0);
  std::int64_t pixels = 0;
  for (int k = 1; k <= 20; ++k) {
    images.push_back(control(viewId, {14 * k, 0, 14 * k + 10, k}, "", "image"));
    windows.setPicture(images.back(), bytes, PictureFormat::Jpeg, [shown](bool ok) { *shown += ok ? 1 : 0; });
    pixels += 10 * k;
  }
  EXPECT_EQ(*shown, 0) << "decoded on the event loop";
  ASSERT_TRUE(waitFor([&] { return *shown == 20; })) << *shown << " of 20 shown";
  EXPECT_EQ(budget->decodes(), 1);
  EXPECT_EQ(budget->pixelsHeld(), pixels);
  for (int k = 1; k <= 20; ++k) {
    ASSERT_NE(windows.pictureOf(images[k - 1]), nullptr);
    EXPECT_EQ(windows.pictureOf(images[k - 1])->GetSize(), wxSize(10, k));
  }
  EXPECT_TRUE(waitFor([&] { return budget->bytesKept() == 0; }));
}

// A picture decoded for a window that has gone, or that was given other bytes since, is dropped:
// its owner is not told, and its pixels go back to the budget.
TEST_F(WxDialogWindowsTest, APictureThatArrivesAfterItsWindowWentOrWasReplacedIsDropped) {
  const WindowId gone = control(viewId, {10, 10, 50, 40}, "", "gone");
  const WindowId shown = control(viewId, {60, 10, 100, 40}, "", "shown");
  auto heard = std::make_shared<std::vector<std::string>>();
  const auto tell = [heard](std::string what) {
    return [heard, what](bool ok) { heard->push_back(what + (ok ? " shown" : " refused")); };
  };
  windows.setPicture(gone, std::make_shared<const std::string>(bmpBytes(40, 30, 24, 0, 3600)), PictureFormat::Bmp,
                     tell("gone"));
  windows.destroyWindow(gone);
  windows.setPicture(shown, std::make_shared<const std::string>(bmpBytes(40, 20, 24, 0, 2400)), PictureFormat::Bmp,
                     tell("first"));
  windows.setPicture(shown, std::make_shared<const std::string>(bmpBytes(20, 20, 24, 0, 1200)), PictureFormat::Bmp,
                     tell("second"));
  ASSERT_TRUE(waitFor([&] { return !heard->empty(); }));
  settle();
  EXPECT_EQ(*heard, std::vector<std::string>{"second shown"});
  ASSERT_NE(windows.pictureOf(shown), nullptr);
  EXPECT_EQ(budget->pixelsHeld(), 20 * 20);
}

TEST_F(WxDialogWindowsTest, TheMouseReachesTheLightControlUnderIt) {
  const WindowId red = control(viewId, {10, 10, 50, 40}, "Red", "red");
  const WindowId blue = control(viewId, {60, 10, 100, 40}, "Blue", "blue");
  control(blue, {20, 10, 30, 20}, "Green", "green");
  const WindowId hidden = control(viewId, {110, 10, 150, 40}, "", "hidden");
  windows.show(hidden, false);
  // Overlapping: the later one is on top.
  control(viewId, {40, 30, 70, 60}, "", "top");
  events.takesWheel.insert(viewId);

  const struct {
    wxPoint at;
    std::vector<std::string> heard;
  } cases[] = {
      {{20, 20}, {"down red", "up red"}},     {{45, 35}, {"down top", "up top"}},
      {{65, 15}, {"down blue", "up blue"}},   {{85, 25}, {"down green", "up green"}},
      {{130, 25}, {"down view", "up view"}},  // the hidden one takes nothing
      {{200, 100}, {"down view", "up view"}},
  };
  for (const auto& c : cases) {
    events.heard.clear();
    click(c.at);
    EXPECT_EQ(events.heard, c.heard) << c.at.x << "," << c.at.y;
    EXPECT_FALSE(view()->HasCapture());
  }

  // The wheel goes up through the parents until one takes it.
  events.heard.clear();
  mouse(wxEVT_MOUSEWHEEL, {85, 25}, 120);
  EXPECT_EQ(events.heard, (std::vector<std::string>{"wheel green", "wheel blue", "wheel view"}));

  // A control that holds the mouse has it wherever the pointer goes.
  events.heard.clear();
  windows.captureMouse(red);
  EXPECT_TRUE(windows.hasCapture(red));
  EXPECT_FALSE(windows.hasCapture(blue));
  click({200, 100});
  windows.releaseMouse(red);
  EXPECT_FALSE(windows.hasCapture(red));
  EXPECT_EQ(events.heard, (std::vector<std::string>{"down red", "up red"}));
}

TEST_F(WxDialogWindowsTest, TheSkinOfALightControlFollowsThePointer) {
  control(viewId, {10, 10, 50, 40}, "Hover", "hover");
  control(viewId, {60, 10, 100, 40}, "Hover", "other");
  EXPECT_EQ(pixel({30, 25}), kGreen);
  mouse(wxEVT_MOTION, {30, 25});
  EXPECT_EQ(pixel({30, 25}), kYellow);
  EXPECT_EQ(pixel({80, 25}), kGreen);
  // Onto the other one, then onto the view itself: each left behind is itself again.
  mouse(wxEVT_MOTION, {80, 25});
  EXPECT_EQ(pixel({30, 25}), kGreen);
  EXPECT_EQ(pixel({80, 25}), kYellow);
  mouse(wxEVT_MOTION, {200, 100});
  EXPECT_EQ(pixel({80, 25}), kGreen);
  mouse(wxEVT_MOTION, {30, 25});
  mouse(wxEVT_LEAVE_WINDOW, {30, 25});
  EXPECT_EQ(pixel({30, 25}), kGreen);
}

TEST_F(WxDialogWindowsTest, ScrollingTheViewMovesItsLightControlsAndTheFieldsOnThem) {
  const WindowId red = control(viewId, {10, 10, 50, 40}, "Red", "red");
  const WindowId box = control(viewId, {10, 60, 110, 90}, "", "box");
  const WindowId field = windows.createEdit(box, {5, 5, 95, 25}, false, &events);
  ASSERT_NE(field, 0u);
  EXPECT_FALSE(skin::isLightWindow(field));
  wxWindow* native = windowOf(field);
  // The field lies in the view, where the box puts it.
  EXPECT_EQ(native->GetParent(), view());
  EXPECT_EQ(native->GetPosition(), wxPoint(15, 65));
  EXPECT_EQ(windows.parentOf(field), box);
  EXPECT_EQ(windows.rect(field), (EdgeRect{5, 5, 95, 25}));

  windows.scrollChildren(viewId, 20, 30);
  EXPECT_EQ(windows.rect(red), (EdgeRect{30, 40, 70, 70}));
  EXPECT_EQ(windows.rect(box), (EdgeRect{30, 90, 130, 120}));
  EXPECT_EQ(native->GetPosition(), wxPoint(35, 95));
  EXPECT_EQ(pixel({20, 20}), kGrey);
  EXPECT_EQ(pixel({50, 55}), kRed);

  // The field follows its box as a child window would.
  windows.scrollChildren(box, -5, 0);
  EXPECT_EQ(native->GetPosition(), wxPoint(30, 95));
  windows.show(box, false);
  EXPECT_FALSE(native->IsShown());
  EXPECT_TRUE(windows.isShown(field));
  windows.show(box, true);
  EXPECT_TRUE(native->IsShown());
  windows.setParent(box, red);
  EXPECT_EQ(native->GetPosition(), wxPoint(30 + 30 + 0, 40 + 90 + 5));
}

TEST_F(WxDialogWindowsTest, AControlEndedFromInsideItsOwnClickGoesQuietly) {
  const WindowId panel = control(viewId, {10, 10, 110, 60}, "Blue", "panel");
  const WindowId button = control(panel, {10, 10, 50, 40}, "Red", "button");
  const WindowId field = windows.createEdit(panel, {60, 10, 90, 30}, false, &events);
  EXPECT_EQ(pixel({30, 30}), kRed);
  // The button's click ends the panel it lies on, and with it the button and the field.
  events.onDown = [&](WindowId window) {
    if (window == button) windows.destroyWindow(panel);
  };
  events.heard.clear();
  click({30, 30});
  mouse(wxEVT_MOTION, {32, 32});
  EXPECT_EQ(events.heard, (std::vector<std::string>{"down button", "up view"}));
  for (WindowId gone : {panel, button, field}) {
    EXPECT_FALSE(windows.isShown(gone));
    EXPECT_EQ(windows.rect(gone), EdgeRect{});
    EXPECT_EQ(windows.parentOf(gone), 0u);
  }
  EXPECT_EQ(skinHost.engine().objectOf(button), nullptr);
  EXPECT_FALSE(view()->HasCapture());
  EXPECT_EQ(pixel({30, 30}), kGrey);
  settle();
  EXPECT_TRUE(view()->GetChildren().empty());
}

}  // namespace
}  // namespace kestrane::test
