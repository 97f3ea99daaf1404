// Root-level forms of another kind: the client binds "Button", "Label", "Check", "VScrollBar" ...
// and then uses the bound object as a button, a text, a check box or a scroll bar.
#include "tests/kestrane/skin/EngineFixture.h"

#include <gtest/gtest.h>

namespace kestrane::skin {
namespace {

using testing::parseSkin;

// The kind attribute of a root form decides what bind hands back; without one the object is a
// plain Form. Each bound object is then used as its kind, so a form that only reported the right
// kind would not pass.
TEST(FormKind, ARootFormTakesTheKindItNames) {
  auto skin = parseSkin(R"skn(<skin>
      <form name="Plain" size="10,10"/>
      <form name="Button" kind="button" size="90,28" text="Go"><look when="hover" fill="#222"/></form>
      <form name="Check" kind="check" size="90,20" checked="yes"/>
      <form name="VScrollBar" kind="scrollbar" size="16,100" arrow-size="16"><part name="thumb" fill="#444"/></form>
    </skin>)skn");
  ASSERT_TRUE(skin);
  Engine engine;
  engine.use(skin);
  EXPECT_EQ(engine.bind(1, "Plain")->kind(), ObjectKind::Form);
  Object* button = engine.bind(2, "Button");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->kind(), ObjectKind::Button);
  EXPECT_EQ(button->text(), "Go");
  Object* check = engine.bind(3, "Check");
  EXPECT_EQ(check->kind(), ObjectKind::Check);
  EXPECT_TRUE(check->checked());
  engine.click(*check);
  EXPECT_FALSE(check->checked());
  Object* bar = engine.bind(4, "VScrollBar");
  EXPECT_EQ(bar->kind(), ObjectKind::ScrollBar);
  // An arrow-size of 16 on a bar 16 wide makes the up arrow a square at the top.
  EXPECT_EQ(bar->scrollBarLayout().up, (Rect{0, 0, 16, 16}));
}

// Three refusals: a kind that cannot be a root form, a word that is no kind, and a kind on a
// child, whose element already says what it is.
TEST(FormKind, KindIsRefusedWhereItDoesNotBelong) {
  for (const char* text : {R"skn(<skin><form name="F" kind="container" size="1,1"/></skin>)skn",
                           R"skn(<skin><form name="F" kind="sprocket" size="1,1"/></skin>)skn",
                           R"skn(<skin><form name="F" size="9,9"><button name="b" kind="static"/></form></skin>)skn"}) {
    auto result = SkinFile::parse(text, "kind.skn", ".");
    ASSERT_TRUE(std::holds_alternative<LoadError>(result)) << text;
    EXPECT_NE(std::get<LoadError>(result).message.find("kind.skn:1"), std::string::npos)
        << std::get<LoadError>(result).message;
  }
}

}  // namespace
}  // namespace kestrane::skin
