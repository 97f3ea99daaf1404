/*
 * Drives the skin engine without a real window: a skin parsed from text is bound to window
 * numbers, and mouse input, resizes, states and menus are fed in by hand. The fixture puts a fake
 * window side below the engine and a recording listener above it, so a test compares object state,
 * the event lines and the requests made to the window side. The engine keeps a root copy of the
 * skin for lookups and gives a bound window its own copy. A window has to be bound before its
 * objects can be found or sent input.
 */
#include "tests/kestrane/skin/EngineFixture.h"

namespace kestrane::skin {
namespace {

using testing::FakeWindowSystem;
using testing::parseSkin;
using testing::RecordingListener;

// A dialog of 200 by 100 with objects anchored each way, radios, checks, highlights, states.
constexpr std::string_view kSkin = R"SKN(
<skin default="Dialog" color="#ffffff">
  <form name="Dialog" size="200,100" min="120,60" fill="#101010">
    <static name="Title" rect="10,5,180,20" anchor="left top right" text="Hello"
            fill="#20304080" transparent="yes" align="center">
      <state name="Activate" color="#ff0000"/>
      <state name="Deactivate" color="#808080"/>
    </static>
    <button name="Okay" rect="110,70,80,20" anchor="right bottom" text="Ok" fill="#333">
      <look when="hover" fill="#444"/>
      <look when="pressed" fill="#555"/>
      <look when="disabled" fill="#222"/>
      <static name="OkayLabel" rect="5,2,70,16"/>
    </button>
    <container name="Middle" rect="90,40,20,10" anchor="none"/>
    <container name="Body" rect="10,30,180,35" anchor="all">
      <radio name="Local" rect="0,0,40,10" group="where" checked="yes"/>
      <radio name="Server" rect="50,0,40,10" group="where"/>
      <radio name="A" rect="0,20,20,10"/>
      <radio name="B" rect="30,20,20,10"/>
      <check name="Toggle" rect="100,0,20,10">
        <look when="checked" fill="#00ff00"/>
        <look when="checked-hover" fill="#00aa00"/>
      </check>
      <container name="Panel" rect="130,0,50,35">
        <state name="PanelCollapse" visible="no"/>
        <state name="PanelExpand" visible="yes"/>
        <static name="Deep" rect="0,0,10,10">
          <state name="Activate" fill="#ffffff"/>
        </static>
      </container>
    </container>
    <container name="LeftHandHighlight" rect="0,0,50,50" highlight="yes"/>
    <container name="RightHandHighlight" rect="150,0,50,50" highlight="yes"/>
    <button name="close" rect="180,0,20,20" anchor="top right" role="close"/>
    <freeform name="Mover" rect="0,90,10,10"/>
    <button name="Off" rect="0,60,10,10" disabled="yes"/>
  </form>
  <form name="Okay" size="10,10"/>
  <form name="Other" size="50,50">
    <static name="Title" rect="0,0,50,10" text="Other title"/>
    <scrollbar name="Nested" rect="40,0,10,50"/>
  </form>
</skin>)SKN";

// Holds an engine between a fake window side, which records requests, and a listener, which
// records events as text lines.
class EngineTest : public ::testing::Test {
 protected:
  // The skin is parsed anew for each test, so changes a test makes to the root copy do not reach
  // the next one.
  void SetUp() override {
    engine.use(parseSkin(kSkin));
    engine.setEventListener(&listener);
  }
  // Searches the window's own copy, not the root copy that findObject reads, so the window must be
  // bound first.
  Object& find(WindowId window, std::string_view name) {
    Object* o = engine.instanceOf(window)->find(name);
    EXPECT_TRUE(o) << name;
    return *o;
  }

  // Declared before the engine, whose initializer takes its address: members are built in this
  // order and destroyed in reverse, so the window side outlives the engine.
  FakeWindowSystem windows;
  Engine engine{&windows};
  RecordingListener listener;
};

// The same name can give different objects: findObject walks the root copy in file order, while
// bind looks at root forms before nested objects.
TEST_F(EngineTest, LooksUpDepthFirstAndBindsRootFormsFirst) {
  // From the root: the first "Title" in file order; "Okay" is a child of "Dialog" before it is
  // a root form, but binding prefers the root form.
  ASSERT_TRUE(engine.findObject("Title"));
  EXPECT_EQ(engine.findObject("Title")->text(), "Hello");
  EXPECT_EQ(engine.findObject("Okay")->kind(), ObjectKind::Button);
  EXPECT_EQ(engine.findObject("Missing"), nullptr);

  Object* okay = engine.bind(1, "Okay");
  ASSERT_TRUE(okay);
  EXPECT_EQ(okay->kind(), ObjectKind::Form);
  // A nested object binds when no form has the name.
  Object* nested = engine.bind(2, "Nested");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->kind(), ObjectKind::ScrollBar);
  // The bound object moves to the window's origin and keeps its size: 40,0,10,50 in the file
  // becomes 0,0,10,50 here.
  EXPECT_EQ(nested->rect(), (Rect{0, 0, 10, 50}));
  // A name that is nowhere in the skin binds nothing and leaves the window without an object.
  EXPECT_EQ(engine.bind(3, "Nope"), nullptr);
  EXPECT_EQ(engine.objectOf(3), nullptr);

  // Descendant lookups stay inside their object.
  Object* other = engine.findObject("Other");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->findDescendant("Title")->text(), "Other title");
  EXPECT_EQ(other->findDescendant("Okay"), nullptr);
  // The search starts below the object, so a form does not find itself by its own name.
  EXPECT_EQ(other->findDescendant("Other"), nullptr);
  Object* body = engine.findObject("Body");
  EXPECT_EQ(body->findDescendant("Deep")->name(), "Deep");
  // "Local" is a sibling of "Panel" inside "Body", so it is outside the part searched.
  EXPECT_EQ(engine.findObject("Panel")->findDescendant("Local"), nullptr);

  // The default form.
  Object* tip = engine.bindDefault(4);
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->name(), "Dialog");
}

// Text and check marks belong to one window's copy: changing them must reach neither another
// window with the same form nor the root copy.
TEST_F(EngineTest, EachBindingIsAFreshCopy) {
  Object* first = engine.bind(1, "Dialog");
  find(1, "Title").setText("changed");
  // Checking "Server" unchecks "Local" in the first window, which makes the "Local" check on the
  // second window a real test of separation.
  find(1, "Server").setChecked(true);
  Object* second = engine.bind(2, "Dialog");
  ASSERT_NE(first, second);
  EXPECT_EQ(find(2, "Title").text(), "Hello");
  EXPECT_TRUE(find(2, "Local").checked());
  EXPECT_EQ(engine.findObject("Title")->text(), "Hello");
  EXPECT_EQ(engine.objectOf(1), first);

  // Rebinding a window replaces its copy; unbinding forgets it.
  Object* again = engine.bind(1, "Dialog");
  // The text set before the second bind is gone, because the new copy starts from the skin's
  // design again.
  EXPECT_EQ(find(1, "Title").text(), "Hello");
  EXPECT_EQ(engine.objectOf(1), again);
  engine.unbind(1);
  EXPECT_EQ(engine.objectOf(1), nullptr);
  EXPECT_EQ(engine.objectOf(2), second);
}

// Each rectangle is worked out from the design size of 200 by 100 and the new size, not from the
// previous layout, so that shrinking to nothing and growing back loses nothing.
TEST_F(EngineTest, GeometryFollowsTheWindowSizeByAnchors) {
  engine.bind(1, "Dialog");
  EXPECT_EQ(engine.objectOf(1)->minimumSize(), (Size{120, 60}));
  struct Case {
    Size window;
    const char* name;
    Rect expected;
  };
  // The cases run in order on one window. At 300 by 150 the growth is 100 by 50: "Title" widens
  // from 180 to 280, "Okay" moves from 110,70 to 210,120, and "Middle" moves by half, from 90,40
  // to 140,65. At 10 by 10 the width of "Title" would be 180 - 190 = -10 and is held at 0, while
  // "Okay" may go to negative positions. The form's minimum of 120 by 60 does not limit the
  // layout.
  const Case cases[] = {
      {{200, 100}, "Title", {10, 5, 180, 20}},   {{300, 150}, "Title", {10, 5, 280, 20}},  // left and right: stretches
      {{300, 150}, "Okay", {210, 120, 80, 20}},                                            // right bottom: moves
      {{300, 150}, "Middle", {140, 65, 20, 10}},                                           // none: stays centred
      {{300, 150}, "Body", {10, 30, 280, 85}},                                             // all
      {{300, 150}, "Local", {0, 0, 40, 10}},                                               // left top inside Body
      {{10, 10}, "Title", {10, 5, 0, 20}},                                                 // never below zero
      {{10, 10}, "Okay", {-80, -20, 80, 20}},    {{200, 100}, "Title", {10, 5, 180, 20}},  // and back again, unchanged
      {{200, 100}, "Okay", {110, 70, 80, 20}},
  };
  for (const Case& c : cases) {
    engine.resize(1, c.window);
    EXPECT_EQ(find(1, c.name).rect(), c.expected) << c.name << " at " << c.window.width << "x" << c.window.height;
  }
  engine.resize(1, {300, 150});
  // "Okay" is at 210,120 and the label at 5,2 inside it, hence 215,122; taking off the 10,30 of
  // "Body" gives 205,92, although the label is not inside "Body".
  EXPECT_EQ(find(1, "OkayLabel").windowRect(), (Rect{215, 122, 70, 16}));
  EXPECT_EQ(find(1, "OkayLabel").rectRelativeTo(find(1, "Body")), (Rect{205, 92, 70, 16}));

  // A rectangle set by the client becomes the new design: later resizes keep its anchors.
  find(1, "Title").setWidth(100);
  EXPECT_EQ(find(1, "Title").rect(), (Rect{10, 5, 100, 20}));
  engine.resize(1, {400, 150});
  // The width of 100 was set at a window width of 300, so 100 more pixels of window make it 200.
  // Had the old design been kept, it would be 380.
  EXPECT_EQ(find(1, "Title").rect(), (Rect{10, 5, 200, 20}));
}

// Setters on a bound copy show in the getters, and a text change asks the window side to repaint
// exactly the object's area.
TEST_F(EngineTest, AccessorsAndRepaints) {
  engine.bind(7, "Dialog");
  Object& title = find(7, "Title");
  // The fourth pair of digits in "#20304080" is the alpha, 0x80.
  EXPECT_EQ(title.backgroundColor(), (Color{0x20, 0x30, 0x40, 0x80}));
  EXPECT_TRUE(title.transparent());
  EXPECT_EQ(title.justification(), justify::kCenter);
  // "Title" sets no colour outside its named states, so the skin's own white is used.
  EXPECT_EQ(title.textColor(), (Color{255, 255, 255, 255}));

  // Drops whatever was asked for up to here, so that the count below belongs to setText alone.
  windows.invalidated.clear();
  title.setText("New");
  ASSERT_EQ(windows.invalidated.size(), 1u);
  EXPECT_EQ(windows.invalidated[0].window, 7u);
  EXPECT_EQ(windows.invalidated[0].area, (Rect{10, 5, 180, 20}));

  Color c = title.backgroundColor();
  c.r = 1;
  title.setBackgroundColor(c);
  title.setBackgroundAlpha(0);
  // Red came from the changed colour and alpha from its own setter; green and blue keep their
  // values from the skin.
  EXPECT_EQ(title.backgroundColor(), (Color{1, 0x30, 0x40, 0}));
  title.setJustification(5);
  EXPECT_EQ(title.appearance().justification, 5);
  Font f;
  f.face = "Mono";
  f.weight = 700;
  title.setFont(f);
  EXPECT_EQ(title.appearance().font, f);
  title.setToolTip("tip");
  EXPECT_EQ(title.toolTip(), "tip");

  // Changes of the root copy repaint nothing.
  windows.invalidated.clear();
  engine.findObject("Title")->setText("x");
  EXPECT_TRUE(windows.invalidated.empty());
}

// A state applied to the form goes down to the objects that define one of that name, at whatever
// depth, and passes over the others.
TEST_F(EngineTest, NamedStatesReachEveryDescendantThatHasThem) {
  engine.bind(1, "Dialog");
  Object& form = *engine.objectOf(1);
  form.applyState("Activate");
  EXPECT_EQ(find(1, "Title").appearance().textColor, (Color{255, 0, 0, 255}));
  EXPECT_EQ(find(1, "Deep").appearance().fill.from, (Color{255, 255, 255, 255}));
  form.applyState("Deactivate");
  EXPECT_EQ(find(1, "Title").appearance().textColor, (Color{128, 128, 128, 255}));
  // An object without the new state keeps its last one.
  EXPECT_EQ(find(1, "Deep").activeState()->name, "Activate");

  form.applyState("PanelCollapse");
  EXPECT_FALSE(find(1, "Panel").visible());
  // "Deep" has no visibility state of its own; shown() is false because its parent "Panel" is
  // hidden.
  EXPECT_FALSE(find(1, "Deep").shown());
  form.applyState("PanelExpand");
  EXPECT_TRUE(find(1, "Deep").shown());
  form.applyState("NoSuchState");
  // A name that no object defines changes nothing, so "Panel" stays as PanelExpand left it.
  EXPECT_TRUE(find(1, "Panel").visible());
  // By index, as a state list is walked.
  Object& panel = find(1, "Panel");
  ASSERT_EQ(panel.states().size(), 2u);
  EXPECT_EQ(panel.states()[0].name, "PanelCollapse");
  EXPECT_TRUE(panel.activateState(0));
  EXPECT_FALSE(panel.visible());
  // With two states the valid indexes are 0 and 1; an index outside them is refused with false.
  EXPECT_FALSE(panel.activateState(2));
  EXPECT_FALSE(panel.activateState(-1));
}

// Objects marked as highlights start hidden, and setHighlight shows the one with the given name
// while hiding the others.
TEST_F(EngineTest, HighlightsShowTheirNameAndDropsOffClearsThem) {
  engine.bind(1, "Dialog");
  Object& left = find(1, "LeftHandHighlight");
  Object& right = find(1, "RightHandHighlight");
  EXPECT_FALSE(left.visible());
  EXPECT_FALSE(right.visible());
  engine.setHighlight(1, "LeftHandHighlight");
  EXPECT_TRUE(left.visible());
  EXPECT_FALSE(right.visible());
  engine.setHighlight(1, "RightHandHighlight");
  EXPECT_FALSE(left.visible());
  EXPECT_TRUE(right.visible());
  // No highlight in this skin has this name, so both are hidden, yet the name itself is kept as
  // the current highlight.
  engine.setHighlight(1, "DropsOff");
  EXPECT_FALSE(left.visible());
  EXPECT_FALSE(right.visible());
  EXPECT_EQ(engine.instanceOf(1)->highlight(), "DropsOff");
}

// The deepest object under the pointer gets the event, with the position in window coordinates,
// and a left press released on it ends with a click.
TEST_F(EngineTest, EventsGoToTheInnermostObjectInOrder) {
  engine.bind(1, "Dialog");
  // The label covers 115,72 to 185,88 in the window, so 120,75 falls on it and 112,80 further down
  // falls on the button beside it.
  engine.mouseDown(1, button::kLeft, {120, 75});  // on OkayLabel inside Okay
  engine.mouseUp(1, button::kLeft, {121, 76});
  // Counts as a press as well: it gives "down" and then "dblclick", and the release after it gives
  // "up" and "click". The hidden left highlight covers this point too but takes no mouse.
  engine.doubleClick(1, button::kLeft, {5, 30});  // on the form itself
  engine.mouseUp(1, button::kLeft, {5, 30});
  engine.mouseDown(1, button::kRight, {112, 80});  // Okay, outside its label
  engine.mouseUp(1, button::kRight, {112, 80});
  // The number after the name is the button, 1 for left and 2 for right; the right button gives no
  // click.
  EXPECT_EQ(listener.events, (std::vector<std::string>{
                                 "down OkayLabel 1 120,75",
                                 "up OkayLabel 1 121,76",
                                 "click OkayLabel",
                                 "down Dialog 1 5,30",
                                 "dblclick Dialog",
                                 "up Dialog 1 5,30",
                                 "click Dialog",
                                 "down Okay 2 112,80",
                                 "up Okay 2 112,80",
                             }));
  // Outside the window, or on a window that is not bound: nothing.
  listener.events.clear();
  engine.mouseDown(1, button::kLeft, {500, 500});
  engine.mouseDown(9, button::kLeft, {5, 5});
  EXPECT_TRUE(listener.events.empty());
}

// The object pressed first owns the release wherever it happens, but a click needs the pointer to
// be back on it.
TEST_F(EngineTest, ReleaseAwayFromThePressGivesMouseUpButNoClick) {
  engine.bind(1, "Dialog");
  engine.mouseDown(1, button::kLeft, {120, 75});
  engine.mouseMove(1, {5, 30});
  // The press is still held here; the button only stops looking pressed while the pointer is away,
  // and does so again once it returns.
  EXPECT_FALSE(find(1, "Okay").pressed());
  engine.mouseMove(1, {150, 72});
  EXPECT_TRUE(find(1, "Okay").pressed());
  engine.mouseUp(1, button::kLeft, {5, 30});
  EXPECT_EQ(listener.events, (std::vector<std::string>{"down OkayLabel 1 120,75", "up OkayLabel 1 5,30"}));
}

// cancelPress reports a mouse-up at the last position, so that a listener who saw "down" also sees
// "up", but it neither flips the check nor clicks.
TEST_F(EngineTest, ALostMouseEndsThePressWithoutAClick) {
  engine.bind(1, "Dialog");
  engine.mouseDown(1, button::kLeft, {120, 35});
  engine.cancelPress(1);
  // With no press left, a second cancel reports nothing.
  engine.cancelPress(1);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"down Toggle 1 120,35", "up Toggle 1 120,35 checked=0"}));
  EXPECT_FALSE(find(1, "Toggle").checked());
  EXPECT_EQ(engine.instanceOf(1)->pressed(), nullptr);
}

// Unlike cancelPress, captureLost reports "lost" and no mouse-up, since the button may still be
// down.
TEST_F(EngineTest, AHeldPressHearsThePointerUntilTheWindowLosesTheMouseWhichEndsItWithoutARelease) {
  engine.bind(1, "Dialog");
  listener.recordMoves = true;
  // No press is held yet, so this move is not reported; neither is the one after the capture is
  // lost.
  engine.mouseMove(1, {5, 30});
  engine.mouseDown(1, button::kLeft, {120, 75});
  engine.mouseMove(1, {5, 30});
  engine.captureLost(1);
  engine.mouseMove(1, {6, 30});
  // The late release still goes to the object under the pointer as "up", but without a press to
  // match it there is no click.
  engine.mouseUp(1, button::kLeft, {120, 75});
  EXPECT_EQ(listener.events, (std::vector<std::string>{"down OkayLabel 1 120,75", "moved OkayLabel 5,30",
                                                       "lost OkayLabel", "up OkayLabel 1 120,75"}))
      << "no click follows the lost press";
  EXPECT_EQ(engine.instanceOf(1)->pressed(), nullptr);
  EXPECT_FALSE(find(1, "Okay").pressed());
}

// The pointer is on the label, but the looks change on the button around it. Pressed goes before
// hover, and hover before the plain fill.
TEST_F(EngineTest, HoverAndPressedLooksBelongToTheButton) {
  engine.bind(1, "Dialog");
  Object& okay = find(1, "Okay");
  EXPECT_EQ(okay.appearance().fill.from, (Color{0x33, 0x33, 0x33, 255}));
  engine.mouseMove(1, {120, 75});  // over the label inside
  EXPECT_TRUE(okay.hovered());
  EXPECT_EQ(okay.appearance().fill.from, (Color{0x44, 0x44, 0x44, 255}));
  engine.mouseDown(1, button::kLeft, {120, 75});
  EXPECT_EQ(okay.appearance().fill.from, (Color{0x55, 0x55, 0x55, 255}));
  engine.mouseUp(1, button::kLeft, {120, 75});
  // The pointer is still over the button after the release, so the look falls back to hover and
  // not to the plain fill.
  EXPECT_EQ(okay.appearance().fill.from, (Color{0x44, 0x44, 0x44, 255}));
  engine.mouseLeave(1);
  EXPECT_EQ(okay.appearance().fill.from, (Color{0x33, 0x33, 0x33, 255}));
  okay.setEnabled(false);
  EXPECT_EQ(okay.appearance().fill.from, (Color{0x22, 0x22, 0x22, 255}));
}

// A disabled object takes the mouse without an event and does not pass it on to the form behind
// it.
TEST_F(EngineTest, DisabledObjectsSwallowTheMouse) {
  engine.bind(1, "Dialog");
  engine.mouseDown(1, button::kLeft, {5, 65});
  engine.mouseUp(1, button::kLeft, {5, 65});
  // Disabling the button also silences the enabled label inside it.
  find(1, "Okay").setEnabled(false);
  engine.click(find(1, "OkayLabel"));
  EXPECT_TRUE(listener.events.empty());
}

// The mouse-up line carries the old check mark and the click line the new one, so a listener can
// tell the state before from the state after.
TEST_F(EngineTest, ChecksFlipAndRadiosCheckAfterTheMouseUpEvent) {
  engine.bind(1, "Dialog");
  // click() presses and releases at the object's centre: "Toggle" is at 100,0 in "Body", which is
  // at 10,30, so its 20 by 10 area starts at 110,30 and its centre is 120,35.
  engine.click(find(1, "Toggle"));
  engine.click(find(1, "Server"));
  // Clicking a radio that is already checked leaves it checked, unlike a check box, but the events
  // still come.
  engine.click(find(1, "Server"));
  engine.click(find(1, "B"));
  EXPECT_EQ(listener.events, (std::vector<std::string>{
                                 "down Toggle 1 120,35",
                                 "up Toggle 1 120,35 checked=0",
                                 "click Toggle checked=1",
                                 "down Server 1 80,35",
                                 "up Server 1 80,35 checked=0",
                                 "click Server checked=1",
                                 "down Server 1 80,35",
                                 "up Server 1 80,35 checked=1",
                                 "click Server checked=1",
                                 "down B 1 50,55",
                                 "up B 1 50,55 checked=0",
                                 "click B checked=1",
                             }));
  EXPECT_FALSE(find(1, "Local").checked());
  EXPECT_TRUE(find(1, "Server").checked());
  // The ungrouped sibling radios form their own group, apart from "where".
  EXPECT_TRUE(find(1, "B").checked());
  engine.click(find(1, "A"));
  EXPECT_FALSE(find(1, "B").checked());
  EXPECT_TRUE(find(1, "Server").checked());
  // Setting a radio from the client clears its group too; a right click toggles nothing.
  find(1, "Local").setChecked(true);
  EXPECT_FALSE(find(1, "Server").checked());
  engine.click(find(1, "Toggle"), button::kRight);
  EXPECT_TRUE(find(1, "Toggle").checked());
  // Checked looks.
  engine.mouseLeave(1);
  // With the pointer outside, the plain "checked" look applies; moving over the object selects the
  // combined "checked-hover" look instead.
  EXPECT_EQ(find(1, "Toggle").appearance().fill.from, (Color{0, 255, 0, 255}));
  engine.mouseMove(1, {120, 35});
  EXPECT_EQ(find(1, "Toggle").appearance().fill.from, (Color{0, 0xaa, 0, 255}));
}

// The objects of the press go away in the middle of its release, so the engine has to stop there:
// neither the flip nor the click may follow.
TEST_F(EngineTest, AHandlerMayUnbindItsWindowDuringAnEvent) {
  engine.bind(1, "Dialog");
  listener.after = [&](const std::string& line) {
    // Finding the prefix at position 0 means the line starts with "up ", the event sent just
    // before the check would flip.
    if (line.rfind("up ", 0) == 0) engine.unbind(1);
  };
  engine.click(find(1, "Toggle"));
  EXPECT_EQ(engine.objectOf(1), nullptr);
  EXPECT_EQ(listener.events.back(), "up Toggle 1 120,35 checked=0");
}

// The listener hears the click first, while the window is still bound, and only then is the window
// side asked to close it.
TEST_F(EngineTest, CloseRoleClosesTheWindowAfterTheClick) {
  engine.bind(1, "Dialog");
  engine.mouseDown(1, button::kLeft, {190, 10});
  engine.mouseUp(1, button::kLeft, {190, 10});
  EXPECT_EQ(listener.events.back(), "click close");
  EXPECT_EQ(windows.closed, (std::vector<WindowId>{1}));
}

// The handler opens the menu from inside mouseDown. The engine ends the press with a mouse-up and
// no flip, as otherwise it would still be held when the next press arrives.
TEST_F(EngineTest, AMenuOpenedOnAPressEndsThePressSoTheNextClickCounts) {
  engine.bind(1, "Dialog");
  windows.menuAnswer = 10;
  Menu menu;
  menu.add(10, "Ten");
  listener.after = [&](const std::string& line) {
    if (line.rfind("down Toggle", 0) == 0) engine.trackPopupMenu(*engine.objectOf(1), menu, {0, 0});
  };
  engine.mouseDown(1, button::kLeft, {120, 35});
  // Takes the handler away so that the second press below runs without a menu.
  listener.after = nullptr;
  EXPECT_EQ(engine.instanceOf(1)->pressed(), nullptr);
  EXPECT_EQ(listener.events.back(), "up Toggle 1 120,35 checked=0");
  listener.events.clear();
  engine.mouseDown(1, button::kLeft, {120, 75});
  engine.mouseUp(1, button::kLeft, {120, 75});
  EXPECT_EQ(listener.events,
            (std::vector<std::string>{"down OkayLabel 1 120,75", "up OkayLabel 1 120,75", "click OkayLabel"}));
}

// The window side's answer is checked against the menu: it is returned only if it is the id of an
// enabled entry, and anything else becomes 0.
TEST_F(EngineTest, PopupMenusDeliverTheChosenIdOrZero) {
  engine.bind(1, "Dialog");
  Menu menu;
  menu.add(10, "Ten");
  menu.add(11, "Eleven", false);
  menu.addSeparator();
  {
    Menu more;
    more.add(12, "Twelve");
    // The submenu's entries are handed to the new item, and the answer 12 below shows that ids are
    // looked up inside submenus too.
    menu.addSubmenu("More").submenu = more.items;
  }
  Object& form = *engine.objectOf(1);

  windows.menuAnswer = 12;
  EXPECT_EQ(engine.trackPopupMenu(form, menu, {300, 400}), 12);
  ASSERT_EQ(windows.menus.size(), 1u);
  EXPECT_EQ(windows.menus[0].window, 1u);
  EXPECT_EQ(windows.menus[0].screen, (Point{300, 400}));
  for (int answer : {0, 11, 99, -1}) {  // dismissed, disabled, unknown
    windows.menuAnswer = answer;
    EXPECT_EQ(engine.trackPopupMenu(form, menu, {0, 0}), 0) << answer;
  }
  windows.menuAnswer = 10;
  // "Mover" is a freeform object nested in the form, so a menu need not come from the form itself.
  EXPECT_EQ(engine.trackPopupMenu(find(1, "Mover"), menu, {0, 0}), 10);
  // Only free-form objects show menus; without a window side nothing does.
  EXPECT_EQ(engine.trackPopupMenu(find(1, "Okay"), menu, {0, 0}), 0);
  Engine bare;
  bare.use(parseSkin(kSkin));
  bare.bind(1, "Dialog");
  EXPECT_EQ(bare.trackPopupMenu(*bare.objectOf(1), menu, {0, 0}), 0);
}

// Uses an engine without a window side, as these questions are answered from the bound copy alone.
TEST(EngineQueries, CaptionAndToolTipUnderThePointer) {
  Engine engine;
  engine.use(parseSkin(R"(<skin><form name="Win" size="100,100" tooltip="window">
    <container name="Caption" rect="0,0,100,20" role="caption">
      <static name="Title" rect="0,0,50,20"/>
      <button name="Close" rect="80,0,20,20" tooltip="Close it"><static name="X" rect="5,5,10,10"/></button>
    </container>
  </form></skin>)"));
  engine.bind(1, "Win");
  Instance& win = *engine.instanceOf(1);
  EXPECT_TRUE(win.isCaption({10, 10}));  // through the title
  EXPECT_TRUE(win.isCaption({60, 10}));
  EXPECT_FALSE(win.isCaption({90, 10}));  // the close button is not for dragging
  EXPECT_FALSE(win.isCaption({10, 50}));
  // The point is on "X", which has no tip of its own, so the tip of the button around it is given;
  // in the same way the empty part of the form gives "window".
  EXPECT_EQ(win.toolTipAt({90, 10}), "Close it");
  EXPECT_EQ(win.toolTipAt({10, 50}), "window");
  EXPECT_EQ(win.toolTipAt({500, 50}), "");
}

// The move is passed to the window side with the number of the window the object is bound to, and
// the answer from there is returned.
TEST_F(EngineTest, FreeFormMovesGoToTheBoundWindow) {
  engine.bind(5, "Dialog");
  EXPECT_TRUE(engine.beginMove(*engine.objectOf(5), {40, 50}));
  ASSERT_EQ(windows.moves.size(), 1u);
  EXPECT_EQ(windows.moves[0].window, 5u);
  EXPECT_EQ(windows.moves[0].screen, (Point{40, 50}));
  // A button is not free-form, so the move is refused without asking the window side.
  EXPECT_FALSE(engine.beginMove(find(5, "Okay"), {0, 0}));
  EXPECT_FALSE(engine.beginMove(*engine.findObject("Dialog"), {0, 0}));  // the root copy has no window
}

}  // namespace
}  // namespace kestrane::skin
