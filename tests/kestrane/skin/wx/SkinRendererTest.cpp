// A real wx window bound through the renderer: its size lays the form out, its mouse reaches the
// engine's events and the tooltip, repaints are gathered per object, and unbinding or destroying
// is safe at any moment (also from inside the window's own events).
#include "kestrane/platform/wx/WxTheme.h"
#include "kestrane/skin/wx/SkinRenderer.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"
#include "tests/kestrane/skin/EngineFixture.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/tooltip.h>

namespace kestrane::skin {
namespace {

using testing::parseSkin;
using testing::RecordingListener;

constexpr const char* kSkin = R"skn(<skin><form name="F" size="200,100" fill="#101010">
    <button name="left" rect="10,10,40,30" fill="#202020" tooltip="Left one">
      <static name="label" rect="5,5,20,10" text="L"/>
      <look when="hover" fill="#303030"/>
    </button>
    <button name="right" rect="150,10,40,30" anchor="top right" fill="#202020">
      <look when="hover" fill="#303030"/>
    </button>
    <button name="shut" rect="80,60,40,30" anchor="bottom" role="close"/>
    <container name="Tab" rect="0,50,60,50" visible="no"><button name="inTab" rect="0,0,60,20"/></container>
  </form></skin>)skn";

class SkinRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::wxAvailable()) << "no display (run under xvfb-run -a)";
    engine.use(parseSkin(kSkin));
    engine.setEventListener(&listener);
    frame = new wxFrame(nullptr, wxID_ANY, "skin", wxDefaultPosition, wxSize(400, 300));
    // The frame sizes its only child to fill it; the bound panel sits one level below.
    auto* holder = new wxPanel(frame);
    panel = new wxPanel(holder, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    // A window manager maps the frame in its own time; the mouse can be held only once it is.
    ASSERT_TRUE(test::showAndWait(frame));
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    settle();
  }

  void resize(int width, int height) {
    panel->SetSize(width, height);
    wxSizeEvent event(panel->GetSize(), panel->GetId());
    event.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(event);
  }
  void mouse(wxEventType type, int x, int y) { mouse(panel, type, x, y); }
  static void mouse(wxWindow* window, wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }
  // Runs the calls queued for the next turn of the event loop (the gathered repaints).
  static void settle() {
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
  }

  Engine engine;
  RecordingListener listener;
  SkinRenderer renderer{engine};
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
};

TEST_F(SkinRendererTest, TheFormFollowsTheWindowSize) {
  Object* root = renderer.bind(panel, "F");
  ASSERT_TRUE(root);
  EXPECT_EQ(engine.objectOf(SkinRenderer::idOf(panel)), root);
  EXPECT_EQ(renderer.windowOf(SkinRenderer::idOf(panel)), panel);
  EXPECT_EQ(root->rect(), (Rect{0, 0, 200, 100}));
  resize(300, 160);
  EXPECT_EQ(root->rect(), (Rect{0, 0, 300, 160}));
  EXPECT_EQ(root->findDescendant("right")->rect(), (Rect{250, 10, 40, 30}));
  EXPECT_EQ(root->findDescendant("shut")->rect(), (Rect{130, 120, 40, 30}));
  EXPECT_FALSE(renderer.bind(panel, "NoSuchForm"));
}

TEST_F(SkinRendererTest, BindingThroughTheEngineAloneMakesASkinnedSurface) {
  const WindowId id = SkinRenderer::idOf(panel);
  ASSERT_TRUE(engine.bind(id, "F"));
  EXPECT_EQ(renderer.windowOf(id), panel);
  mouse(wxEVT_LEFT_DOWN, 160, 20);
  mouse(wxEVT_LEFT_UP, 160, 20);
  EXPECT_EQ(listener.events.back(), "click right");

  // A nested object hidden in its form is bound by name and shown in its own window.
  Object* tab = engine.bind(id, "Tab");
  ASSERT_TRUE(tab);
  EXPECT_TRUE(tab->visible());
  EXPECT_EQ(tab->rect(), (Rect{0, 0, 200, 100}));
  EXPECT_EQ(renderer.windowOf(id), panel);

  engine.unbind(id);
  EXPECT_EQ(renderer.windowOf(id), nullptr);
  const std::size_t before = listener.events.size();
  mouse(wxEVT_LEFT_DOWN, 20, 20);
  EXPECT_EQ(listener.events.size(), before);
  settle();
}

TEST_F(SkinRendererTest, MouseInputBecomesEngineEventsOnTheInnermostObject) {
  ASSERT_TRUE(renderer.bind(panel, "F"));
  mouse(wxEVT_LEFT_DOWN, 20, 20);
  mouse(wxEVT_LEFT_UP, 20, 20);
  mouse(wxEVT_RIGHT_DOWN, 160, 20);
  mouse(wxEVT_RIGHT_UP, 160, 20);
  mouse(wxEVT_LEFT_DOWN, 160, 20);
  mouse(wxEVT_LEFT_UP, 160, 20);
  mouse(wxEVT_LEFT_DCLICK, 160, 20);
  mouse(wxEVT_LEFT_UP, 160, 20);
  EXPECT_EQ(listener.events,
            (std::vector<std::string>{"down label 1 20,20", "up label 1 20,20", "click label", "down right 2 160,20",
                                      "up right 2 160,20", "down right 1 160,20", "up right 1 160,20", "click right",
                                      "down right 1 160,20", "dblclick right", "up right 1 160,20", "click right"}));
  EXPECT_FALSE(panel->HasCapture());
}

TEST_F(SkinRendererTest, RepaintsOnlyWhatChangedOncePerTurn) {
  Object* root = renderer.bind(panel, "F");
  ASSERT_TRUE(root);
  settle();
  EXPECT_TRUE(renderer.pendingRepaint(panel).empty());

  mouse(wxEVT_MOTION, 20, 20);  // hover the left button
  EXPECT_EQ(renderer.pendingRepaint(panel), (Rect{10, 10, 40, 30}));
  mouse(wxEVT_MOTION, 160, 20);  // leave it for the right one: both wait for the same repaint
  EXPECT_EQ(renderer.pendingRepaint(panel), (Rect{10, 10, 180, 30}));
  settle();
  EXPECT_TRUE(renderer.pendingRepaint(panel).empty());

  root->findDescendant("shut")->setVisible(false);
  EXPECT_EQ(renderer.pendingRepaint(panel), (Rect{80, 60, 40, 30}));
}

// One tooltip for all bound windows, of the control under the pointer. The toolkit's own tips hang
// on the window they were set on, and the toolkit shows a window's tip over its child windows too:
// the tip of a control the pointer had left came up over the child's controls.
TEST_F(SkinRendererTest, TheTooltipNamesTheControlUnderThePointerAndGoesWhenThePointerLeavesIt) {
  ASSERT_TRUE(renderer.bind(panel, "F"));
  auto* child = new wxPanel(panel, wxID_ANY, wxPoint(0, 50), wxSize(200, 50));
  ASSERT_TRUE(renderer.bind(child, "F"));
  renderer.setToolTipDelay(0);

  mouse(wxEVT_MOTION, 20, 20);
  EXPECT_EQ(renderer.toolTipShown(), "Left one");
  mouse(wxEVT_MOTION, 25, 22);
  EXPECT_EQ(renderer.toolTipShown(), "Left one");
  // Down into the child window, over its right button, which has no tip.
  mouse(wxEVT_LEAVE_WINDOW, 160, 55);
  mouse(child, wxEVT_MOTION, 160, 20);
  EXPECT_EQ(renderer.toolTipShown(), "");
  EXPECT_EQ(panel->GetToolTipText(), "") << "the toolkit would show it over the child";
  // The child's own left button; a press sends its tip away for as long as the pointer stays.
  mouse(child, wxEVT_MOTION, 20, 20);
  EXPECT_EQ(renderer.toolTipShown(), "Left one");
  mouse(child, wxEVT_LEFT_DOWN, 20, 20);
  mouse(child, wxEVT_LEFT_UP, 20, 20);
  mouse(child, wxEVT_MOTION, 21, 20);
  EXPECT_EQ(renderer.toolTipShown(), "");
  mouse(child, wxEVT_MOTION, 160, 20);
  mouse(child, wxEVT_MOTION, 20, 20);
  EXPECT_EQ(renderer.toolTipShown(), "Left one");
  // Its window goes, and the tip with it.
  child->Destroy();
  EXPECT_EQ(renderer.toolTipShown(), "");
  settle();
}

// Menus, check boxes and the desktop's dialogs follow the skin's darkness.
TEST_F(SkinRendererTest, TheThemesDarkVariantFollowsTheSkinsBackground) {
  Engine light;
  light.use(parseSkin(R"(<skin><form name="F" size="20,20" fill="#eeeeee"/></skin>)"));
  {
    SkinRenderer lightRenderer(light);
    ASSERT_TRUE(lightRenderer.bind(panel, "F"));
    EXPECT_FALSE(platform::darkThemePreferred());
    lightRenderer.unbind(panel);
  }
  ASSERT_TRUE(renderer.bind(panel, "F"));  // #101010
  EXPECT_TRUE(platform::darkThemePreferred());
  settle();
}

TEST_F(SkinRendererTest, CloseRoleClosesTheBoundWindow) {
  ASSERT_TRUE(renderer.bind(panel, "F"));
  int closes = 0;
  panel->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent&) { ++closes; });
  mouse(wxEVT_LEFT_DOWN, 100, 75);
  mouse(wxEVT_LEFT_UP, 100, 75);
  EXPECT_EQ(closes, 1);
}

TEST_F(SkinRendererTest, UnbindingFromInsideAnEventAndDestroyingTheWindowAreSafe) {
  ASSERT_TRUE(renderer.bind(panel, "F"));
  listener.after = [&](const std::string& line) {
    if (line.rfind("click", 0) == 0) renderer.unbind(panel);
  };
  mouse(wxEVT_LEFT_DOWN, 20, 20);
  mouse(wxEVT_LEFT_UP, 20, 20);
  EXPECT_EQ(engine.objectOf(SkinRenderer::idOf(panel)), nullptr);
  EXPECT_EQ(renderer.windowOf(SkinRenderer::idOf(panel)), nullptr);
  mouse(wxEVT_LEFT_DOWN, 20, 20);  // no longer bound: nothing happens
  EXPECT_EQ(listener.events.size(), 3u);
  settle();

  listener.after = nullptr;
  ASSERT_TRUE(renderer.bind(panel, "F"));
  const WindowId id = SkinRenderer::idOf(panel);
  panel->Destroy();
  panel = nullptr;
  EXPECT_EQ(engine.objectOf(id), nullptr);
  EXPECT_EQ(renderer.windowOf(id), nullptr);
  settle();
}

}  // namespace
}  // namespace kestrane::skin
