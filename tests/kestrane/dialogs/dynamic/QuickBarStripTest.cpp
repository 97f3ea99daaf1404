// The server's quick bars through the quick-button strip: exposing one makes it current, the
// strip lists the manager's bars, and a closed current bar is forgotten.
#include <gtest/gtest.h>

#include "kestrane/automation/quickbar/QuickButton.h"
#include "tests/kestrane/dialogs/dynamic/DialogFixture.h"

namespace kestrane::test {
namespace {

class QuickBarStripTest : public DialogFixture {
 protected:
  QuickBarStripTest() { QuickButton::instance(0); }
  ~QuickBarStripTest() override { QuickButton::destroyInstance(); }

  void openBar(const std::string& id, const std::string& title) {
    serverLine("<openDialog id='" + id + "' title='" + title + "' location='quickBar'><d/></openDialog>");
  }
};

TEST_F(QuickBarStripTest, TheServersBarsAreTheStripsAndAClosedCurrentBarIsForgotten) {
  openBar("q1", "One");
  openBar("q2", "Two");
  serverLine("<switchQuickBar id='q2'/>");
  ASSERT_NE(QuickButton::instance().currentBar(), nullptr);
  EXPECT_EQ(QuickButton::instance().currentBar(), manager().findDialog("q2"));
  EXPECT_GT(hooks->layouts, 0);

  // Exposing the other bar switches to it.
  serverLine("<exposeDialog id='q1'/>");
  EXPECT_EQ(QuickButton::instance().currentBar(), manager().findDialog("q1"));
  EXPECT_EQ(links->shownBars, std::vector<std::string>{"q1"});

  DynamicDialogManager::instance().closeDialog("q1");
  EXPECT_EQ(QuickButton::instance().currentBar(), nullptr);
  serverLine("<switchQuickBar id='q1'/>");
  EXPECT_EQ(sent(), std::vector<std::string>{"<c>_error quick bar not found for <switchQuickBar id='q1'/>"});

  serverLine("<switchQuickBar id='q2'/>");
  DynamicDialogManager::release();
  EXPECT_EQ(QuickButton::instance().currentBar(), nullptr);
}

}  // namespace
}  // namespace kestrane::test
