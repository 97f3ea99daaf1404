// %name% tokens in commands and values.
#include <gtest/gtest.h>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/dialogs/dynamic/ControlTokens.h"
#include "kestrane/dialogs/dynamic/DynamicControl.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane::test {
namespace {

// Checks token replacement on a bare list of controls, with no dialog or window. The tests fill
// the list through add(), call replaceControlTokens() and compare the text it returns. Debug
// output is switched on because a failure shows in two places, as the result ERROR! and as debug
// lines. debug() empties the log when read, so each check sees only the lines written since the
// one before.
class Tokens : public ::testing::Test {
 protected:
  Tokens() { clientFlags().debugOutput = true; }

  // The control lives on the heap, so the returned reference stays good while later calls make the
  // list grow.
  DynamicControl& add(const std::string& id, const std::string& type, const std::string& value) {
    controls.push_back(std::make_unique<DynamicControl>());
    DynamicControl& c = *controls.back();
    c.id = id;
    c.type = type;
    c.value = value;
    return c;
  }
  std::string debug() {
    std::string text = services.debug->text();
    services.debug->clear();
    return text;
  }

  ClientTestServices services;
  ControlList controls;
};

TEST_F(Tokens, StandForValuesOfControlsAndCommandsOfCheckedRadios) {
  add("a", "label", "1");
  add("b", "label", "2");
  // An empty id can be named too: %% is a token with an empty name and finds this control.
  add("", "label", "nameless");
  DynamicControl& north = add("n", "radio", "0");
  north.group = "dir";
  north.cmd = "go north";
  DynamicControl& south = add("s", "radio", "1");
  south.group = "dir";
  south.cmd = "go south";
  south.state = 1;
  struct Case {
    const char* text;
    const char* expanded;
  };
  // A name may also be that of a radio group, which stands for the command of its checked radio:
  // %dir%! becomes "go south!".
  for (const Case& c : std::initializer_list<Case>{{"", ""},
                                                   {"plain", "plain"},
                                                   {"%a%%b%", "12"},
                                                   {"x %a% y %b% z", "x 1 y 2 z"},
                                                   {"%%", "nameless"},
                                                   {"%dir%!", "go south!"}})
    EXPECT_EQ(replaceControlTokens(c.text, controls), c.expanded) << c.text;
  EXPECT_EQ(debug(), "");
}

TEST_F(Tokens, ExpandValuesThatHoldTokensButNeverWhatTheUserTyped) {
  add("inner", "label", "deep");
  add("outer", "label", "<%inner%>");
  add("typed", "editBox", "%inner%");
  // The label's value is expanded in turn, from <%inner%> to <deep>. The value of an editBox is
  // put in as it is, so its %inner% survives while the same token in the text around it is
  // replaced.
  EXPECT_EQ(replaceControlTokens("%outer%", controls), "<deep>");
  EXPECT_EQ(replaceControlTokens("%typed% and %inner%", controls), "%inner% and deep");
}

TEST_F(Tokens, GiveErrorForWhatTheyCannotExpand) {
  add("a", "label", "1");
  EXPECT_EQ(replaceControlTokens("say %a", controls), "ERROR!");
  EXPECT_EQ(debug(), "DynamicDialog::replaceTokens, no ending % found in string.\n");
  EXPECT_EQ(replaceControlTokens("x%a%y%who%", controls), "ERROR!");
  // Replacement runs from left to right, so %a% is already 1 in the reported string when %who%
  // fails. The caller gets only ERROR!, never the half-finished text.
  EXPECT_EQ(debug(),
            "DynamicDialog::replaceTokens, token not found: who\n"
            "Problem string for replaceTokens: x1y%who%\n");
  // A group whose radios are all clear names nothing.
  add("r", "radio", "0").group = "g";
  EXPECT_EQ(replaceControlTokens("%g%", controls), "ERROR!");
}

TEST_F(Tokens, StopAtValuesThatExpandWithoutEnd) {
  add("self", "label", "again %self%");
  // Each round turns one token into two, so three rounds make eight. The limit must hold against
  // this doubling as well as against the slow growth of self.
  add("twice", "label", "%twice%%twice%");
  EXPECT_EQ(replaceControlTokens("%self%", controls), "ERROR!");
  // Only the start of the report is compared, since the rest depends on how far the expansion got.
  EXPECT_NE(debug().find("Problem string for replaceTokens: "), std::string::npos);
  EXPECT_EQ(replaceControlTokens("%twice%", controls), "ERROR!");
  EXPECT_NE(debug().find("Problem string for replaceTokens: "), std::string::npos);
}

}  // namespace
}  // namespace kestrane::test
