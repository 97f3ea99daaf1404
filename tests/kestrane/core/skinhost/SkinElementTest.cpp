/*
 * Exercises SkinElement, the wrapper that client code holds around a skin object, against the
 * small test skin of the fixture. The tests reach elements by name from the main form and then
 * compare what the wrapper answers with what the object underneath holds. They cover missing
 * names, objects of the wrong kind, colour and text conversion, ownership and layout. Reading
 * reports() also empties the list, so each check sees only what was reported since the previous
 * one, and the order of these checks matters.
 */
#include <memory>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/skin/Instance.h"
#include "tests/kestrane/core/skinhost/SkinHostFixture.h"

namespace kestrane::test {
namespace {

using Reports = std::vector<std::string>;

// The base fixture has already loaded the skin when this constructor binds the main form to window
// 1. Elements belong to the host's store, so the raw pointer is never deleted here.
class SkinElementTest : public SkinHostTest {
 protected:
  SkinElementTest() { main = form().findClientArea(1); }
  SkinElement* child(const char* name) { return main->findChild(name, true); }
  SkinElement* main = nullptr;
};

TEST_F(SkinElementTest, AMissingChildIsReportedOnceAndStandsInQuietly) {
  // "Plain" exists, so only the second lookup of the chain can report.
  SkinElement* standIn = child("Plain")->findChild("Nope", true);
  EXPECT_EQ(reports(), (Reports{"Unable to locate skin element [Nope] in [Plain]."}));
  EXPECT_FALSE(standIn->hasObject());
  EXPECT_EQ(standIn->getName(), "Nope");
  for (int i = 0; i < 20; ++i) {
    EXPECT_GE(standIn->width(), 50);
    EXPECT_LE(standIn->width(), 149);
    EXPECT_GE(standIn->height(), 50);
    EXPECT_LE(standIn->height(), 149);
    EXPECT_FALSE(standIn->isChecked());
  }
  // The setters must leave no trace: each getter below still gives its fallback value.
  standIn->setChecked(true);
  EXPECT_FALSE(standIn->isChecked());
  standIn->setText("x");
  standIn->setBackgroundColor(0x123456);
  EXPECT_EQ(standIn->getText(), "");
  EXPECT_EQ(standIn->textColor(), 0x008000u);
  EXPECT_EQ(standIn->backgroundColor(), 0xC0C0FFu);
  EdgeRect r{1, 2, 3, 4};
  // With no object to lay out, position() has to leave the caller's rectangle as it was.
  standIn->position(main, r);
  EXPECT_EQ(r, (EdgeRect{1, 2, 3, 4}));
  EXPECT_EQ(standIn->typeName(), "ERROR");
  // The list was emptied by the first check, so this proves that none of the calls in between
  // reported again.
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(main->findChild("Nope", false), nullptr);
  EXPECT_TRUE(reports().empty());
}

TEST_F(SkinElementTest, AnObjectWithoutTheInterfaceReportsAndFallsBack) {
  SkinElement* plain = child("Plain");
  struct Case {
    std::function<void()> call;
    const char* report;
  };
  skin::Font font;
  const Case cases[] = {
      {[&] { EXPECT_EQ(plain->getText(), ""); }, "Failed query interface SkinStatic on Plain"},
      {[&] { plain->setText("t"); }, "Failed query interface on Plain"},
      {[&] { EXPECT_EQ(plain->textColor(), 0x008000u); }, "Failed GetTextColor on skin object Plain"},
      {[&] { plain->setTextColor(1); }, "Failed GetTextColor on skin object Plain"},
      {[&] { EXPECT_EQ(plain->backgroundColor(), 0xC0C0FFu); }, "Failed query interface SkinStatic on Plain"},
      {[&] { plain->setBackgroundAlpha(3); }, "Failed SetBackgroundAlpha on skin object Plain"},
      {[&] { plain->setStaticValue(5); }, "Failed query interface SkinStatic on Plain"},
      {[&] { EXPECT_FALSE(plain->isChecked()); }, "Failed query interface SkinRadio on Plain"},
      {[&] { plain->setChecked(true); }, "Failed query interface SkinRadio on Plain"},
      {[&] { plain->setDisabled(true); }, "Failed query interface on Plain"},
      {[&] { plain->getFont(font); }, "Failed to get font on skin object Plain"},
      {[&] { plain->setFont(font); }, "Failed to set font on skin object Plain"},
      {[&] { EXPECT_EQ(plain->typeName(), "ERROR"); }, "Unknown skin object type!"},
      {[&] { plain->setFreeFormPosition(1, 0, 0); }, "Failed query interface SkinFreeForm on Plain"},
      {[&] { EXPECT_EQ(plain->showFreeFormMenu({}, 0, 0), 0); }, "Failed query interface SkinFreeForm on Plain"},
  };
  // Comparing with a one-entry list proves that each call reports exactly once, and nothing
  // carries over because reports() empties the list.
  for (const auto& c : cases) {
    c.call();
    EXPECT_EQ(reports(), (Reports{c.report}));
  }
}

TEST_F(SkinElementTest, ColorsConvertAndKeepAlphaAndTransparency) {
  // The skin writes red first, while the client's value keeps red in the low byte: fill #102030
  // reads back as 0x302010.
  EXPECT_EQ(child("Label")->backgroundColor(), 0x302010u);
  EXPECT_EQ(child("Label")->textColor(), 0x605040u);
  EXPECT_EQ(child("Clear")->backgroundColor(), kNoColor);   // alpha 0 and transparent
  EXPECT_EQ(child("Faint")->backgroundColor(), 0x665544u);  // alpha 0 alone is still a colour

  SkinElement* clear = child("Clear");
  // The low byte 0x56 becomes red and 0x12 blue. Alpha stays 0, as the skin's fill #11223300 had
  // it, because setting a colour does not touch alpha.
  clear->setBackgroundColor(0x00123456);
  skin::Color c = clear->object()->backgroundColor();
  EXPECT_EQ(c, (skin::Color{0x56, 0x34, 0x12, 0}));
  // A non-zero alpha is enough to make the colour readable again: the same element gave kNoColor
  // above, although its transparent attribute has not changed.
  clear->setBackgroundAlpha(0x80);
  EXPECT_EQ(clear->object()->backgroundColor().a, 0x80);
  EXPECT_EQ(clear->backgroundColor(), 0x123456u);
  child("Okay")->setTextColor(0x0000FF);
  EXPECT_EQ(child("Okay")->object()->textColor(), (skin::Color{0xFF, 0, 0, 255}));
  EXPECT_TRUE(reports().empty());
}

TEST_F(SkinElementTest, TextCrossesTheCodecAndCheckedAndEnabledReachTheObject) {
  SkinElement* label = child("Label");
  // The client side uses one byte, E9, for the accented letter, and the object holds the UTF-8
  // pair C3 A9. Reading back must restore the single byte.
  label->setText("caf\xE9");
  EXPECT_EQ(label->object()->text(), "caf\xC3\xA9");
  EXPECT_EQ(label->getText(), "caf\xE9");
  int w = 0, h = 0;
  label->textExtent("ab", w, h);
  EXPECT_EQ(w, 14);

  SkinElement* toggle = child("Toggle");
  toggle->setChecked(true);
  EXPECT_TRUE(toggle->isChecked());
  // The wrapper speaks of disabled and the object of enabled, so the flag is inverted on the way.
  toggle->setDisabled(true);
  EXPECT_FALSE(toggle->object()->enabled());
  child("Okay")->setDisabled(false);
  EXPECT_TRUE(child("Okay")->object()->enabled());
  EXPECT_EQ(child("Okay")->typeName(), "button");
  // The skin declares "Toggle" as a check, yet its type name is "radio".
  EXPECT_EQ(toggle->typeName(), "radio");
  EXPECT_EQ(main->typeName(), "freeform");
  EXPECT_TRUE(reports().empty());
}

TEST_F(SkinElementTest, OneElementPerObjectAndDeletionTakesTheDescendants) {
  // One search starts at the main form's element and the other goes through all bound forms. Both
  // must end at the same wrapper.
  SkinElement* first = main->findChild("Okay", true);
  SkinElement* again = form().findElement("Okay", true);
  EXPECT_EQ(first, again);
  SkinElement* label = first->findChild("OkayLabel", true);
  // The object pointers are taken now because the elements cannot be asked for them once they are
  // deleted.
  skin::Object* labelObject = label->object();
  SkinElement* inner = child("Inner");
  skin::Object* innerObject = inner->object();
  EXPECT_EQ(SkinElement::lookupWrapper(labelObject), label);

  // Deleting the button takes its label; deleting the form takes everything below it once.
  form().destroyElement(first);
  EXPECT_EQ(SkinElement::lookupWrapper(labelObject), nullptr);
  // "Inner" sits under "Plain", not under the button, so it outlives the first deletion.
  EXPECT_EQ(SkinElement::lookupWrapper(innerObject), inner);
  form().destroyElement(main);
  EXPECT_EQ(SkinElement::lookupWrapper(innerObject), nullptr);
  EXPECT_TRUE(form().windowElements().empty());
}

TEST_F(SkinElementTest, ElementsThatLoseTheirObjectWithTheirFormAreFreedNotLeaked) {
  // A handler holds an element until it is deleted: what it still holds was never freed.
  SkinEventHandler holder;
  SkinElement* dialog = form().getElement(5, "Dialog");
  holder.addElement(dialog->findChild("Title", true));
  holder.addElement(child("Okay"));
  holder.addElement(form().findObject("Label", true));  // from the skin's root copy
  ASSERT_EQ(holder.elements().size(), 3u);

  // The window takes another form: "Title" loses its object, and goes with the element that
  // skinned the window, as its descendants do.
  form().getObject(dialog, "Tip");
  // Losing its object does not delete "Title", so the holder still has all three.
  EXPECT_EQ(holder.elements().size(), 3u);
  form().releaseElement(dialog);
  // Only "Title" descended from the dialog. "Okay" and the root's "Label" remain.
  EXPECT_EQ(holder.elements().size(), 2u);

  // The main window goes without its element being released (the window side destroyed it),
  // and a new skin replaces the root copy: both go at shut-down at the latest.
  SkinElement::instanceDropped(engine().instanceOf(1));
  ASSERT_TRUE(form().loadSkin("tide.skn"));
  SkinElement::deleteAll();
  EXPECT_TRUE(holder.elements().empty());
}

TEST_F(SkinElementTest, AFormHeldPastTheEndOfEveryElementIsNotReadWhenReleased) {
  // A dialog still open at the end holds its form after every element has gone.
  SkinElement* dialog = form().getElement(5, "Dialog");
  SkinElement* other = form().getElement(6, "Dialog");
  // From here on both pointers dangle. The two calls below may be given them, but must not read
  // through them.
  SkinElement::deleteAll();
  form().destroyElement(dialog);
  form().releaseElement(other);
  EXPECT_TRUE(form().windowElements().empty());
}

TEST_F(SkinElementTest, GeometryFollowsTheWindowSize) {
  EdgeRect r;
  child("ClientArea")->position(main, r);
  // The skin gives x, y, width and height, while EdgeRect holds edges: 10 + 780 = 790 and 40 + 500
  // = 540.
  EXPECT_EQ(r, (EdgeRect{10, 40, 790, 540}));
  engine().resize(1, {1000, 700});
  child("ClientArea")->position(main, r);
  // The window grew from 800 by 600 by 200 and 100. With anchor "all" the left and top edges stay
  // and the other two move along, to 990 and 640.
  EXPECT_EQ(r, (EdgeRect{10, 40, 990, 640}));
  int w = 0, h = 0;
  main->minimumSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

}  // namespace
}  // namespace kestrane::test
