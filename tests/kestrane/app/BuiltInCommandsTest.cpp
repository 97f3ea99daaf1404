// The program's vocabulary of built-in macro commands: each of the 40 is registered under its
// name, found in any letter case.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <string_view>

#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/macros/MacroCommand.h"

namespace kestrane::test {
namespace {

// The 40 names, in the order the client makes them.
const char* const kBuiltInCommands[] = {"annotateWindow",
                                        "ToggleMusic",
                                        "ToggleSounds",
                                        "ToggleImages",
                                        "ImportVantryScripts",
                                        "cycleWindows",
                                        "cycleWindowsReverse",
                                        "move",
                                        "ToggleLinks",
                                        "macroSet",
                                        "selectAll",
                                        "copy",
                                        "cut",
                                        "paste",
                                        "rest",
                                        "repeatLast",
                                        "repeatSecondToLast",
                                        "ReturnOrRepeatLast",
                                        "historyPrev",
                                        "historyNext",
                                        "ScriptsDialog",
                                        "Script",
                                        "MacrosDialog",
                                        "Macros",
                                        "HighlightsDialog",
                                        "VariablesDialog",
                                        "Variables",
                                        "exportDialog",
                                        "importDialog",
                                        "PauseScript",
                                        "scriptCapture",
                                        "pageUp",
                                        "pageDown",
                                        "lineUp",
                                        "lineDown",
                                        "bufferTop",
                                        "bufferBottom",
                                        "upload",
                                        "restart",
                                        "ChooseSkin"};

// No fixture and no client are used here, so the commands have to be registered without either. A
// name that is missing stops the test at once, because the checks after it go through the pointer.
TEST(BuiltInCommands, EveryCommandIsRegisteredUnderItsNameInAnyLetterCase) {
  // Adjacent string literals join, so a comma lost between "rest" and "repeatLast" would still
  // compile and leave 39 entries; the count catches that.
  ASSERT_EQ(std::size(kBuiltInCommands), 40u);
  for (const char* name : kBuiltInCommands) {
    const MacroCommand* command = MacroCommand::find(name);
    ASSERT_NE(command, nullptr) << name;
    // The lookup ignores letter case, so finding a command says nothing about how its name is
    // spelled. This check holds the spelling to the table, and also fails if "Script" were
    // answered with "ScriptsDialog".
    EXPECT_EQ(command->name(), name);
    std::string upper(name), lower(name);
    // toupper and tolower are undefined for negative values other than EOF, and char may be
    // signed, hence the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Pointers are compared, so "TOGGLEMUSIC" and "togglemusic" must both lead to the very object
    // that "ToggleMusic" gave, not to a second command of the same name.
    EXPECT_EQ(MacroCommand::find(upper), command) << upper;
    EXPECT_EQ(MacroCommand::find(lower), command) << lower;
  }
}

// The dialogs the program's own parts open by name are there in the assembled program.
TEST(BuiltInCommands, TheDialogsOpenedByNameAreRegistered) {
  // The name comes from the constant the input code declares, not from a copy typed here, so the
  // test fails if the constant and the registered name drift apart. A further dialog opened by
  // name needs only its constant added to this list.
  for (std::string_view name : {kCommandInputDialogCommand}) {
    const MacroCommand* command = MacroCommand::find(name);
    ASSERT_NE(command, nullptr) << name;
    // A match in another letter case would pass the lookup above, so the registered name is
    // compared as well.
    EXPECT_EQ(command->name(), name);
  }
}

}  // namespace
}  // namespace kestrane::test
