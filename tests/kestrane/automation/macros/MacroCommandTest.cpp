/*
 * Checks that a macro command can be found by name for just as long as it lives: constructing one
 * enters it in a shared registry, find looks it up whatever the letter case, and destroying it
 * takes it out. The registry is common to the whole program, so the commands here are local to
 * their tests and leave nothing behind.
 */
#include "kestrane/automation/macros/MacroCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrane::test {
namespace {

class Recorder : public MacroCommand {
 public:
  explicit Recorder(std::string name) : MacroCommand(std::move(name)) {}
  void execute(std::string argument) override { arguments.push_back(std::move(argument)); }
  std::vector<std::string> arguments;
};

TEST(MacroCommandTest, NamesAreFoundInAnyLetterCaseAndKeepTheirOwnSpelling) {
  Recorder move("move");
  Recorder set("macroSet");
  for (const char* name : {"MOVE", "move", "Move", "mOvE"}) EXPECT_EQ(MacroCommand::find(name), &move) << name;
  EXPECT_EQ(MacroCommand::find("MACROSET"), &set);
  EXPECT_EQ(set.name(), "macroSet");
  EXPECT_EQ(MacroCommand::find("nosuch"), nullptr);
  EXPECT_EQ(MacroCommand::find(""), nullptr);
  // Upper-casing follows the code page, not the C locale: e acute and E acute are one name.
  Recorder accented("caf\xE9");
  EXPECT_EQ(MacroCommand::find("CAF\xC9"), &accented);
}

TEST(MacroCommandTest, TheFirstOfTwoEqualNamesStaysAndTheSecondLeavesItInPlace) {
  auto first = std::make_unique<Recorder>("copy");
  {
    Recorder second("COPY");
    EXPECT_EQ(MacroCommand::find("copy"), first.get());
  }
  // The later command's end takes nothing that is not its own.
  EXPECT_EQ(MacroCommand::find("copy"), first.get());
  // The command is on the heap so that its life can end inside the test, after the second one's.
  first.reset();
  EXPECT_EQ(MacroCommand::find("copy"), nullptr);
}

TEST(MacroCommandTest, TheRegistryGoesWithItsLastCommandAndComesBackWithTheNext) {
  // Holds only while no command is alive anywhere in the program; one with static lifetime would
  // stop the test here.
  ASSERT_FALSE(MacroCommand::registryExists());
  {
    Recorder a("a");
    Recorder b("b");
    EXPECT_TRUE(MacroCommand::registryExists());
  }
  EXPECT_FALSE(MacroCommand::registryExists());
  // A lookup must also work while there is no registry.
  EXPECT_EQ(MacroCommand::find("a"), nullptr);
  Recorder again("a");
  EXPECT_EQ(MacroCommand::find("A"), &again);
  MacroCommand::find("a")->execute("x");
  EXPECT_EQ(again.arguments, std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace kestrane::test
