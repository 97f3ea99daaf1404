// The definition format: numbers kept as texts, the record of one control element with its
// defaults, the required attributes of each type, and the rules for applying a definition to an
// open dialog.
#include <climits>

#include "DialogFixture.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DefinitionFormat.h"

namespace kestrane::test {
namespace {

// Works upwards from single number texts to one element read into a record, then to the table of
// required attributes and to whole definitions. The first tests call the functions directly and
// need no dialog. The Definitions tests send server lines through the tag handlers and look at the
// dialog's control list. A second definition for an open dialog changes that list in place and may
// replace controls, so they are looked up again by id after it.
TEST(ControlNumbers, ReadTheLeadingIntegerAndTheUnsetMark) {
  struct Case {
    const char* text;
    std::int32_t number;
  };
  // An empty text gives INT_MIN, which keeps "not set" apart from a real 0; a text without a
  // leading number gives 0. Whatever follows the digits is ignored, and a number too large stops
  // at INT_MAX.
  for (const Case& c : std::initializer_list<Case>{{"", INT_MIN},
                                                   {"12", 12},
                                                   {"12px", 12},
                                                   {" -7", -7},
                                                   {"+3", 3},
                                                   {"x", 0},
                                                   {"50%", 50},
                                                   {"99999999999", INT_MAX}})
    EXPECT_EQ(parseControlNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(ControlNumbers, PercentagesAreAShareOfTheReference) {
  EXPECT_TRUE(isPercentText("50%"));
  EXPECT_FALSE(isPercentText("50"));
  EXPECT_EQ(resolveSizeText("50%", 300), 150);
  EXPECT_EQ(resolveSizeText("33%", 100), 33);
  // Half of -101 is -50.5, and the fraction is dropped.
  EXPECT_EQ(resolveSizeText("-50%", 101), -50);  // towards zero
  EXPECT_EQ(resolveSizeText("120", 300), 120);
  // A percent sign without digits counts as 0 percent.
  EXPECT_EQ(resolveSizeText("%", 300), 0);
  // Hostile numbers stay within what a window can take.
  EXPECT_EQ(toCoordinate(resolveSizeText("-2147483648%", 100000)), -skin::kMaxCoordinate);
  EXPECT_EQ(toLength(-5), 0);
  // Five thousand million does not fit a 32-bit number, so the text stops at the largest one that
  // does.
  EXPECT_EQ(numberText(5000000000LL), "2147483647");
}

// Parses markup holding one element and returns it detached, because the root that owned it goes
// away when this function ends.
std::unique_ptr<TeskDomNode> element(const std::string& markup) {
  auto root = TeskDomNode::createElement("r");
  EXPECT_EQ(root->parse(markup), "");
  return TeskDomNode::detach(root->firstChild());
}

TEST(ControlRecord, ReadsEveryAttributeWithItsDefault) {
  auto label = DynamicControl::read(*element("<label id='a' value='v'/>"), "20");
  EXPECT_EQ(label->id, "a");
  EXPECT_EQ(label->value, "v");
  EXPECT_EQ(label->valueCopy, "v");
  // The second argument of read() is the height used when the element has none. Sizes stay texts,
  // so a percentage can be worked out later.
  EXPECT_EQ(label->height, "20");
  EXPECT_EQ(label->width, "0");
  EXPECT_FALSE(label->doOnCancel);
  EXPECT_FALSE(label->autosend);
  EXPECT_FALSE(label->checked);
  EXPECT_FALSE(label->customText);
  EXPECT_EQ(label->nextMenuId, 1);
  // read() does not fill in the type.
  EXPECT_TRUE(label->type.empty());

  // Empty texts take the defaults too; the three flags count presence, whatever their value.
  auto flags = DynamicControl::read(
      *element("<x height='' width='' doOnCancel='false' autosend='' checked='no' customText='true'/>"), "16");
  EXPECT_EQ(flags->height, "16");
  EXPECT_EQ(flags->width, "0");
  EXPECT_TRUE(flags->doOnCancel);
  EXPECT_TRUE(flags->autosend);
  EXPECT_TRUE(flags->checked);
  // customText goes by its value, not by its presence: 't' turns it on and 'true' does not.
  EXPECT_FALSE(flags->customText);
  EXPECT_TRUE(DynamicControl::read(*element("<x customText='t'/>"), "20")->customText);
}

TEST(DefinitionFormat, NamesTheMissingAttributesInTheTablesOrder) {
  struct Case {
    const char* markup;
    const char* missing;
  };
  // An attribute that is present but empty is not missing, as the second case shows. Each missing
  // name is followed by a space, so the messages end in one.
  for (const Case& c : std::initializer_list<Case>{
           {"<cmdButton id='a'/>", "Bad DyanmicCmdButton data! Missing: value cmd "},
           {"<cmdButton id='a' value='' cmd=''/>", ""},
           {"<menuImage id='a'/>", "Bad DynamicMenuImage data! Missing: name exist height width "},
           {"<upDownEditBox value='1'/>", "Bad DyanmicUpDown data! Missing: id min max width "},
           {"<checkBox id='c' text='t' width='9'/>",
            "Bad DyanmicCheckBox data! Missing: checked_value unchecked_value "},
           {"<map/>", "Bad DyanmicMap data! Missing: id mapId "},
           {"<sep/>", ""},
       }) {
    auto node = element(c.markup);
    const ControlTypeRule* rule = controlTypeRule(node->getName());
    // The rule is used in the next lines, so an unknown name has to stop the test here.
    ASSERT_NE(rule, nullptr) << c.markup;
    const std::string missing = missingAttributes(*rule, *node);
    EXPECT_EQ(missing.empty() ? "" : std::string(rule->message) + missing, c.missing) << c.markup;
  }
  EXPECT_EQ(controlTypeRule("button"), nullptr);
}

using Definitions = DialogFixture;

TEST_F(Definitions, RefusesUnknownTypesAndControlsMissingAttributes) {
  DynamicDialog* dialog = open("d", "<label id='a' value='old'/>");
  debugLines();
  serverLine("<dialogData id='d'><label id='a'/><button id='b'/><label id='c' value='ok'/></dialogData>");
  // The reports come in the order of the elements, and a refused element does not stop the ones
  // after it.
  EXPECT_EQ(debugLines(), (std::vector<std::string>{"Bad DyanmicLabel data! Missing: value ",
                                                    "Invalid DyanmicControl type: button"}));
  // The earlier control of that id went before the check; the others are applied.
  EXPECT_EQ(dialog->findControl("a"), nullptr);
  EXPECT_EQ(dialog->findControl("b"), nullptr);
  ASSERT_NE(dialog->findControl("c"), nullptr);
  // Refusals go to the debug log and not to the server.
  EXPECT_TRUE(sent().empty());
}

TEST_F(Definitions, ClearEmptiesAndARepeatedIdReplacesAtTheEnd) {
  DynamicDialog* dialog = open("d", "<label id='a' value='1'/><label id='b' value='2'/><label id='a' value='3'/>");
  // The second a removes the first and is added behind b, so the list is b, a.
  ASSERT_EQ(dialog->controls().size(), 2u);
  EXPECT_EQ(dialog->controls()[1]->id, "a");
  EXPECT_EQ(dialog->controls()[1]->value, "3");
  serverLine("<dialogData id='d'><label id='b' value='4'/></dialogData>");
  // The new b was taken out and added again at the end, which moves a to the front.
  EXPECT_EQ(dialog->controls()[0]->id, "a");
  EXPECT_EQ(dialog->controls()[1]->id, "b");
  EXPECT_EQ(dialog->controls()[1]->value, "4");
  // The clear attribute works by being there; its value is empty.
  serverLine("<dialogData id='d' clear=''/>");
  EXPECT_TRUE(dialog->controls().empty());
  // Clearing also resets the layout's lowest edge, which would otherwise still count the removed
  // controls.
  EXPECT_EQ(dialog->flow().maxBottom, 0);
}

TEST_F(Definitions, ATimerIsRefreshedInPlace) {
  // The server time is set before the dialog opens, because a timer's total is counted from it.
  links->now = 1000;
  DynamicDialog* dialog = open("d", "<timer id='t' value='1030' width='100' cmd='x'/><label id='l' value='z'/>");
  DynamicControl* timer = dialog->findControl("t");
  ASSERT_NE(timer, nullptr);
  serverLine("<dialogData id='d'><timer id='t' value='1060' width='5' cmd='y'/></dialogData>");
  // A pointer to the timer stays good across the update, unlike one to a label, which is replaced.
  ASSERT_EQ(dialog->findControl("t"), timer);
  EXPECT_EQ(timer->value, "1060");
  EXPECT_EQ(timer->max, "1060");
  // Only the end time is taken over; the width and the command of the new element are ignored.
  EXPECT_EQ(timer->width, "100");
  EXPECT_EQ(timer->cmd, "x");
  // The new end less the server time: 1060 - 1000 = 60.
  EXPECT_EQ(timer->timerTotal, 60);
  // The timer also keeps its place at the front instead of moving to the end.
  EXPECT_EQ(dialog->controls().front().get(), timer);
}

TEST_F(Definitions, SeparatorsAreNumberedLabels) {
  DynamicDialog* dialog = open("d", "<label id='s' value='x'/><sep id='s'/><sep/>");
  // The separator's id still removes the earlier control of that name, but the separator itself is
  // stored under a numbered id.
  EXPECT_EQ(dialog->findControl("s"), nullptr);
  ASSERT_NE(dialog->findControl("sep3246"), nullptr);
  ASSERT_NE(dialog->findControl("sep3247"), nullptr);
  EXPECT_EQ(dialog->findControl("sep3246")->type, "sep");
  EXPECT_EQ(dialog->findControl("sep3246")->value, "|");
}

TEST_F(Definitions, TheQuickDialogLaysTheMainWindowOut) {
  open("other", "<label id='a' value='1'/>");
  // Only the dialog with the id quick asks for a new layout of the main window, so the count stays
  // at 0 here.
  EXPECT_EQ(hooks->layouts, 0);
  open("quick", "<label id='a' value='1'/>");
  EXPECT_EQ(hooks->layouts, 1);
}

TEST_F(Definitions, AStartTagThatCannotBeReadIsReportedOnceAndSkipped) {
  DynamicDialog* dialog = open("d", "");
  // The unquoted id spoils the first label alone. The line as a whole still parses, which
  // serverLine() asserts.
  serverLine("<dialogData id='d'><label id=a value='x'/><label id='ok' value='1'/></dialogData>");
  EXPECT_NE(dialog->findControl("ok"), nullptr);
  EXPECT_EQ(dialog->controls().size(), 1u);
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  // Only the beginning is compared: the prefix and the full text of the skipped element.
  EXPECT_TRUE(services.boxes->shown()[0].request.text.starts_with("bad XML: <label id=a value='x'/>"));
  services.boxes->clear();
}

}  // namespace
}  // namespace kestrane::test
