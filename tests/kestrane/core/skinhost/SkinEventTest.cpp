#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "tests/kestrane/core/skinhost/SkinHostFixture.h"

namespace kestrane::test {
namespace {

// Records "event name" per call and answers with `result`.
struct Recorder : SkinEventHandler {
  explicit Recorder(int result = 1) : result(result) {}
  int result;
  std::vector<std::string> calls;
  int note(const char* what, SkinElement* e) {
    calls.push_back(std::string(what) + " " + e->getName());
    return result;
  }
  int onClick(SkinElement* e) override { return note("click", e); }
  int onDoubleClick(SkinElement* e) override { return note("dblclick", e); }
  int onMouseDown(SkinElement* e, int, int, int) override { return note("down", e); }
  int onMouseUp(SkinElement* e, int, int, int) override { return note("up", e); }
  int onScroll(SkinElement* e, skin::ScrollCode code, int) override {
    return note(code == skin::ScrollCode::LineUp     ? "lineup"
                : code == skin::ScrollCode::LineDown ? "linedown"
                                                     : "scroll",
                e);
  }
};

using Calls = std::vector<std::string>;

class SkinEventTest : public SkinHostTest {
 protected:
  SkinEventTest() {
    main = form().findClientArea(1);
    clientFlags().debugOutput = true;
  }
  skin::Object& object(const char* name) { return *main->object()->findDescendant(name); }
  SkinElement* main = nullptr;
};

TEST_F(SkinEventTest, EventsClimbToTheNearestRegisteredAncestorThatTakesThem) {
  Recorder formHandler, buttonHandler(0);
  formHandler.addElement(main);
  buttonHandler.addElement(main->findChild("Okay", true));
  // A click on the label inside the button: the button's handler declines, the form's takes it,
  // each seeing its own registered element.
  engine().click(object("OkayLabel"));
  EXPECT_EQ(buttonHandler.calls, (Calls{"down Okay", "up Okay", "click Okay"}));
  EXPECT_EQ(formHandler.calls, (Calls{"down ", "up ", "click "}));
}

TEST_F(SkinEventTest, UnhandledClicksAreDebugLines) {
  engine().click(object("Inner"));
  engine().doubleClick(1, skin::button::kLeft, {405, 5});
  EXPECT_EQ(services.debug->text(),
            "unhandled click skin object name=Inner\nunhandled dblclick skin object name=Inner\n");
}

// Throws from one kind of event, as a handler with a fault would.
struct Faulty : Recorder {
  std::string throwOn;
  int fault(const char* what, SkinElement* e) {
    note(what, e);
    if (throwOn == what) throw std::runtime_error(std::string("broken ") + what);
    return 1;
  }
  int onClick(SkinElement* e) override { return fault("click", e); }
  int onDoubleClick(SkinElement* e) override { return fault("dblclick", e); }
  int onMouseDown(SkinElement* e, int, int, int) override { return fault("down", e); }
  int onMouseUp(SkinElement* e, int, int, int) override { return fault("up", e); }
};

TEST_F(SkinEventTest, WhatEscapesAHandlerIsADebugLineAndTheNextEventsStillArrive) {
  struct Case {
    const char* throwOn;
    const char* line;
  };
  for (const Case& c : {Case{"click", "SkinEventHandler::onClick: broken click\n"},
                        Case{"down", "SkinEventHandler::onMouseDown: broken down\n"},
                        Case{"up", "SkinEventHandler::onMouseUp: broken up\n"},
                        Case{"dblclick", "SkinEventHandler::onDoubleClick: broken dblclick\n"}}) {
    SCOPED_TRACE(c.throwOn);
    services.debug->clear();
    Recorder formHandler;
    Faulty buttonHandler;
    buttonHandler.throwOn = c.throwOn;
    formHandler.addElement(main);
    buttonHandler.addElement(main->findChild("Okay", true));
    // A double click on the label inside the button, released there: each kind of event once.
    engine().doubleClick(1, skin::button::kLeft, {205, 5});
    engine().mouseUp(1, skin::button::kLeft, {205, 5});
    EXPECT_EQ(buttonHandler.calls, (Calls{"down Okay", "dblclick Okay", "up Okay", "click Okay"}));
    // The faulty handler had the event: it is not passed on, nor reported as unhandled.
    EXPECT_EQ(formHandler.calls, Calls{});
    EXPECT_EQ(services.debug->text(), c.line);
    // The engine is not left holding a press: the next click arrives whole.
    buttonHandler.throwOn.clear();
    buttonHandler.calls.clear();
    engine().click(object("Okay"));
    EXPECT_EQ(buttonHandler.calls, (Calls{"down Okay", "up Okay", "click Okay"}));
  }
}

TEST_F(SkinEventTest, ASecondHandlerForTheSameElementDoesNotCutTheFirstOff) {
  Recorder first;
  SkinElement* okay = main->findChild("Okay", true);
  first.addElement(okay);
  {
    Recorder second;
    second.addElement(okay);
    EXPECT_EQ(handlerOf(okay), &first);
  }
  EXPECT_EQ(handlerOf(okay), &first);
  engine().click(object("Okay"));
  EXPECT_EQ(first.calls.back(), "click Okay");

  // A deleted element leaves no registration behind.
  form().destroyElement(okay);
  EXPECT_TRUE(first.elements().empty());
}

class ScrollRepeatTest : public SkinEventTest {
 protected:
  ScrollRepeatTest() {
    bar = form().getElement(5, "VScrollBar");
    handler.addElement(bar);
  }
  void press(skin::Point at) {
    windows.cursor = at;
    engine().mouseDown(5, skin::button::kLeft, at);
  }
  int lineUps() {
    return static_cast<int>(std::count(handler.calls.begin(), handler.calls.end(), "lineup VScrollBar"));
  }

  SkinElement* bar = nullptr;
  Recorder handler{0};
};

TEST_F(ScrollRepeatTest, HoldingAnArrowRepeatsAfter500ThenEvery100AndPausesOffIt) {
  press({8, 5});
  EXPECT_EQ(lineUps(), 1);
  services.clock->advance(499);
  EXPECT_EQ(lineUps(), 1);
  services.clock->advance(1);
  EXPECT_EQ(lineUps(), 2);
  services.clock->advance(300);
  EXPECT_EQ(lineUps(), 5);
  // Off the arrow: no repeat, but the timer keeps running; back on it, the repeat resumes.
  windows.cursor = {8, 100};
  services.clock->advance(300);
  EXPECT_EQ(lineUps(), 5);
  EXPECT_TRUE(host->events().repeat().timerRunning());
  windows.cursor = {8, 5};
  services.clock->advance(100);
  EXPECT_EQ(lineUps(), 6);
  // The real release stops it.
  engine().mouseUp(5, skin::button::kLeft, {8, 5});
  EXPECT_FALSE(host->events().repeat().timerRunning());
  services.clock->advance(1000);
  EXPECT_EQ(lineUps(), 6);
}

TEST_F(ScrollRepeatTest, OnlyTheArrowsRepeat) {
  press({8, 100});
  EXPECT_FALSE(host->events().repeat().timerRunning());
  engine().mouseUp(5, skin::button::kLeft, {8, 100});
  press({8, 195});
  EXPECT_EQ(host->events().repeat().pressedPart(), 2);
  EXPECT_TRUE(host->events().repeat().timerRunning());
}

TEST_F(ScrollRepeatTest, ClosingTheWindowWhileAnArrowIsHeldStopsTheRepeat) {
  press({8, 5});
  form().releaseElement(bar);
  EXPECT_FALSE(host->events().repeat().timerRunning());
  services.clock->advance(1000);  // nothing may touch the deleted element
}

}  // namespace
}  // namespace kestrane::test
