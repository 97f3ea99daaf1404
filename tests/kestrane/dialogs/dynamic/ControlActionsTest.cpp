// What the controls do and the commands they send: buttons, links, pictures, radios, check
// boxes, up/downs, edit boxes, the two item menus, progress-bar menus, and dismissing a dialog.
#include "DialogFixture.h"

namespace kestrane::test {
namespace {

using Actions = DialogFixture;

// Drives dialogs headless, from server markup to the lines and requests they give back. Each test
// opens a dialog with open(), then acts on a control through the skin with click() or through the
// faked window with calls such as type, key and leftDown, and compares what the recorders caught.
// sent() hands over the lines since its last call and forgets them, while links->echoes, pages and
// menus keep growing through a test. Menus take their answers from skinWindows.menuAnswers, so
// that is filled before the action that opens one.
TEST_F(Actions, AButtonSendsItsCommandWithTokensAndEchoes) {
  open("d",
       "<label id='who' value='Ann'/><editBox id='msg' value='' width='80'/>"
       "<cmdButton id='b' value='Say' cmd='say %msg% to %who%' echo='(%who%)'/>");
  // What the user typed is sent as typed.
  windows->type(control("d", "msg")->window, "hi %who%");
  click(control("d", "b"));
  // %who% in the command itself becomes Ann, but the same letters coming out of the edit box
  // through %msg% are not expanded again. The echo text is expanded on its own and goes to the
  // links, not to the server.
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>say hi %who% to Ann"}));
  EXPECT_EQ(links->echoes, (std::vector<std::string>{"(Ann)"}));
}

TEST_F(Actions, AUrlCommandOpensAPortalPageInsteadOfSending) {
  open("d", "<cmdButton id='help' value='?' cmd='url:/help/x'/><cmdButton id='home' value='H' cmd='url:'/>");
  click(control("d", "help"));
  click(control("d", "home"));
  EXPECT_TRUE(sent().empty());
  // What follows "url:" is the path added to the portal's address, so an empty path opens the bare
  // address.
  EXPECT_EQ(links->pages, (std::vector<std::string>{"https://portal.test/help/x", "https://portal.test"}));
}

// The press itself runs the link, and the skin reports a click for that same press. Only one line
// may result from the two.
TEST_F(Actions, ALinkActsOncePerClickOnItsPress) {
  open("d", "<link id='l' value='look' cmd='look'/><menuLink id='m' value='sword' exist='123' noun='sword'/>");
  DynamicControl* link = control("d", "l");
  windows->leftDown(link->window);
  click(link);  // the skin's click of the same press
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>look"}));
  // A menu request carries the pointer's screen position, so the cursor is placed before the
  // press.
  windows->cursor = {40, 50};
  windows->leftDown(control("d", "m")->window);
  // RecordingDialogLinks joins the link's exist and noun with the pointer's position into this one
  // text.
  EXPECT_EQ(links->menus, (std::vector<std::string>{"123 sword @40,50"}));
  EXPECT_EQ(windows->cursorOver(link->window), WindowCursor::Hand);
}

TEST_F(Actions, APictureActsOnlyWithACommandOrAnObject) {
  open(
      "d",
      "<image id='i' name='nopicture' width='20' height='20'/><image id='j' name='p' cmd='touch' width='20' height='20'/>");
  // This picture has neither a cmd nor an object, so it keeps the arrow cursor and a press on it
  // sends nothing.
  DynamicControl* inert = control("d", "i");
  EXPECT_EQ(windows->cursorOver(inert->window), WindowCursor::Arrow);
  windows->leftDown(inert->window);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(windows->cursorOver(control("d", "j")->window), WindowCursor::Hand);
  windows->leftDown(control("d", "j")->window);
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>touch"}));
}

TEST_F(Actions, ARadioClearsItsWholeGroupAndSendsOncePerClick) {
  open("d",
       "<radio id='n' value='1' text='N' cmd='north' group='dir' width='40'/>"
       "<radio id='s' value='0' text='S' cmd='south %n%' group='dir' width='40' autosend=''/>"
       "<label id='other' value='7' group='dir'/><label id='free' value='8'/>");
  EXPECT_EQ(control("d", "n")->state, 1);
  click(control("d", "s"));
  // The group is cleared before the command's tokens are expanded: n was 1 when the click came,
  // yet %n% already gives 0.
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>south 0"}));
  EXPECT_EQ(control("d", "n")->state, 0);
  EXPECT_EQ(control("d", "s")->state, 1);
  // Clearing goes by the group attribute and not by the type, so a label in the group drops to 0
  // as well, while the label without a group keeps its 8.
  EXPECT_EQ(control("d", "other")->value, "0");
  EXPECT_EQ(control("d", "free")->value, "8");
  // The skin objects hold their own check marks, which must follow the state of the controls.
  EXPECT_TRUE(control("d", "s")->skinElement->object()->checked());
  EXPECT_FALSE(control("d", "n")->skinElement->object()->checked());
  click(control("d", "s"));
  // The earlier sent() took the first line away, so this one line comes from the second click: a
  // radio that is already set sends again.
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(Actions, ACheckBoxTogglesItsValueForOtherCommands) {
  open("d",
       "<checkBox id='c' checked_value='on' unchecked_value='off' text='Lights' width='60'/>"
       "<cmdButton id='b' value='Go' cmd='lights %c%'/>");
  DynamicControl* box = control("d", "c");
  // Without a checked attribute the box starts with its unchecked_value.
  EXPECT_EQ(box->value, "off");
  click(box);
  EXPECT_TRUE(sent().empty());  // a check box sends nothing itself
  EXPECT_EQ(box->value, "on");
  EXPECT_TRUE(box->skinElement->object()->checked());
  // The button reads %c% at the moment of its click, so the same command gives "lights on" now and
  // "lights off" after the next toggle.
  click(control("d", "b"));
  click(box);
  click(control("d", "b"));
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>lights on", "<c>lights off"}));
}

TEST_F(Actions, UpDownArrowsStayInTheRangeAndTheCopyFollows) {
  open("d", "<upDown id='u' value='9' min='0' max='10' width='32'/><label id='show' value='%u%'/>");
  DynamicControl* upDown = control("d", "u");
  click(upDown, "UpArrow");
  click(upDown, "UpArrow");
  // The first press goes from 9 to 10 and the second is stopped by max.
  EXPECT_EQ(upDown->value, "10");
  EXPECT_EQ(upDown->valueCopy, "10");
  // The label was defined as %u%, and its value is worked out again when the control it names
  // changes.
  EXPECT_EQ(control("d", "show")->value, "10");
  // Ten presses would reach 0 from 10; the two extra ones show that min holds.
  for (int i = 0; i < 12; ++i) click(upDown, "DownArrow");
  EXPECT_EQ(upDown->value, "0");
}

TEST_F(Actions, EditBoxesTakeEnterTabEscapeAndPastes) {
  DynamicDialog* dialog = open("d",
                               "<editBox id='e1' value='' width='80' enterButton='go'/><label id='x' value='1'/>"
                               "<editBox id='e2' value='' width='80' maxChars='5'/>"
                               "<upDownEditBox id='n' value='1' min='0' max='9' width='60'/>"
                               "<cmdButton id='go' value='Go' cmd='send %e1%'/>");
  DynamicControl* e1 = control("d", "e1");
  DynamicControl* e2 = control("d", "e2");
  // An edit box without maxChars still limits typing to 128 characters.
  EXPECT_EQ(windows->window(e1->window).maxLength, 128);
  windows->type(e1->window, "hello");
  EXPECT_EQ(e1->value, "hello");
  // A true result means that the dialog used the key. Enter runs the control named by enterButton,
  // here the button go, whose command then picks up the typed text.
  EXPECT_TRUE(windows->key(e1->window, EditKey::Enter));
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>send hello"}));
  EXPECT_FALSE(windows->key(e2->window, EditKey::Enter));  // no enter button: the field has it
  // Tab goes to the next edit box, and from the last back to the first.
  EXPECT_TRUE(windows->key(e1->window, EditKey::Tab));
  // The label between the two boxes is passed over. The upDownEditBox after e2 is no stop either,
  // since Tab from e2 returns to e1.
  EXPECT_EQ(windows->focus, e2->window);
  EXPECT_TRUE(windows->key(e2->window, EditKey::Tab));
  EXPECT_EQ(windows->focus, e1->window);
  // A paste is cut to maxChars; without maxChars it is not cut at all.
  windows->paste(e2->window, "1234567");
  EXPECT_EQ(windows->text(e2->window), "12345");
  EXPECT_EQ(e2->value, "12345");
  DynamicControl* number = control("d", "n");
  windows->paste(number->window, "234567");
  // The paste lands behind the 1 already there. The range 0 to 9 does not cut the text at this
  // point.
  EXPECT_EQ(windows->text(number->window), "1234567");
  // Escape hides a dialog that does not stay open.
  EXPECT_TRUE(windows->key(e1->window, EditKey::Escape));
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>_DBCLOSE d"}));
  (void)dialog;
}

TEST_F(Actions, EscapeLeavesADialogThatStaysOpen) {
  open("d", "<editBox id='e' value='' width='80'/>", " resident='true'");
  // Drops whatever opening the dialog sent, so that the last check sees the key's effect alone.
  sent();
  DynamicDialog* dialog = manager().findDialog("d");
  EXPECT_TRUE(dialog->stayOpen());
  // The key still counts as used, although the dialog stays and nothing is sent.
  EXPECT_TRUE(windows->key(control("d", "e")->window, EditKey::Escape));
  EXPECT_TRUE(sent().empty());
}

TEST_F(Actions, HidingRunsTheCancelControlOrClosesTheDialog) {
  DynamicDialog* withCancel =
      open("a", "<cmdButton id='no' value='No' cmd='decline' doOnCancel=''/><cmdButton id='yes' value='Y' cmd='y'/>");
  withCancel->setVisible(false);
  // The close notice goes out first, then the command of the control marked doOnCancel. That
  // control stands in for closing, so the manager still has the dialog afterwards.
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>_DBCLOSE a", "<c>decline"}));
  EXPECT_NE(manager().findDialog("a"), nullptr);

  DynamicDialog* plain = open("b", "<label id='l' value='x' doOnCancel=''/>");
  // Forgets the debug lines from opening, so that the report checked below must come from hiding.
  debugLines();
  plain->setVisible(false);
  // A label cannot act: the dialog is closed instead.
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>_DBCLOSE b"}));
  EXPECT_TRUE(debugSaid("A label cannot act when the dialog is dismissed: l"));
  // The manager stops finding the dialog at once. Closed dialogs are counted apart, and that count
  // must be back at zero after the clock has moved on.
  EXPECT_EQ(manager().findDialog("b"), nullptr);
  services.clock->advance(5);
  EXPECT_EQ(manager().closingDialogs(), 0u);
}

TEST_F(Actions, AResidentYesDialogIsClosableOnlyBySelfButRefusedAllTheSame) {
  DynamicDialog* dialog = open("y", "", " resident='yes'");
  EXPECT_TRUE(dialog->has(kWindowResident));
  // resident='yes' sets the resident flag but not stayOpen(), unlike resident='true'. Hiding
  // therefore gets as far as the close notice, and only then is the close refused with an error
  // line.
  EXPECT_FALSE(dialog->stayOpen());
  sent();
  dialog->setVisible(false);
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>_DBCLOSE y", "<c>_error Cannot close a resident dialog (y)"}));
  EXPECT_NE(manager().findDialog("y"), nullptr);
}

TEST_F(Actions, ADropDownBoxShowsAndKeepsTheChosenItem) {
  struct Case {
    const char* texts;
    const char* values;
    const char* value;
    const char* shown;
    const char* kept;
  };
  // A text match wins over a value match: in the second case Blue is the value of Red and also the
  // text of the second item, and the second item is taken. In the third case Red turns into its
  // value Blue, which is again a text, so the box ends at Blue with b. A choice that matches
  // nothing, or a text without a value such as c in the last case, shows (ERROR) and keeps the
  // given value.
  for (const Case& c : std::initializer_list<Case>{{"Red,Green,Blue", "r,g,b", "Green", "Green", "g"},
                                                   {"Red,Blue", "Blue,b", "Blue", "Blue", "b"},
                                                   {"Red,Blue", "Blue,b", "Red", "Blue", "b"},
                                                   {"Red,Blue", "r,b", "Pink", "(ERROR)", "Pink"},
                                                   {"a,b,c", "1,2", "c", "(ERROR)", "c"}}) {
    DynamicDialog* dialog = open("d", std::string("<dropDownBox id='dd' width='80' content_text='") + c.texts +
                                          "' content_value='" + c.values + "' value='" + c.value + "'/>");
    DynamicControl* box = dialog->findControl("dd");
    EXPECT_EQ(box->skinElement->findChild("Selection", false)->getText(), c.shown) << c.texts << " " << c.value;
    EXPECT_EQ(box->value, c.kept) << c.texts << " " << c.value;
    // Each case uses the id d again, so the dialog is closed before the next one opens.
    serverLine("<closeDialog id='d'/>");
  }
}

TEST_F(Actions, ADropDownChoiceSetsTheValueAndSendsItsCommand) {
  DynamicDialog* dialog = open("d",
                               "<dropDownBox id='dd' width='80' content_text='Red,Green,Blue' content_value='r,g,b' "
                               "value='Red' cmd='paint %dd%'/>");
  DynamicControl* box = dialog->findControl("dd");
  EXPECT_EQ(box->menuTexts.at(3), "Blue");
  // Menu ids start at 1 and follow the order of the texts, so three items use 1 to 3 and 4 is the
  // next free id.
  EXPECT_EQ(box->nextMenuId, 4);
  skinWindows.menuAnswers = {3};
  // A release on the box opens its menu; the pointer away from the box.
  windows->cursor = {-50, -50};
  EXPECT_EQ(dialog->onMouseUp(box->skinElement, 1, 0, 0), 1);
  // Answer 3 is Blue, whose value b is stored before the command expands %dd%, which gives "paint
  // b".
  EXPECT_EQ(box->value, "b");
  EXPECT_EQ(box->skinElement->findChild("Selection", false)->getText(), "Blue");
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>paint b"}));
  // A menu that closes with the pointer over the box: the next release there only clears that.
  const EdgeRect at = windows->screenRect(box->window);
  windows->cursor = {at.left + 2, at.top + 2};
  // Answer 0 means that the menu closed without a choice.
  skinWindows.menuAnswers = {0};
  dialog->onMouseUp(box->skinElement, 1, 0, 0);
  EXPECT_TRUE(box->menuJustClosed);
  // Counting the menus shown proves that the release opened none, which the unchanged value alone
  // would not.
  const int shownBefore = skinWindows.menusShown;
  dialog->onMouseUp(box->skinElement, 1, 0, 0);
  EXPECT_EQ(skinWindows.menusShown, shownBefore);
  EXPECT_FALSE(box->menuJustClosed);
}

TEST_F(Actions, ACustomMenuLinkSendsTheChosenValueAndEchoesItsText) {
  DynamicDialog* dialog =
      open("d", "<customMenuLink id='m' value='Act' content_text='Wave,Bow' content_value='wave,bow'/>");
  DynamicControl* link = dialog->findControl("m");
  // The two choices are followed by a separator and the Customize entry. The separator uses up id
  // 3, so Customize has id 4.
  ASSERT_EQ(link->menu.items.size(), 4u);
  EXPECT_TRUE(link->menu.items[2].separator);
  EXPECT_EQ(link->menu.items[2].id, 3);
  EXPECT_EQ(link->menu.items[3].id, 4);
  EXPECT_EQ(link->menu.items[3].text, "Customize...");
  // One answer for each press below: 2 picks Bow, 4 picks Customize.
  skinWindows.menuAnswers = {2, 4};
  windows->leftDown(link->window);
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>bow"}));
  EXPECT_EQ(links->echoes, (std::vector<std::string>{"Bow"}));
  windows->leftDown(link->window);
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_EQ(services.boxes->shown()[0].request.title, "Coming soon...");
  EXPECT_EQ(services.boxes->shown()[0].request.text, "Customize has not been implemented yet.");
  // TearDown() fails the test for any box still listed, so a box that was expected must be
  // cleared.
  services.boxes->clear();
}

TEST_F(Actions, AProgressBarMenuChoosesItsTextForm) {
  open(
      "d",
      "<progressBar id='hp' value='50' width='100' height='10' customText='t'/><progressBar id='mp' value='5' width='100' height='10'/>");
  skinWindows.menuAnswers = {4};
  windows->rightDown(control("d", "hp")->window);
  // The line carries the bar's id and the number of the chosen form; menu id 4 is sent as 1, so
  // the two numberings differ.
  EXPECT_EQ(sent(), (std::vector<std::string>{"<c>_progba hp 1"}));
  // Without customText the menu has no text choices.
  skinWindows.menuAnswers = {6};
  windows->rightDown(control("d", "mp")->window);
  // The answer 6 is still queued for this menu, but it leads to no line.
  EXPECT_TRUE(sent().empty());
}

TEST_F(Actions, AMenuChoiceWithoutAMenuIsOnlyReported) {
  DynamicDialog* dialog = open("d", "");
  debugLines();
  // Called directly, with no control having opened a menu before. The id must be dropped with a
  // debug line.
  dialog->onMenuCommand(3);
  EXPECT_TRUE(debugSaid("Got a MenuSelection, but no menu was opened!"));
}

TEST_F(Actions, ExposingAQuickBarShowsItThroughTheStrip) {
  // Written out in full because open() makes a floating dialog and cannot set this location.
  serverLine("<openDialog id='bar1' title='Bar' location='quickBar'><d/></openDialog>");
  DynamicDialog* bar = manager().findDialog("bar1");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(windows->isShown(bar->clientWindow()));  // hidden until the strip shows it
  serverLine("<exposeDialog id='bar1'/>");
  // RecordingDialogLinks notes the id and then passes the call on to DialogLinks, so the window
  // really becomes visible.
  EXPECT_EQ(links->shownBars, (std::vector<std::string>{"bar1"}));
  EXPECT_TRUE(windows->isShown(bar->clientWindow()));
}

}  // namespace
}  // namespace kestrane::test
