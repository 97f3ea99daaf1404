/*
 * Drives SkinForm, which finds skin objects by name and binds forms to windows. Lookups either
 * start at the skin's root, where no window is needed, or search the forms bound so far. Binding a
 * form to a window is what makes the client rectangle, menus, drop highlights and toggles work, so
 * several tests compare behaviour before and after it. Every test gets its own host from the
 * fixture, and reports() empties the list it returns.
 */
#include <memory>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/ui/SkinObjects.h"
#include "tests/kestrane/core/skinhost/SkinHostFixture.h"

namespace kestrane::test {
namespace {

using Reports = std::vector<std::string>;

TEST_F(SkinHostTest, RootLookupsShareTheElementAndReportMissingObjects) {
  SkinElement* a = form().findObject("Label", true);
  ASSERT_TRUE(a->hasObject());
  // Depth first in file order: "Form"'s static, not "Dialog"'s container.
  EXPECT_EQ(a->typeName(), "static");
  // A lookup that finds its object returns the existing wrapper, whichever value the flag has.
  EXPECT_EQ(form().findObject("Label", false), a);
  EXPECT_EQ(form().findObject("Nope", false), nullptr);
  SkinElement* standIn = form().findObject("Nope", true);
  EXPECT_FALSE(standIn->hasObject());
  EXPECT_EQ(standIn->getName(), "Nope");
  // The single entry also shows that the lookup with false stayed quiet about the same name.
  EXPECT_EQ(reports(), (Reports{"Did not find the skin object: Nope"}));
}

TEST_F(SkinHostTest, TheStoreOwnsFoundElementsAndStandInsUntilTheyAreLetGo) {
  SkinElementStore& store = host->elements();
  // Loading the skin creates no elements; they appear only as lookups ask for them.
  EXPECT_EQ(store.size(), 0u);
  SkinElement* found = form().findObject("Label", true);
  SkinElement* standIn = form().findObject("Nope", true);
  SkinElement* child = found->findChild("Nowhere", true);
  EXPECT_EQ(store.size(), 3u);
  EXPECT_EQ(skinElementStore(), &store);
  form().destroyElement(standIn);
  form().destroyElement(child);
  EXPECT_EQ(store.size(), 1u);
  EXPECT_EQ(SkinElement::lookupWrapper(found->object()), found);
  // The rest goes with the host; without one, nothing is current.
  host.reset();
  EXPECT_EQ(skinElementStore(), nullptr);
  EXPECT_EQ(skinForm(), nullptr);
  EXPECT_EQ(skinEventRegistry(), nullptr);
}

TEST_F(SkinHostTest, BoundLookupPrefersAnEarlierElementAndReportsWhenNothingMatches) {
  // The order of these two bindings decides the result below: "Dialog" comes first, so its "Label"
  // is searched first.
  SkinElement* dialog = form().getElement(2, "Dialog");
  SkinElement* main = form().findClientArea(1);
  // "Label" is a child of both bound forms: the first bound wins.
  SkinElement* label = form().findElement("Label", true);
  // Both candidates carry the same name, so the parent is what tells them apart.
  EXPECT_EQ(label->object()->parent(), dialog->object());
  // A form's own name matches before its descendants.
  EXPECT_EQ(form().findElement("Dialog", true), dialog);
  // "Okay" exists only in the main form, so the search has to go on past the first bound form.
  EXPECT_EQ(form().findElement("Okay", true)->object()->parent(), main->object());
  EXPECT_EQ(form().findElement("Nope", false), nullptr);
  SkinElement* standIn = form().findElement("Nope", true);
  EXPECT_FALSE(standIn->hasObject());
  EXPECT_EQ(reports(), (Reports{"Unable to locate skin element [Nope]."}));
}

TEST_F(SkinHostTest, BindingAMissingFormFallsBackToMissingElement) {
  SkinElement* element = form().getElement(3, "NoSuchForm");
  EXPECT_EQ(reports(), (Reports{"Did not find the skin object: NoSuchForm"}));
  ASSERT_TRUE(element->hasObject());
  EXPECT_EQ(element->object()->name(), "missingElement");
  // The element keeps the name that was asked for, although the object under it is the fallback
  // form.
  EXPECT_EQ(element->getName(), "NoSuchForm");
  EXPECT_EQ(element->window(), 3u);

  // Re-skinning the window: the old copy's elements lose their objects, the element follows.
  form().getObject(element, "Dialog");
  // The same element now wraps the new form's object, so pointers the client holds to it stay
  // usable.
  EXPECT_EQ(element->object()->name(), "Dialog");
  EXPECT_EQ(engine().objectOf(3), element->object());
  // No form name is given, so the skin's default attribute decides, which is "Tip" here.
  SkinElement* tip = form().getForm(4);
  EXPECT_EQ(tip->object()->name(), "Tip");
  EXPECT_TRUE(reports().empty());

  // Binding another form to a window: the element that skinned it before is no longer found.
  ASSERT_NE(form().getElement(4, "Dialog"), tip);
  // The replaced element still exists but is empty, so it can be asked whether it has an object.
  EXPECT_FALSE(tip->hasObject());
  EXPECT_EQ(form().findElement("Tip", false), nullptr);
  // Windows 3 and 4 have one entry each; the second binding of window 4 replaced the first instead
  // of adding to it.
  EXPECT_EQ(form().windowElements().size(), 2u);
}

TEST_F(SkinHostTest, ACentredWindowUsesTheFormsSizeAndReleaseDestroysIt) {
  std::vector<int> made;
  // With both coordinates left to the default, the window is centred: 490 + 300 / 2 = 640 and 300
  // + 200 / 2 = 400. The callback makes the window, and the id it returns is the one that gets
  // bound.
  SkinElement* element =
      form().createElementWindow("Tip", SkinForm::kUseDefault, SkinForm::kUseDefault, [&](int x, int y, int w, int h) {
        made = {x, y, w, h};
        return skin::WindowId{9};
      });
  EXPECT_EQ(made, (std::vector<int>{490, 300, 300, 200}));
  EXPECT_EQ(engine().objectOf(9), element->object());
  form().releaseElement(element);
  EXPECT_EQ(engine().objectOf(9), nullptr);
  // Releasing an element also destroys its window, through the window side of the host.
  EXPECT_EQ(windows.destroyed, (std::vector<skin::WindowId>{9}));
  EXPECT_TRUE(form().windowElements().empty());

  // An element without object is deleted too (the leak check of the sanitizer build sees it).
  form().releaseElement(form().findElement("Nope", true));
  form().destroyElement(form().findObject("Nope", true));
}

TEST_F(SkinHostTest, ASkinWithoutItsMainFormEndsTheClientInOrder) {
  struct Case {
    const char* skin;
    bool mainWindow;  // the main window's "Form", else a window's default form
  } cases[] = {{R"(<skin name="NoMain"><form name="Tip" size="10,10"/></skin>)", true},
               {R"(<skin name="NoForms"></skin>)", false}};
  for (const auto& c : cases) {
    // The previous case leaves this flag set and its events in the log, so both are reset for each
    // skin.
    clientFlags().shuttingDown = false;
    services.link->events.clear();
    useSkin(c.skin);
    // The first skin has a form but none called "Form", and the second has no form that could
    // serve as a default.
    SkinElement* element = c.mainWindow ? form().findClientArea(1) : form().getForm(2);
    EXPECT_EQ(reports(), (Reports{"Form skin object not found"})) << c.skin;
    // The report (its box pauses the pump), then "quit" without echo.
    EXPECT_EQ(services.link->events, (Reports{"pump off", "pump on", "quit"})) << c.skin;
    EXPECT_TRUE(clientFlags().shuttingDown) << c.skin;
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(element->hasObject());
    // The real exit never returns; here the stand-ins that follow it go with the host.
  }
  // The exit codes are not cleared between the cases, so there is one entry for each.
  EXPECT_EQ(services.process->exitCodes(), (std::vector<int>{1, 1}));
}

TEST_F(SkinHostTest, ClientAreaIsMeasuredInTheMainWindowAndFollowsSizing) {
  // Without a bound main form there is nothing to measure, and the call says so by returning
  // false.
  EXPECT_FALSE(form().updateClientRect());
  form().findClientArea(1);
  // Binding the main form has already measured the area; no update call is needed first.
  EXPECT_EQ(form().clientRect(), (EdgeRect{10, 40, 790, 540}));
  engine().resize(1, {1024, 768});
  EXPECT_TRUE(form().updateClientRect());
  // The window grew by 224 and 168, so the right edge moves from 790 to 1014 and the bottom edge
  // from 540 to 708.
  EXPECT_EQ(form().clientRect(), (EdgeRect{10, 40, 1014, 708}));
}

struct MenuTarget : MenuCallbackInterface {
  std::vector<int> ids;
  void onMenuCommand(int id) override { ids.push_back(id); }
};

TEST_F(SkinHostTest, MenusDeliverTheChoiceOrZeroToTheTarget) {
  MenuTarget target;
  skin::Menu menu;
  menu.add(7, "Seven");
  form().trackPopupMenu(menu, 10, 10, &target);
  // No main form is bound yet, so the menu fails with a report. The target is remembered all the
  // same, but gets no command, not even 0.
  EXPECT_EQ(reports(), (Reports{"Failed query interface on main skin form"}));
  EXPECT_EQ(form().commandTarget(), &target);
  EXPECT_TRUE(target.ids.empty());

  form().findClientArea(1);
  // One answer is queued for two menus. The second finds none left, which counts as no choice and
  // reaches the target as 0.
  windows.menuAnswers = {7};
  form().trackPopupMenu(menu, 10, 10, &target);
  form().trackPopupMenu(menu, 10, 10, &target);
  EXPECT_EQ(target.ids, (std::vector<int>{7, 0}));
}

TEST_F(SkinHostTest, DropHighlightReachesEveryBoundForm) {
  SkinElement* main = form().findClientArea(1);
  SkinElement* drop = main->findChild("Drop", true);
  // An object marked as a highlight in the skin starts out hidden.
  EXPECT_FALSE(drop->object()->visible());
  form().setDropHighlight("Drop");
  EXPECT_TRUE(drop->object()->visible());
  EXPECT_EQ(form().dropHighlight(), "Drop");
  // No highlight in this skin has that name, so naming it hides the one shown before.
  form().setDropHighlight("DropsOff");
  EXPECT_FALSE(drop->object()->visible());
}

TEST_F(SkinHostTest, SettingsTogglesReachTheBoundForms) {
  SkinElement* main = form().findClientArea(1);
  EXPECT_EQ(skinObjects().setToggle("Toggle", true), true);
  EXPECT_TRUE(main->findChild("Toggle", true)->isChecked());
  // This call also passes true, so the false result comes from the missing name, which is not
  // reported.
  EXPECT_EQ(skinObjects().setToggle("NoSuchToggle", true), false);
  EXPECT_TRUE(reports().empty());
}

TEST_F(SkinHostTest, SkinColorsComeFromTheNamedObject) {
  // The flag selects the text colour when true and the fill when false. No form is bound here, so
  // the name is found from the skin's root.
  EXPECT_EQ(parseColor("skin", "Label", true), 0x605040u);
  EXPECT_EQ(parseColor("skin", "Label", false), 0x302010u);
  EXPECT_EQ(parseColor("skin", "NoSuchSource", false), kNoColor);
  EXPECT_TRUE(reports().empty());
}

}  // namespace
}  // namespace kestrane::test
