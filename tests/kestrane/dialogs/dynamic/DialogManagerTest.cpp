// The dialog manager: the five tags, opening, updating, closing and exposing dialogs, the quick
// bars, and closing a dialog from inside its own events.
#include "DialogFixture.h"

namespace kestrane::test {
namespace {

using Manager = DialogFixture;

TEST_F(Manager, OpensADialogFromItsDefinitionAndKeepsItById) {
  DynamicDialog* dialog = open("inv", "<label id='a' value='Hello'/><cmdButton id='b' value='Go' cmd='go'/>");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getId(), "inv");
  EXPECT_EQ(dialog->getLabel(), "T");
  ASSERT_EQ(dialog->controls().size(), 2u);
  EXPECT_EQ(dialog->controls()[0]->type, "label");
  EXPECT_EQ(dialog->controls()[1]->type, "cmdButton");
  EXPECT_NE(dialog->frame(), nullptr);
  EXPECT_TRUE(windows->exists(dialog->clientWindow()));
}

TEST_F(Manager, AnOpenDialogOnlyTakesNewControlsFromASecondOpen) {
  open("d", "<label id='a' value='1'/>", " location='left'");
  serverLine(
      "<openDialog id='d' title='Other' width='500' resident='true'><d><label id='b' value='2'/></d></openDialog>");
  DynamicDialog* dialog = manager().findDialog("d");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getLabel(), "T");
  EXPECT_EQ(dialog->width(), 300);
  EXPECT_FALSE(dialog->has(kWindowResident));
  EXPECT_NE(dialog->findControl("a"), nullptr);
  EXPECT_NE(dialog->findControl("b"), nullptr);
}

TEST_F(Manager, PanelLocationsMakeDialogs190Wide) {
  serverLine("<openDialog id='p' location='leftPanel' width='400' height='100'><d/></openDialog>");
  ASSERT_NE(manager().findDialog("p"), nullptr);
  EXPECT_EQ(manager().findDialog("p")->width(), 190);
}

TEST_F(Manager, AnOpenWithoutDefinitionMakesNothing) {
  serverLine("<openDialog id='e'/>");
  EXPECT_EQ(manager().findDialog("e"), nullptr);
  EXPECT_TRUE(debugSaid("Told to open an empty dynamicDialog, ignoring."));
  serverLine("<openDialog id='e'><d/></openDialog>");
  ASSERT_NE(manager().findDialog("e"), nullptr);
  EXPECT_TRUE(manager().findDialog("e")->controls().empty());
}

TEST_F(Manager, ReportsTagsItCannotFollow) {
  debugLines();
  serverLine("<dialogData id='none'><label id='a' value='x'/></dialogData>");
  serverLine("<closeDialog id='none'/>");
  serverLine("<mapInfo pos='1'/>");
  EXPECT_EQ(debugLines(), (std::vector<std::string>{"Told to update a dialog that isn't open: none",
                                                    "Told to close a dialog that isn't open: none",
                                                    "Bad mapInfo - no control id specified"}));
  EXPECT_TRUE(sent().empty());
  serverLine("<exposeDialog id='none'>x</exposeDialog>");
  EXPECT_EQ(sent(),
            (std::vector<std::string>{"<c>_error Dialog not found for <exposeDialog id='none'>x</exposeDialog>"}));
  // A tag that is none of the five is left where it is.
  auto root = TeskDomNode::createElement("input");
  root->parse("<other/>");
  EXPECT_EQ(manager().handle(root->firstChild(), root.get()), nullptr);
  EXPECT_NE(root->firstChild(), nullptr);
  EXPECT_TRUE(debugSaid("Unhandled server command \"other\" sent to DynmaicDialogManager!"));
}

TEST_F(Manager, ClosesOnceAndRefusesResidentDialogs) {
  open("c", "");
  serverLine("<closeDialog id='c'/>");
  EXPECT_EQ(manager().findDialog("c"), nullptr);
  debugLines();
  serverLine("<closeDialog id='c'/>");
  EXPECT_TRUE(debugSaid("Told to close a dialog that isn't open: c"));
  EXPECT_TRUE(sent().empty());

  open("r", "", " resident='true'");
  sent();
  serverLine("<closeDialog id='r'/>");
  EXPECT_NE(manager().findDialog("r"), nullptr);
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>_error Cannot close a resident dialog (r)"}));
}

TEST_F(Manager, DialogsBeyondTheLimitAreRefusedWithADebugLine) {
  for (std::size_t i = 0; i + 1 < DynamicDialogManager::kMaxServerDialogs; ++i)
    ASSERT_NE(open("d" + std::to_string(i), "<label id='l' value='x'/>"), nullptr) << i;
  serverLine("<openDialog id='bar' title='Bar' location='quickBar'><d/></openDialog>");
  ASSERT_NE(manager().findDialog("bar"), nullptr);
  const std::size_t frames = FloatFrame::frames().size();
  debugLines();
  sent();

  EXPECT_EQ(open("over", "<label id='l' value='x'/>"), nullptr);
  EXPECT_EQ(debugLines(), std::vector<std::string>{"Too many dialogs, over not made"});
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(FloatFrame::frames().size(), frames);
  // An open one still takes its new controls, and one that goes makes room again.
  serverLine("<openDialog id='d0'><d><label id='more' value='y'/></d></openDialog>");
  EXPECT_NE(control("d0", "more"), nullptr);
  serverLine("<closeDialog id='bar'/>");
  EXPECT_NE(open("over", "<label id='l' value='x'/>"), nullptr);
  EXPECT_EQ(open("over2", ""), nullptr);
}

// Labels at one place, so that the dialog needs no scroll bars of its own.
std::string labels(std::size_t count, const std::string& prefix = "l") {
  std::string markup;
  for (std::size_t i = 0; i < count; ++i)
    markup += "<label id='" + prefix + std::to_string(i) + "' value='x' width='10' height='10' left='0' top='0'/>";
  return markup;
}

TEST_F(Manager, ControlsBeyondTheCapsAreRefusedWithADebugLine) {
  constexpr std::size_t kDialogCap = DynamicDialogManager::kMaxDialogControls;
  constexpr std::size_t kCap = DynamicDialogManager::kMaxServerControls;
  DynamicDialog* first = open("d0", labels(kDialogCap + 3));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->controls().size(), kDialogCap);
  EXPECT_EQ(first->controls().back()->id, "l" + std::to_string(kDialogCap - 1));
  EXPECT_TRUE(debugSaid("Too many controls, 3 of d0 not made"));
  // A control of an id already there is replaced, even at the cap.
  serverLine("<dialogData id='d0'><label id='l5' value='new'/><label id='more' value='y'/></dialogData>");
  EXPECT_EQ(first->controls().size(), kDialogCap);
  EXPECT_EQ(control("d0", "l5")->value, "new");
  EXPECT_EQ(control("d0", "more"), nullptr);
  EXPECT_TRUE(debugSaid("Too many controls, 1 of d0 not made"));

  // Together: the dialogs fill up to the cap of all, and one more dialog opens without controls.
  for (std::size_t i = 1; i * kDialogCap < kCap; ++i) open("d" + std::to_string(i), labels(kDialogCap));
  debugLines();
  DynamicDialog* over = open("over", labels(2));
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->controls().empty());
  EXPECT_EQ(debugLines(), std::vector<std::string>{"Too many controls, 2 of over not made"});
  // Controls that go make room again.
  serverLine("<closeDialog id='d0'/>");
  serverLine("<dialogData id='over'>" + labels(2) + "</dialogData>");
  EXPECT_EQ(over->controls().size(), 2u);
}

// Taking a dialog's controls away looks at the focus once, not once for each control; the
// program's end, which takes every dialog down, hands the focus to nothing.
TEST_F(Manager, ControlsGoWithoutAFocusHandOverEach) {
  DynamicDialog* dialog = open("many", labels(50));
  ASSERT_EQ(dialog->controls().size(), 50u);
  windows->focus = 0;
  int before = links->focusRequests;
  serverLine("<dialogData id='many' clear=''>" + labels(50, "m") + "</dialogData>");
  EXPECT_EQ(links->focusRequests, before + 1);
  // The focus elsewhere stays there.
  windows->focus = dialog->outerWindow();
  before = links->focusRequests;
  dialog->clearControls();
  EXPECT_EQ(links->focusRequests, before);

  open("more", labels(50));
  windows->focus = 0;
  before = links->focusRequests;
  DynamicDialogManager::release();
  EXPECT_EQ(links->focusRequests, before);
}

TEST_F(Manager, KeepsQuickBarsInOpeningOrder) {
  serverLine("<openDialog id='q1' title='One' location='quickBar'><d/></openDialog>");
  serverLine("<openDialog id='q2' title='Two' location='quickBar'><d/></openDialog>");
  ASSERT_EQ(manager().quickBars().size(), 2u);
  serverLine("<closeDialog id='q1'/>");
  ASSERT_EQ(manager().quickBars().size(), 1u);
  EXPECT_EQ(manager().quickBars()[0]->getId(), "q2");
  EXPECT_EQ(links->closedBars, (std::vector<std::string>{"q1"}));
  serverLine("<openDialog id='q1' title='One' location='quickBar'><d/></openDialog>");
  ASSERT_EQ(manager().quickBars().size(), 2u);
  EXPECT_EQ(manager().quickBars()[1]->getId(), "q1");
}

TEST_F(Manager, AfterReleaseAFreshManagerHasNoDialogs) {
  open("x", "");
  DynamicDialogManager::release();
  EXPECT_EQ(DynamicDialogManager::existing(), nullptr);
  EXPECT_TRUE(DynamicDialogManager::instance().openDialogs().empty());
  // Its tags are registered again.
  EXPECT_NE(ServerCommandRegistry::find("openDialog"), nullptr);
}

TEST_F(Manager, ACloseButtonClosesItsDialogAfterItsClick) {
  DynamicDialog* dialog = open("c", "<closeButton id='x' value='Close' cmd='bye'/>");
  ASSERT_NE(dialog, nullptr);
  click(dialog->findControl("x"));
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>bye"}));
  // Gone from the manager at once, destroyed once its click has returned.
  EXPECT_EQ(manager().findDialog("c"), nullptr);
  EXPECT_EQ(manager().closingDialogs(), 1u);
  services.clock->advance(5);
  EXPECT_EQ(manager().closingDialogs(), 0u);
  // The id can be opened again.
  EXPECT_NE(open("c", ""), nullptr);
}

}  // namespace
}  // namespace kestrane::test
