// What the user does in a text window: select and copy, the context menu and its switches, links
// clicked and dragged, the scroll commands and the scroll bar.
#include <gtest/gtest.h>

#include "kestrane/link/streams/LinkDrag.h"
#include "kestrane/link/streams/ScrollCommands.h"
#include "kestrane/platform/Clipboard.h"
#include "kestrane/platform/Services.h"
#include "kestrane/skin/Object.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {
namespace {

class TextWindowTest : public StreamsFixture {
 protected:
  // The base fixture is built before this member, so story() can already be asked here.
  TextWindowTest() : main(story()) {}

  // The left button pressed and released at a point of the text area.
  void click(ScrollTextWindow* window, skin::Point at) {
    // Press and release at one point with no move between them, so a click never becomes a drag.
    window->onLeftDown(at, false, false);
    window->onLeftUp(at);
  }
  // Sends a single move, straight to the end point, with the flag that says the button is held.
  // Tests that need steps in between call the handlers themselves.
  void drag(ScrollTextWindow* window, skin::Point from, skin::Point to) {
    window->onLeftDown(from, false, false);
    window->onMouseMove(to, true);
    window->onLeftUp(to);
  }
  // The point of a character of a line (lines 16 pixels high, characters 8 wide).
  static skin::Point at(int column, int line) { return {column * 8 + 4, line * 16 + 8}; }
  // Runs the command through the table of scroll commands, with an empty argument. A name that is
  // not in the table runs nothing and fails nothing here; only the position checked afterwards
  // tells.
  void runCommand(const std::string& name) {
    for (const WindowCommand& c : scrollCommands()) {
      if (c.name == name) c.execute("");
    }
  }

  ScrollTextWindow* main;
};

TEST_F(TextWindowTest, ADragSelectsAndCopyPutsTheTextJoinedByLineBreaksOnTheClipboard) {
  serverLine("First paragraph here.");
  serverLine("<output/>");
  serverLine("Second one.");
  serverLine("Third and last.");
  auto& clipboard = dynamic_cast<platform::MemoryClipboard&>(platform::Services::instance().clipboard());
  drag(main, at(6, 0), at(5, 2));
  EXPECT_EQ(main->getSelectionText(), "paragraph here.\r\nSecond one.\r\nThird");
  // The selection is the desktop's primary selection at once; the clipboard waits for a copy.
  EXPECT_EQ(clipboard.primarySelection(), "paragraph here.\r\nSecond one.\r\nThird");
  EXPECT_EQ(clipboard.text(), "");
  RecordingCanvas& painted = paint(main);
  EXPECT_EQ(painted.runWith("Second one.")->color, LinePaintStyle{}.selectionText);

  skin::Menu menu;
  main->addMenuItems(menu, false);
  EXPECT_TRUE(menu.offers(kMenuCopy));
  EXPECT_TRUE(menu.offers(kMenuIgnores));
  main->onMenuCommand(kMenuCopy);
  EXPECT_EQ(clipboard.text(), "paragraph here.\r\nSecond one.\r\nThird");
  main->onMenuCommand(kMenuCommandLine);
  EXPECT_EQ(streamHooksRecord->commandLine, "paragraph here.\r\nSecond one.\r\nThird");
}

TEST_F(TextWindowTest, CopyToIgnoresAddsTheFirstLineOfTheSelectionAsAnIgnoreAndAppliesIt) {
  serverLine("  spam spam  ");
  serverLine("more");
  // The selection runs into the second line, "more", yet only the first line becomes the ignore,
  // with its outer blanks trimmed: "  spam spam  " gives "spam spam".
  drag(main, at(0, 0), at(4, 1));
  main->onMenuCommand(kMenuIgnores);
  const TeskDomNode* added = Settings::instance()->findSection("ignores")->lastChild();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->getMarkup(), "<h text=\"spam spam\" color=\"@0\"/>");

  // Selects only characters 0 and 1 of the first line, the two blanks before "spam". Trimmed, they
  // leave nothing, so a message box comes up instead of an entry.
  TextSelection::instance().select(main->view(), {main->view().firstLineSequence(), 0},
                                   {main->view().firstLineSequence(), 2});
  main->onMenuCommand(kMenuNamesHighlight);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Cannot highlight an empty string"});
}

TEST_F(TextWindowTest, CopyToTheHighlightGroupsAddsTheFirstLineOfTheSelectionToThatGroup) {
  serverLine("Ilvara waves.");
  serverLine("Second line.");
  struct Case {
    int item;
    const char* group;
  };
  // The drag takes in "Ilvara waves." and "Second", and again just the first line is kept. Unlike
  // an ignore, these entries get no color attribute.
  for (const Case c : {Case{kMenuCustomHighlight, "strings"}, Case{kMenuNamesHighlight, "names"}}) {
    drag(main, at(0, 0), at(6, 1));
    main->onMenuCommand(c.item);
    const TeskDomNode* section = Settings::instance()->findSection(c.group);
    ASSERT_NE(section, nullptr) << c.group;
    ASSERT_NE(section->lastChild(), nullptr) << c.group;
    EXPECT_EQ(section->lastChild()->getMarkup(), "<h text=\"Ilvara waves.\"/>") << c.group;
  }
}

TEST_F(TextWindowTest, TheMenuShowsTheSwitchesAndWritesThemIntoTheWindowsSettings) {
  skin::Menu menu;
  main->addMenuItems(menu, true);
  EXPECT_TRUE(menu.items.front().separator);
  EXPECT_FALSE(menu.offers(kMenuCopy)) << "nothing selected";
  EXPECT_FALSE(menu.offers(kMenuShowTimestamps)) << "no time stamps offered";
  // Answers false both for an item that is not ticked and for one that is not in the menu, so only
  // a true answer proves that the item is there.
  auto checked = [&](int id) {
    for (const auto& item : menu.items) {
      if (item.id == id) return item.checked;
    }
    return false;
  };
  EXPECT_TRUE(checked(kMenuProcessIgnores));
  // The setting is the reverse of the menu's tick: switching ignores off adds noignore with an
  // empty value, and switching them on again removes it. Its presence is what counts, hence the
  // checks with has_value.
  main->onMenuCommand(kMenuProcessIgnores);
  EXPECT_EQ(attribute("stream", "smain", "noignore"), "");
  EXPECT_TRUE(entry("stream", "smain")->queryAttribute("noignore").has_value());
  main->onMenuCommand(kMenuProcessIgnores);
  EXPECT_FALSE(entry("stream", "smain")->queryAttribute("noignore").has_value());

  // The first argument offers time stamps and the second shows them. Offered but not shown, the
  // menu item appears, and choosing it turns them on.
  main->setTimeStamps(true, false);
  menu = {};
  main->addMenuItems(menu, false);
  EXPECT_TRUE(menu.offers(kMenuShowTimestamps));
  main->onMenuCommand(kMenuShowTimestamps);
  EXPECT_EQ(attribute("stream", "smain", "time"), "t");
  EXPECT_TRUE(main->showTimeStamps());

  main->onMenuCommand(kMenuSettings);
  EXPECT_EQ(streamHooksRecord->settingsDialogs, 1);
  // A container starts without ignores; its menu says so.
  serverLine("<container id='bag' title='Bag'/>");
  // Containers are found under "c" and their id, stream windows under "s" and theirs, as in
  // "schat".
  EXPECT_FALSE(findStreamWindow("cbag")->processIgnores());
}

TEST_F(TextWindowTest, ClickingLinksSendsTheirCommandsAsksForMenusAndOpensPages) {
  serverLine("Go <d cmd='go north'>north</d> or <d>south</d>.");
  serverLine("A <a exist='41' noun='guard'>town guard</a> and <a href='http://example.com'>a page</a>.");
  // Reading the sent lines also empties them, so the next check sees only what the clicks send.
  sentLines();
  // The line reads "Go north or south.": column 4 lies in "north" and column 13 in "south". The
  // second link has no cmd, so its text is the command.
  click(main, at(4, 0));
  click(main, at(13, 0));
  EXPECT_EQ(sentLines(), (std::vector<std::string>{"<c>go north", "<c>south"}));
  EXPECT_EQ(paragraphs(main).back(), ">south") << "each echoed in the story on a line of its own";
  click(main, at(3, 1));
  EXPECT_EQ(actions->menus, std::vector<std::string>{"41 guard"});
  ASSERT_NE(hoverLink(), nullptr);
  EXPECT_EQ(hoverLink()->getText(), "town guard");
  // In "A town guard and a page." the page link covers columns 17 to 22, and column 1 is the blank
  // before "town guard".
  click(main, at(20, 1));
  EXPECT_EQ(actions->urls, std::vector<std::string>{"http://example.com"});
  click(main, at(1, 1));
  EXPECT_EQ(actions->menus.size(), 1u) << "plain text is no link";

  showLinksFlag() = false;
  click(main, at(4, 0));
  EXPECT_TRUE(sentLines().empty()) << "with links off they are text";
}

TEST_F(TextWindowTest, ALinkWhoseAttributesCannotBeReadIsPaintedAsTextOfALink) {
  // The noun attribute is malformed on purpose; the text of the link must still be painted in its
  // place in the row.
  serverLine("You see <a exist='1' noun=gem='on'>a gem</a> here.");
  RecordingCanvas& painted = paint(main);
  EXPECT_EQ(painted.textAt(painted.texts.front().y), "You see a gem here.");
}

TEST_F(TextWindowTest, TheSelectedLinkIsForgottenWhenItsParagraphIsTrimmedOrCleared) {
  for (const bool clearing : {false, true}) {
    serverLine("A <a exist='41' noun='guard'>town guard</a> waits.");
    // Clicks in the last line, where the new link stands whatever the earlier pass left in the
    // window.
    click(main, at(3, static_cast<int>(main->view().lineCount()) - 1));
    ASSERT_NE(hoverLink(), nullptr) << clearing;
    if (clearing) {
      main->clear();
    } else {
      // With room for one paragraph, the next line pushes out the one that holds the link.
      main->setScrollBackLimit(1);
      serverLine("pushes it out");
    }
    EXPECT_EQ(hoverLink(), nullptr) << clearing;
    RecordingCanvas& painted = paint(main);
    EXPECT_EQ(painted.runWith("town guard"), nullptr) << clearing;
  }
}

TEST_F(TextWindowTest, ALinkDraggedOntoAnotherSendsTheDragOfBothAndPumpingPausesMeanwhile) {
  serverLine("<a exist='1' noun='gem'>gem</a> into <a exist='2' noun='box'>box</a>");
  sentLines();
  ServerInterface::instance().setPumpEnabled(true);
  areas->pointerOver = main->textArea();
  main->onLeftDown(at(1, 0), false, false);
  EXPECT_FALSE(ServerInterface::instance().isPumpEnabled());
  // From (12, 8) to (14, 10) is two pixels each way, too little to start a drag.
  main->onMouseMove({at(1, 0).x + 2, at(1, 0).y + 2}, true);
  EXPECT_TRUE(areas->dragText.empty()) << "not yet three pixels";
  // The line reads "gem into box", so column 10 is the "o" of "box".
  main->onMouseMove(at(10, 0), true);
  EXPECT_EQ(areas->dragText, "gem");
  ASSERT_NE(hoverLink(), nullptr);
  EXPECT_EQ(hoverLink()->getText(), "box") << "the drop target shows itself";
  main->onLeftUp(at(10, 0));
  EXPECT_EQ(sentLines(), std::vector<std::string>{"<c>_drag #1 #2"});
  EXPECT_TRUE(areas->dragText.empty());
  EXPECT_EQ(hoverLink(), nullptr);
  EXPECT_TRUE(ServerInterface::instance().isPumpEnabled());

  // Dropped on itself, nothing; on the window's own place, its target gets it.
  main->onLeftDown(at(1, 0), false, false);
  // Column 2 is eight pixels on, far enough for a drag but still inside "gem".
  main->onMouseMove(at(2, 0), true);
  main->onLeftUp(at(2, 0));
  EXPECT_TRUE(sentLines().empty());
  main->setTarget("floor");
  // Column 30 lies past the twelve characters of the line, on no link, so the window's target
  // stands where the second link's number would.
  drag(main, at(1, 0), at(30, 3));
  EXPECT_EQ(sentLines(), std::vector<std::string>{"<c>_drag #1 floor"});
}

TEST_F(TextWindowTest, ScrollCommandsMoveTheActiveWindowByPagesLinesAndToItsEnds) {
  // Enough lines to overfill the view, so that it can scroll; the view follows them to the end.
  for (int i = 0; i < 60; ++i) serverLine("line " + std::to_string(i));
  TextView& view = main->view();
  const int end = view.endPosition();
  ASSERT_EQ(view.viewPosition(), end);
  runCommand("pageUp");
  EXPECT_EQ(view.viewPosition(), end - view.viewHeight());
  runCommand("lineUp");
  EXPECT_EQ(view.viewPosition(), end - view.viewHeight() - main->lineStep());
  runCommand("bufferTop");
  EXPECT_EQ(view.viewPosition(), 0);
  runCommand("pageUp");
  EXPECT_EQ(view.viewPosition(), 0);
  runCommand("lineDown");
  EXPECT_EQ(view.viewPosition(), main->lineStep());
  // Within half a line of the end, the end.
  main->scrollTo(end - main->lineStep() - 1);
  // A plain step would stop one pixel short of the end.
  runCommand("lineDown");
  EXPECT_EQ(view.viewPosition(), end);
  runCommand("bufferTop");
  runCommand("bufferBottom");
  EXPECT_EQ(view.viewPosition(), end);

  // The wheel moves three lines a notch.
  main->onWheel(120);
  EXPECT_EQ(view.viewPosition(), end - 3 * main->lineStep());
}

TEST_F(TextWindowTest, ScrollCommandsScrollTheStoryWhenTheLastActiveWindowWasHidden) {
  ContentWindow::markSetupDone();
  serverLine("<streamWindow id='chat' title='Chat' resident='true'/>");
  ScrollTextWindow* chat = findStreamWindow("schat");
  for (int i = 0; i < 40; ++i) serverLine("story " + std::to_string(i));
  chat->onActivate();
  chat->setVisible(false);
  // The window activated last is hidden by now, so the command falls to the story.
  runCommand("bufferTop");
  EXPECT_EQ(main->view().viewPosition(), 0);
  // An empty window goes to position 1 and the view keeps it in range.
  ScrollTextWindow* empty = findStreamWindow("schat");
  empty->setVisible(true);
  empty->onActivate();
  runCommand("bufferBottom");
  EXPECT_EQ(empty->view().viewPosition(), 0);
}

TEST_F(TextWindowTest, AClickInAWindowsTextMakesItTheWindowTheScrollCommandsScroll) {
  ContentWindow::markSetupDone();
  serverLine("<streamWindow id='chat' title='Chat' resident='true'/>");
  ScrollTextWindow* chat = findStreamWindow("schat");
  chat->setVisible(true);
  for (int i = 0; i < 40; ++i) serverLine("<pushStream id='chat'/>chat " + std::to_string(i) + "<popStream/>");
  for (int i = 0; i < 40; ++i) serverLine("story " + std::to_string(i));
  // The chat's title clicked, then the story's text.
  chat->activateByPlayer();
  click(main, at(1, 0));
  runCommand("bufferTop");
  EXPECT_EQ(main->view().viewPosition(), 0);
  // The chat stays at its end, which shows that the command moved the story alone.
  EXPECT_EQ(chat->view().viewPosition(), chat->view().endPosition());
  // And back: a click in the chat's text.
  click(chat, at(1, 0));
  runCommand("bufferTop");
  EXPECT_EQ(chat->view().viewPosition(), 0);
}

TEST_F(TextWindowTest, AQuickDragSelectsUpToWhereTheButtonCameUpWhateverMovesCameBefore) {
  serverLine("First paragraph here.");
  serverLine("Second one.");
  serverLine("Third and last.");
  const struct {
    const char* name;
    std::vector<skin::Point> moves;
  } cases[] = {{"no move", {}}, {"a move half way", {at(3, 1)}}, {"a move beyond", {at(9, 2)}}};
  for (const auto& c : cases) {
    main->onLeftDown(at(6, 0), false, false);
    for (const skin::Point& p : c.moves) main->onMouseMove(p, true);
    main->onLeftUp(at(5, 2));
    EXPECT_EQ(main->getSelectionText(), "paragraph here.\r\nSecond one.\r\nThird") << c.name;
    auto& clipboard = dynamic_cast<platform::MemoryClipboard&>(platform::Services::instance().clipboard());
    EXPECT_EQ(clipboard.primarySelection(), "paragraph here.\r\nSecond one.\r\nThird") << c.name;
    // Emptied so that the next case cannot pass on the text this one left.
    clipboard.setPrimarySelection("");
    // The next press is a click of its own, not a double click.
    services.clock->advance(1000);
  }
}

TEST_F(TextWindowTest, SwitchingBackTheWindowSendsItsOpenAndCloseToTheServer) {
  ContentWindow::markSetupDone();
  serverLine("<streamWindow id='chat' title='Chat' resident='true'/>");
  sentLines();
  ScrollTextWindow* chat = findStreamWindow("schat");
  chat->setVisible(false);
  chat->setVisible(true);
  EXPECT_EQ(sentLines(), (std::vector<std::string>{"<c>_swclose schat", "<c>_swopen schat"}));
  // Without a line writer the link counts as not connected: the close is dropped, not kept for the
  // writer set again below.
  ServerInterface::instance().setLineWriter(nullptr);
  chat->setVisible(false);
  ServerInterface::instance().setLineWriter(&lines);
  EXPECT_TRUE(sentLines().empty()) << "nothing is queued while not connected";
}

}  // namespace
}  // namespace kestrane::test
