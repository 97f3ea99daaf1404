#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/automation/variables/ScriptValues.h"
#include "kestrane/automation/variables/VariableContext.h"
#include "kestrane/automation/variables/VariableExpansion.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane::test {
namespace {

class Arguments : public VariableContext {
 public:
  explicit Arguments(std::vector<std::string> all) : all_(std::move(all)) {}
  std::string argument(unsigned n) const override {
    if (n == 0) return "one two";
    return n <= all_.size() ? all_[n - 1] : std::string();
  }

 private:
  std::vector<std::string> all_;
};

class VariableExpansionTest : public ::testing::Test {
 protected:
  // A variable as the variables dialog ("k") or the script command ("v") writes it.
  void define(const std::string& name, const std::string& value, const char* tag = "k") {
    auto v = TeskDomNode::createElement(tag);
    v->setAttribute("name", name);
    v->setAttribute("value", value);
    Settings::instance()->addToSection("vars", std::move(v));
  }

  std::size_t boxes() const { return services.boxes->shown().size(); }

  ClientTestServices services;
};

TEST_F(VariableExpansionTest, ReferencesEndAtPercentBlankOrTheEndAndWhatIsUnknownStays) {
  define("x", "X");
  define("x", "second");  // the first of a name wins
  define("a", "%b%", "v");
  define("b", "B");
  define("empty", "");
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"100%", "100%"},
      {"50% off", "50% off"},
      {"a%%b", "a%b"},
      {"%x%", "X"},
      {"%x%y", "Xy"},
      {"%x y", "X y"},
      {"%x", "X"},
      {"%x%%x%", "XX"},
      {"%a%", "B"},
      {"[%empty%]", "[]"},
      {"%nosuch% text", "%nosuch% text"},
      {"%nosuch%%", "%nosuch%"},
      {"%nosuch%x%", "%nosuchX"},
      {"%X%", "%X%"},  // names are case-sensitive
      {"no references", "no references"},
      {"%1 and %s", "%1 and %s"},  // without a script these are user variables
  };
  for (const Case& c : cases) EXPECT_EQ(expandVariablesChecked(c.text, nullptr), c.expected) << c.text;
  define("1", "first");
  EXPECT_EQ(expandVariablesChecked("%1", nullptr), "first");
}

TEST_F(VariableExpansionTest, AScriptsOneCharacterNamesAreItsData) {
  define("10", "ten");
  define("z", "[%1%]");
  scriptValues().counter = -42;
  scriptValues().savedText = "kept";
  const Arguments script({"one", "two"});
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"%0", "one two"}, {"%1", "one"},  {"%2%", "two"},  {"[%3%]", "[]"}, {"%c", "-42"},
      {"%s", "kept"},    {"%10", "ten"}, {"%z", "[one]"}, {"%q%", "%q%"},
  };
  for (const Case& c : cases) EXPECT_EQ(expandVariablesChecked(c.text, &script), c.expected) << c.text;
}

TEST_F(VariableExpansionTest, NestingDeeperThanFiveLevelsStopsWithOnePopUp) {
  define("v", "%v%");
  EXPECT_EQ(expandVariablesChecked("%v%", nullptr), "%v%");
  EXPECT_EQ(boxes(), 1u);
  EXPECT_EQ(services.boxes->shown()[0].request.text.rfind("[too many levels of variable recursion]", 0), 0u);
  // The levels above go on: the level count is back to zero.
  define("w", "W");
  EXPECT_EQ(expandVariablesChecked("%w% %w%", nullptr), "W W");
  EXPECT_EQ(boxes(), 1u);

  // Five levels are allowed.
  define("l1", "%l2%");
  define("l2", "%l3%");
  define("l3", "%l4%");
  define("l4", "end");
  EXPECT_EQ(expandVariablesChecked("%l1%", nullptr), "end");
  EXPECT_EQ(boxes(), 1u);
}

TEST_F(VariableExpansionTest, TooDeepAnExpansionStopsAsAWholeWithOnePopUp) {
  // Each reference met below the limit would raise its own pop-up: three per level are 81.
  const std::string three = "%x0% %x0% %x0%";
  define("x0", three);
  define("v", "x %v%");
  define("a", "%b% a");
  define("b", "%a% b");
  define("w", "W");
  // The deepest level comes back as written; each level above keeps what follows its first
  // reference as written too.
  const std::string rest = three.substr(4);
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"say %x0%", "say " + three + rest + rest + rest + rest},
      {"%v%", "x x x x x %v%"},
      {"%a% %w%", "%b% a b a b a %w%"},
  };
  for (const Case& c : cases) {
    services.boxes->clear();
    EXPECT_EQ(expandVariablesChecked(c.text, nullptr), c.expected) << c.text;
    EXPECT_EQ(boxes(), 1u) << c.text;
  }
  // The next expansion goes on normally.
  EXPECT_EQ(expandVariablesChecked("%w%", nullptr), "W");
}

}  // namespace
}  // namespace kestrane::test
