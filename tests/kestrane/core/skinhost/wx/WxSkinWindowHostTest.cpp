// The host on real wx windows: forms bound through the renderer, and a window that wx destroys
// takes its elements' objects with it.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/skinhost/wx/SkinChildWindow.h"
#include "kestrane/core/skinhost/wx/WxSkinWindowHost.h"
#include "kestrane/skin/wx/SkinRenderer.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"
#include "tests/kestrane/core/skinhost/SkinHostFixture.h"

namespace kestrane::test {
namespace {

TEST(WxSkinWindowHost, ADestroyedWindowLeavesItsElementsWithoutObjects) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  ClientTestServices services;
  // The order the program uses: window side, host, renderer on the host's engine.
  WxSkinWindowHost windows;
  // The host keeps using the window side, so that is declared first and destroyed last. The
  // renderer in turn needs the host's engine.
  SkinHost host(nullptr, windows);
  skin::SkinRenderer renderer(host.engine());
  windows.setRenderer(&renderer);
  skin::Engine* engine = &host.engine();
  // The skin is parsed from memory and given to the engine directly, without SkinForm's file
  // lookup.
  auto file = skin::SkinFile::parse(kTestSkin, "test.skn", ".");
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const skin::SkinFile>>(file));
  engine->use(std::get<std::shared_ptr<const skin::SkinFile>>(file));
  SkinForm& form = host.form();

  auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
  auto* panel = new wxPanel(frame);
  // The id is taken while the panel exists, because it is still needed as a key after the panel is
  // gone.
  const auto id = skin::SkinRenderer::idOf(panel);
  SkinElement* dialog = form.getElement(id, "Dialog");
  SkinElement* title = dialog->findChild("Title", true);
  ASSERT_TRUE(title->hasObject());
  EXPECT_EQ(renderer.windowOf(id), panel);

  // wx deletes a child window at once, so the effects can be checked on the next line. A frame is
  // only queued for deletion, hence the ProcessPendingEvents call at the end.
  panel->Destroy();
  EXPECT_EQ(engine->objectOf(id), nullptr);
  EXPECT_FALSE(dialog->hasObject());
  EXPECT_FALSE(title->hasObject());
  title->setText("nothing happens");
  // The elements outlive the window and are deleted by hand, the child first, because deleting the
  // dialog's element would take "Title" with it.
  form.destroyElement(title);
  form.destroyElement(dialog);
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
  // The window side outlives the renderer, so its pointer is cleared before the renderer is
  // destroyed.
  windows.setRenderer(nullptr);
}

// A note that closes when clicked: its window is released from inside its own mouse-up, while GTK
// still has the rest of that event to deliver to it.
class ClosesWhenClicked : public SkinEventHandler {
 public:
  explicit ClosesWhenClicked(SkinForm& form) : form_(form) {}
  SkinElement* note = nullptr;
  int onMouseUp(SkinElement* /*element*/, int, int, int) override {
    SkinElement* closing = note;
    note = nullptr;
    // The element is unregistered before it is released, since releasing deletes it. The pointer
    // was copied first because the member is already cleared, which the test reads as proof that
    // the click arrived.
    removeElement(closing);
    form_.releaseElement(closing);
    // A non-zero result marks the event as taken, so it climbs no further.
    return 1;
  }

 private:
  SkinForm& form_;
};

TEST(WxSkinWindowHost, AWindowReleasedInsideItsOwnClickGoesOnceTheClickIsOver) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  ClientTestServices services;
  WxSkinWindowHost windows;
  SkinHost host(nullptr, windows);
  skin::SkinRenderer renderer(host.engine());
  windows.setRenderer(&renderer);
  auto file = skin::SkinFile::parse(kTestSkin, "test.skn", ".");
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const skin::SkinFile>>(file));
  host.engine().use(std::get<std::shared_ptr<const skin::SkinFile>>(file));

  auto* frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(400, 300));
  // Filled in by the callback below, which creates the real window at the position and size the
  // host passes in.
  wxWindow* made = nullptr;
  ClosesWhenClicked handler(host.form());
  handler.note = host.form().createElementWindow("Dialog", 20, 20, [&](int x, int y, int width, int height) {
    made = new wxWindow(frame, wxID_ANY, wxPoint(x, y), wxSize(width, height));
    return skin::SkinRenderer::idOf(made);
  });
  ASSERT_NE(handler.note, nullptr);
  handler.addElement(handler.note);
  // The weak reference turns null when wx deletes the window, so it can be polled where the raw
  // pointer would dangle.
  wxWeakRef<wxWindow> note(made);
  ASSERT_TRUE(showAndWait(frame));

  wxUIActionSimulator mouse;
  // The form is 200 by 100 and its children lie in the top 30 pixels, so a point at 50,50 hits the
  // form itself.
  mouse.MouseMove(made->GetScreenPosition() + wxPoint(50, 50));
  mouse.MouseClick();
  // Yielding lets the simulated click and the later deletion run. The loop ends as soon as the
  // window is gone, and after 50 rounds at the latest, so a failure cannot hang the test.
  for (int i = 0; i < 50 && note; ++i) {
    wxYield();
    wxMilliSleep(5);
  }
  EXPECT_EQ(handler.note, nullptr);
  EXPECT_FALSE(note);
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
  windows.setRenderer(nullptr);
}

TEST(SkinChildWindow, APressInsideReachesTheParentWithTheChildsId) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "rows");
  auto* rows = new wxPanel(frame);
  auto* label = new SkinChildWindow(rows, 1234, wxPoint(0, 0), wxSize(50, 20));
  int heard = 0;
  wxObject* from = nullptr;
  rows->Bind(EVT_SKIN_CHILD_PRESS, [&](wxCommandEvent& event) {
    heard = event.GetInt();
    from = event.GetEventObject();
  });
  // The press is made by hand and processed synchronously, so the frame need not be shown and the
  // result is there at once.
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  press.SetEventObject(label);
  label->GetEventHandler()->ProcessEvent(press);
  // One integer carries two values: the child's id in the low 16 bits and a second number above
  // them. Here it is 2 * 65536 + 1234 = 132306.
  EXPECT_EQ(heard & 0xFFFF, 1234);
  EXPECT_EQ(heard >> 16, 2);
  EXPECT_EQ(from, label);
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
}

}  // namespace
}  // namespace kestrane::test
