// The server's stream-window tags, and components defined inline and replaced later.
#include <gtest/gtest.h>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/link/windows/WindowFlags.h"
#include "support/kestrane/core/messages/RecordingReports.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {
namespace {

// Feeds server tags through serverLine and checks the windows, redirected text, inline components
// and error reports that result. The constructor creates the story window, which the tests look up
// as smain and which receives text while no push is in effect. Window names carry a letter for the
// kind of tag: s for streamWindow, c for container, d for dynaStreamWindow. Captured lines are
// drained by each look, so assertions depend on the order of calls. Component changes alter the
// stored markup at once, but their lines are read after checkPromptState, which does the layout.
class StreamTagsTest : public StreamsFixture {
 protected:
  StreamTagsTest() { story(); }
  // The error reports sent since the last look.
  std::vector<std::string> errors() {
    // Draining through sentLines also discards lines that are not error reports, so a test that
    // needs both kinds must call sentLines itself.
    std::vector<std::string> out;
    for (const std::string& line : sentLines()) {
      if (line.starts_with("<c>_error")) out.push_back(line);
    }
    return out;
  }
};

TEST_F(StreamTagsTest, AWindowIsMadeWithATitleAndLaterDefinitionsChangeOnlyWhatTheySay) {
  // The first definition of an id needs a title: without one no window is made and the tag is
  // echoed back in the report.
  serverLine("<streamWindow id='room'/>");
  EXPECT_EQ(findStreamWindow("sroom"), nullptr);
  EXPECT_EQ(sentLines(), std::vector<std::string>{"<c>_error <streamWindow id='room'/> is missing title"});

  serverLine(
      "<streamWindow id='room' title='Room' subtitle=' (here)' target='roomTarget' ifClosed='' scroll='manual'/>");
  ScrollTextWindow* room = findStreamWindow("sroom");
  ASSERT_NE(room, nullptr);
  // The full title joins title and subtitle with nothing between them, so the space in "Room
  // (here)" is the subtitle's own leading one.
  EXPECT_EQ(room->getTitle(), "Room");
  EXPECT_EQ(room->getFullTitle(), "Room (here)");
  EXPECT_EQ(room->target(), "roomTarget");
  EXPECT_EQ(room->ifClosedName(), "");
  EXPECT_FALSE(room->followsOutput());
  EXPECT_EQ(room->flags(), ScrollTextWindow::kServerFlags);
  EXPECT_EQ(room->width(), 300);

  // Redefining works on the same window object, so the room pointer stays valid, and a title is no
  // longer required. An absent ifClosed gives smain, whereas the explicitly empty one above stayed
  // empty.
  serverLine("<streamWindow id='room' nameFilterOption='true'/>");
  EXPECT_EQ(room->getTitle(), "Room");
  EXPECT_EQ(room->target(), "") << "the target is set on every definition";
  EXPECT_EQ(room->ifClosedName(), "smain") << "a stream redirects to the story by default";
  EXPECT_TRUE(room->nameFilterOffered());
  EXPECT_FALSE(room->followsOutput()) << "untouched without scroll";

  // The redirect gets the container's own letter, so pack becomes cpack. A dynaStreamWindow
  // without ifClosed has no redirect, unlike a streamWindow.
  serverLine("<container id='bag' title='Bag' ifClosed='pack'/><dynaStreamWindow id='box' title='Box'/>");
  EXPECT_EQ(findStreamWindow("cbag")->ifClosedName(), "cpack") << "a container's redirect names a container";
  EXPECT_EQ(findStreamWindow("dbox")->ifClosedName(), "");
  serverLine("<streamWindow title='x'/>");
  EXPECT_EQ(sentLines().back(), "<c>_error <streamWindow title='x'/> is missing id");
}

TEST_F(StreamTagsTest, ContainersAreDeletedUnlessResidentAndQuietlyWhenMissing) {
  serverLine("<container id='bag' title='Bag'/><container id='keep' title='Keep' resident='true'/>");
  // Three deletions give a single report: bag goes, keep is refused as resident, and the unknown
  // id passes silently.
  serverLine("<deleteContainer id='bag'/><deleteContainer id='keep'/><deleteContainer id='nothing'/>");
  EXPECT_EQ(findStreamWindow("cbag"), nullptr);
  EXPECT_NE(findStreamWindow("ckeep"), nullptr);
  EXPECT_EQ(errors(), std::vector<std::string>{"<c>_error Cannot delete resident window (keep)"});
  // Of these three tags only exposeContainer stays quiet about a missing window, hence two
  // reports.
  serverLine("<exposeStream id='nothing'/><exposeContainer id='nothing'/><clearStream id='nothing'/>");
  EXPECT_EQ(errors(),
            (std::vector<std::string>{"<c>_error <exposeStream id='nothing'/> window with id=nothing not found",
                                      "<c>_error <clearStream id='nothing'/> window with id=nothing not found"}));
}

TEST_F(StreamTagsTest, CloseContainersLeavesResidentContainersAndAllOtherKinds) {
  serverLine("<container id='a' title='A'/><container id='b' title='B'/><container id='r' title='R' resident='true'/>");
  // closeContainers comes last on the line, so the s and d windows already exist when it runs and
  // survive because of their kind.
  serverLine("<streamWindow id='s' title='S'/><dynaStreamWindow id='d' title='D'/><closeContainers/>");
  EXPECT_EQ(findStreamWindow("ca"), nullptr);
  EXPECT_EQ(findStreamWindow("cb"), nullptr);
  EXPECT_NE(findStreamWindow("cr"), nullptr);
  EXPECT_NE(findStreamWindow("ss"), nullptr);
  EXPECT_NE(findStreamWindow("dd"), nullptr);
}

TEST_F(StreamTagsTest, PushAndPopRedirectTheTextAndComplainWhenTheyDoNotMatch) {
  ScrollTextWindow* main = findStreamWindow("smain");
  serverLine("<streamWindow id='a' title='A'/>");
  ScrollTextWindow* a = findStreamWindow("sa");
  // The push is reported but still takes a place on the stack, which the bare pop below removes.
  // Its text stays in the story.
  serverLine("<pushStream/>still main");
  EXPECT_EQ(sentLines().back(), "<c>_error <pushStream/> is missing id");
  serverLine("<popStream/>");
  EXPECT_EQ(StreamRegistry::instance().currentOutput(), main) << "a push without id pushes anyway";

  // A pop naming the wrong stream is reported and leaves the push in place, so a remains current.
  serverLine("<pushStream id='a'/>into a<popStream id='other'/>");
  EXPECT_EQ(sentLines().back(), "<c>_error <popStream id='other'/> but last push was id=a");
  EXPECT_EQ(StreamRegistry::instance().currentOutput(), a);
  // The first pop ends the push of a; the second finds an empty stack and is reported.
  serverLine("<popStream/><popStream/>");
  EXPECT_EQ(sentLines().back(), "<c>_error popStream with no push");
  EXPECT_EQ(lineTexts(a), std::vector<std::string>{"into a"});
  EXPECT_EQ(lineTexts(main), std::vector<std::string>{"still main"});

  // A push to an unknown window is reported, yet it stays on the stack with the story still
  // current. The push of a that follows therefore also records the story as the window to return
  // to.
  serverLine("<pushStream id='missing'/>");
  EXPECT_EQ(sentLines().back(), "<c>_error <pushStream id='missing'/> window with id=missing not found");
  serverLine("<pushStream id='a'/>");
  // Only four reports reach the server between two ordinary commands.
  ServerInterface::instance().sendCommand("look", false, true);
  // Four reports have been sent by now: the push without id, the mismatched pop, the pop with no
  // push and the missing window. The command makes room for the two expected at the prompt, and
  // this call discards its captured line.
  sentLines();
  checkPromptState();
  // Each entry names the window that was current when its push came: the story both times.
  EXPECT_EQ(sentLines(), (std::vector<std::string>{"<c>_error pushStream to main in affect at prompt",
                                                   "<c>_error pushStream to main in affect at prompt"}));
  EXPECT_EQ(StreamRegistry::instance().currentOutput(), main) << "back to the window before the first push";
}

TEST_F(StreamTagsTest, APopNamingAStreamPopsOnlyWhenItNamesTheCurrentOneExactly) {
  serverLine("<streamWindow id='ab' title='AB'/>");
  ScrollTextWindow* main = findStreamWindow("smain");
  ScrollTextWindow* ab = findStreamWindow("sab");
  struct Case {
    const char* pop;
    bool pops;
  };
  // The refused ids are a prefix of ab, a longer name, the window name with its letter, and an
  // empty id. An empty id is compared like any other, while a pop with no id attribute pops
  // whatever is on top. The four refusals just fit the limit of four reports between commands.
  for (const Case& c :
       {Case{"<popStream id='ab'/>", true}, Case{"<popStream id='a'/>", false}, Case{"<popStream id='abc'/>", false},
        Case{"<popStream id='sab'/>", false}, Case{"<popStream id=''/>", false}}) {
    serverLine(std::string("<pushStream id='ab'/>") + c.pop);
    EXPECT_EQ(StreamRegistry::instance().currentOutput(), c.pops ? main : ab) << c.pop;
    EXPECT_EQ(errors().size(), c.pops ? 0U : 1U) << c.pop;
    // A refused pop leaves its push behind, so it is removed here to let the next case start from
    // the story.
    if (!c.pops) serverLine("<popStream/>");
  }
}

TEST_F(StreamTagsTest, APushWhoseIdCannotBeReadIsReportedOnce) {
  RecordingReports reports;
  // The unquoted attribute value makes the tag unreadable. Comparing the complete list of reports
  // shows that the following pop adds no second popup.
  serverLine("<pushStream id=a/>text<popStream/>");
  EXPECT_EQ(reports.reported(),
            (std::vector<RecordingReports::Report>{{"popup", "Error", "bad XML: <pushStream id=a/>"}}));
  EXPECT_EQ(StreamRegistry::instance().currentOutput(), findStreamWindow("smain"));
}

TEST_F(StreamTagsTest, WindowsBeyondTheLimitAreRefusedWithADebugLineAndTheirTextGoesNowhere) {
  clientFlags().debugOutput = true;
  // The story already counts against the limit, so only the remaining places are filled. If 5 were
  // free, the loop would make w0 to w3 and the container would take the fifth. Writing the test as
  // i + 1 < room avoids subtracting from an unsigned value.
  const std::size_t room = StreamRegistry::kMaxServerWindows - StreamRegistry::instance().windows().size();
  for (std::size_t i = 0; i + 1 < room; ++i) serverLine("<streamWindow id='w" + std::to_string(i) + "' title='W'/>");
  serverLine("<container id='box' title='Box'/>");
  ASSERT_NE(findStreamWindow("cbox"), nullptr);
  // Both records are emptied so the checks below see only what the refusal itself produces.
  services.debug->clear();
  sentLines();

  serverLine("<streamWindow id='over' title='Over'/><pushStream id='over'/>flooded<popStream/>");
  EXPECT_EQ(findStreamWindow("sover"), nullptr);
  EXPECT_EQ(debugText(), "Too many windows, sover not made\n");
  EXPECT_TRUE(errors().empty()) << errors().front();
  // Nested pushes inside the refused one pop with it; the story gets only what was its own.
  serverLine("<pushStream id='over'/><pushStream id='w0'/>nested<popStream/>lost<popStream/>story");
  EXPECT_EQ(lineTexts(findStreamWindow("smain")), std::vector<std::string>{"story"});
  EXPECT_TRUE(lineTexts(findStreamWindow("sw0")).empty());
  EXPECT_EQ(StreamRegistry::instance().currentOutput(), findStreamWindow("smain"));

  // A window that goes makes room again.
  serverLine("<streamWindow id='over' title='Over'/>");
  EXPECT_EQ(findStreamWindow("sover"), nullptr);
  // Tags run in order, so the place freed by the deletion is available to the definition on the
  // same line.
  serverLine("<deleteContainer id='box'/><streamWindow id='over' title='Over'/>");
  EXPECT_NE(findStreamWindow("sover"), nullptr);
}

TEST_F(StreamTagsTest, StreamTagsAppendTheirWholeElementToTheirWindow) {
  serverLine("<streamWindow id='a' title='A'/>");
  // The element is taken out of the line and the text on either side stays in the story with its
  // own spaces, which leaves two between before and after.
  serverLine("before <stream id='a'>boxed <b>text</b></stream> after");
  EXPECT_EQ(lineTexts(findStreamWindow("sa")), std::vector<std::string>{"boxed text"});
  EXPECT_EQ(findStreamWindow("sa")->view().paragraphAt(0)->name(), "stream");
  EXPECT_EQ(lineTexts(findStreamWindow("smain")), std::vector<std::string>{"before  after"});
  clientFlags().debugOutput = true;
  // Both ids are unknown, but the exact comparison shows that only the stream tag writes a debug
  // line; inv is silent.
  serverLine("<stream id='none'>lost</stream><inv id='none'>quiet</inv>");
  EXPECT_EQ(debugText(), "<stream id='none'>lost</stream> window not found\n");
}

TEST_F(StreamTagsTest, DefiningTheDebugWindowSwitchesDebugOutputOn) {
  // Set to false first, so that the true below can only come from the definition.
  clientFlags().debugOutput = false;
  serverLine("<streamWindow id='debug' title='Debug'/>");
  EXPECT_TRUE(clientFlags().debugOutput);
  EXPECT_FALSE(lineTexts(findStreamWindow("sdebug")).empty()) << "the command line is its first line";
}

TEST_F(StreamTagsTest, TimeStampsOfferedByTheTagFollowTheUsersSavedChoice) {
  serverLine("<streamWindow id='log' title='Log' resident='true'/>");
  TeskDomNode* node = findStreamWindow("slog")->getSettingsNode();
  // The saved choice beats the tag in both directions: with f saved, timestamp='on' only makes the
  // stamps available, and with t saved, timestamp='off' does not hide them.
  node->setAttribute("time", "f");
  serverLine("<streamWindow id='log' timestamp='on'/>");
  EXPECT_TRUE(findStreamWindow("slog")->timeStampsAvailable());
  EXPECT_FALSE(findStreamWindow("slog")->showTimeStamps());
  node->setAttribute("time", "t");
  serverLine("<streamWindow id='log' timestamp='off'/>");
  EXPECT_TRUE(findStreamWindow("slog")->showTimeStamps());
}

// Adds nothing to the fixture; it only groups the component tests under a suite name of their own.
class ComponentTest : public StreamTagsTest {};

TEST_F(ComponentTest, ACompDefIsReplacedInPlaceAndLaidOutAtThePrompt) {
  ScrollTextWindow* main = findStreamWindow("smain");
  serverLine("You have <compDef id='gold'>5</compDef> coins.");
  serverLine("Next line.");
  serverLine("<component id='gold'>12 <pushBold/>shiny<popBold/></component>");
  // Checked before the prompt on purpose: the paragraph's markup is already new here, with the
  // bold tags turned into a b element, while the lines are read only after checkPromptState.
  EXPECT_EQ(main->view().paragraphAt(0)->markup(), "You have <compDef id='gold'>12 <b>shiny</b></compDef> coins.");
  checkPromptState();
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"You have 12 shiny coins.", "Next line."}));
}

TEST_F(ComponentTest, ACompDefInsideBoldIsStillAComponent) {
  serverLine("<pushBold/>Health: <compDef id='hp'>10</compDef><popBold/>");
  ASSERT_NE(Component::find("hp"), nullptr);
  serverLine("<component id='hp'>9</component>");
  EXPECT_NE(findStreamWindow("smain")->view().paragraphAt(0)->markup().find(">9</compDef>"), std::string::npos);
}

TEST_F(ComponentTest, AWindowDeletedAfterItsComponentChangedIsNotLaidOutAtThePrompt) {
  serverLine("<container id='inv' title='Inv'/><inv id='inv'>a <compDef id='w'>light</compDef> pack</inv>");
  serverLine("<component id='w'>heavy</component>");
  // The changed window is waiting for layout at the prompt. Deleting it must take it off this
  // list, or the prompt would go on to lay out a window that is gone.
  ASSERT_EQ(renderState().touched.size(), 1u);
  serverLine("<deleteContainer id='inv'/>");
  EXPECT_TRUE(renderState().touched.empty());
  checkPromptState();
}

TEST_F(ComponentTest, ASecondDefinitionTakesTheIdAndTheOldParagraphKeepsItsText) {
  clientFlags().debugOutput = true;
  serverLine("A <compDef id='x'>old</compDef>");
  serverLine("B <compDef id='x'>new</compDef>");
  EXPECT_NE(debugText().find("<compDef id='x'>new</compDef> replaces old definition"), std::string::npos);
  // The id now belongs to the second paragraph alone, so the update reaches B and leaves A with
  // its old text.
  serverLine("<component id='x'>newer</component>");
  checkPromptState();
  EXPECT_EQ(lineTexts(findStreamWindow("smain")), (std::vector<std::string>{"A old", "B newer"}));
}

TEST_F(ComponentTest, AParagraphOfAnEmptyComponentTakesNoLineAndIsKeptWhileTheLinesAreWithinTheLimit) {
  ScrollTextWindow* main = findStreamWindow("smain");
  main->setScrollBackLimit(3);
  serverLine("<compDef id='exp'></compDef>");
  for (const char* line : {"one", "two", "three"}) serverLine(line);
  ASSERT_EQ(main->view().lineCount(), 3u);
  ASSERT_NE(Component::find("exp"), nullptr) << "four paragraphs, three lines: nothing to trim";
  // Filling the component gives the window a fourth line. The limit of 3 is not applied by this
  // layout, only when the next line arrives: four makes five lines, and filled and one are
  // dropped.
  serverLine("<component id='exp'>filled</component>");
  checkPromptState();
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"filled", "one", "two", "three"}));
  serverLine("four");
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"two", "three", "four"}));

  // A window too narrow for any line still keeps no more text than the limit.
  main->resizeTo(5, 100);
  // With no lines to count, the limit of 3 applies to paragraphs, so of ten only the last three
  // remain. Widening the window lays those out again.
  for (int i = 0; i < 10; ++i) serverLine("squeezed " + std::to_string(i));
  EXPECT_EQ(main->view().lineCount(), 0u);
  EXPECT_EQ(main->view().paragraphCount(), 3u);
  main->resizeTo(300, 100);
  EXPECT_EQ(lineTexts(main), (std::vector<std::string>{"squeezed 7", "squeezed 8", "squeezed 9"}));
}

TEST_F(ComponentTest, MissingIdsAreReportedAndATrimmedComponentIsNotFound) {
  clientFlags().debugOutput = true;
  serverLine("<component>x</component>");
  EXPECT_EQ(sentLines().back(), "<c>_error missing id in <component>x</component>");
  // Unlike the component tag without an id, a compDef without one is reported and still
  // registered.
  serverLine("Nameless <compDef>thing</compDef>");
  EXPECT_EQ(sentLines().back(), "<c>_error missing id in <compDef>thing</compDef>");
  EXPECT_NE(Component::find(""), nullptr) << "registered under the empty id";

  // With a limit of 1 the next line pushes out the paragraph holding the component, and its id
  // must go with it. The late update then finds nothing and only writes a debug line.
  findStreamWindow("smain")->setScrollBackLimit(1);
  serverLine("Gone <compDef id='old'>soon</compDef>");
  serverLine("pushes it out");
  EXPECT_EQ(Component::find("old"), nullptr);
  serverLine("<component id='old'>late</component>");
  EXPECT_NE(debugText().find("Component not found id=old"), std::string::npos);
}

}  // namespace
}  // namespace kestrane::test
