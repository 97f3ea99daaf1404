#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/platform/ConsoleMessageBoxes.h"
#include "kestrane/platform/Services.h"
#include "support/kestrane/platform/FakeClock.h"
#include "support/kestrane/platform/FixedUserFolders.h"
#include "support/kestrane/platform/ScriptedMessageBoxes.h"

namespace kestrane::platform {
namespace {

BoxRequest box(std::string title, std::string text, BoxIcon icon, BoxButtons buttons) {
  BoxRequest request;
  request.title = std::move(title);
  request.text = std::move(text);
  request.icon = icon;
  request.buttons = buttons;
  return request;
}

TEST(MessageBoxService, TellsWatcherAndCallersWhileABoxIsUp) {
  ScriptedMessageBoxes boxes;
  std::vector<std::string> seen;
  boxes.setBoxWatcher([&](bool up) { seen.push_back(up ? "up" : "down"); });
  // Called while the box is presented, so it sees the state between the watcher's two calls.
  boxes.onShow([&](const BoxRequest& r) { seen.push_back(r.title + (boxes.boxUp() ? " while up" : " while down")); });
  boxes.answerNext(BoxAnswer::No);
  EXPECT_EQ(boxes.show(box("Q", "text", BoxIcon::Question, BoxButtons::YesNo)), BoxAnswer::No);
  EXPECT_FALSE(boxes.boxUp());
  EXPECT_EQ(seen, (std::vector<std::string>{"up", "Q while up", "down"}));
  // With the script used up: OK, or Yes to a question.
  EXPECT_EQ(boxes.show(box("I", "t", BoxIcon::Information, BoxButtons::Ok)), BoxAnswer::Ok);
  EXPECT_EQ(boxes.show(box("Q", "t", BoxIcon::Question, BoxButtons::YesNo)), BoxAnswer::Yes);
  ASSERT_EQ(boxes.shown().size(), 3u);
  EXPECT_EQ(boxes.shown()[0].request.text, "text");
}

// The count has to come down while the exception passes through show(); otherwise boxUp() would
// stay true with no box on screen.
TEST(MessageBoxService, StaysCountedWhenABoxThrows) {
  struct Throwing : MessageBoxService {
    BoxAnswer present(const BoxRequest&) override { throw std::runtime_error("x"); }
  } boxes;
  EXPECT_THROW(boxes.show({}), std::runtime_error);
  EXPECT_FALSE(boxes.boxUp());
}

TEST(MessageBoxService, OnceDismissedForTheEndEveryLaterBoxReturnsItsCloseAnswerAtOnce) {
  ScriptedMessageBoxes boxes;
  int watched = 0;
  boxes.setBoxWatcher([&](bool) { ++watched; });
  // The desktop asks the program to end while the first of a run of boxes is up.
  boxes.onShow([&](const BoxRequest&) { boxes.dismissAll(); });
  EXPECT_FALSE(boxes.ending());
  boxes.show(box("Error", "first", BoxIcon::Error, BoxButtons::Ok));
  EXPECT_TRUE(boxes.ending());
  // The answer is the one that closing the box gives: the cautious one where there is a choice,
  // and OK where there is none.
  const std::pair<BoxButtons, BoxAnswer> later[] = {{BoxButtons::Ok, BoxAnswer::Ok},
                                                    {BoxButtons::YesNo, BoxAnswer::No},
                                                    {BoxButtons::RetryCancel, BoxAnswer::Cancel},
                                                    {BoxButtons::YesNoCancel, BoxAnswer::Cancel}};
  for (const auto& [buttons, answer] : later) {
    EXPECT_EQ(boxes.show(box("Error", "later", BoxIcon::Error, buttons)), answer);
    EXPECT_FALSE(boxes.boxUp());
  }
  ASSERT_EQ(boxes.shown().size(), 1u) << "a box raised after the end was asked for was shown";
  // One call for the first box going up and one for it coming down; the four later boxes do not
  // reach the watcher.
  EXPECT_EQ(watched, 2);
}

// A chooser waits in a loop of its own as a box does, but it leaves the server's lines coming: it
// is no box up. The end the desktop asks for cancels every chooser on screen, the latest first.
TEST(MessageBoxService, TheEndCancelsTheChoosersOnScreenWhichLeaveTheBoxesDown) {
  ScriptedMessageBoxes boxes;
  std::vector<std::string> cancelled;
  {
    // Counts as a chooser on screen for as long as the object lives, and the callback is how the
    // end cancels it.
    const MessageBoxService::ChooserOnScreen file(boxes, [&] { cancelled.push_back("file"); });
    {
      const MessageBoxService::ChooserOnScreen font(boxes, [&] { cancelled.push_back("font"); });
      EXPECT_TRUE(boxes.chooserUp());
      EXPECT_FALSE(boxes.boxUp());
      boxes.dismissAll();
      EXPECT_EQ(cancelled, (std::vector<std::string>{"font", "file"}));
    }
    // Being cancelled does not take a chooser off the list. The outer one still counts until its
    // own scope ends.
    EXPECT_TRUE(boxes.chooserUp());
  }
  EXPECT_FALSE(boxes.chooserUp());
  EXPECT_TRUE(boxes.ending());
}

TEST(MessageBoxService, ConsoleBoxesAnswerWithoutChangingAnything) {
  ConsoleMessageBoxes boxes;
  testing::internal::CaptureStderr();
  // The text comes in as Latin-1 and is written as UTF-8, so the one byte E9 becomes C3 A9 in the
  // output.
  EXPECT_EQ(boxes.show(box("Title", "caf\xE9", BoxIcon::Question, BoxButtons::YesNo)), BoxAnswer::No);
  EXPECT_EQ(boxes.show(box("Title", "x", BoxIcon::Information, BoxButtons::Ok)), BoxAnswer::Ok);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Title: caf\xC3\xA9"), std::string::npos);
}

TEST(FakeClock, FiresDueTimersInTimeOrderAsOftenAsDue) {
  // The two arguments are the starting tick and the starting wall time, in milliseconds; both move
  // with advance().
  FakeClock clock(0, 5000);
  std::vector<std::string> fired;
  auto a = clock.startTimer(30, [&] { fired.push_back("a@" + std::to_string(clock.tickMillis())); });
  clock.startTimer(20, [&] { fired.push_back("b@" + std::to_string(clock.tickMillis())); });
  clock.advance(29);
  EXPECT_EQ(fired, (std::vector<std::string>{"b@20"}));
  clock.advance(31);
  // From 29 to 60 the timer of 30 is due at 30 and 60, and the timer of 20 at 40 and 60. At 60
  // both are due, and the one started first goes first.
  EXPECT_EQ(fired, (std::vector<std::string>{"b@20", "a@30", "b@40", "a@60", "b@60"}));
  EXPECT_EQ(clock.tickMillis(), 60);
  EXPECT_EQ(clock.epochMillis(), 5060);
  clock.stopTimer(a);
  EXPECT_FALSE(clock.isRunning(a));
  EXPECT_EQ(clock.runningTimers(), 1u);
}

TEST(FakeClock, CallbacksMayStopAndStartTimers) {
  FakeClock clock(0);
  int once = 0, later = 0;
  TimerService::TimerId self = 0;
  // The id is captured by reference because it is known only once startTimer has returned. The
  // callback does not run before advance(), when it has been set.
  self = clock.startTimer(10, [&] {
    ++once;
    clock.stopTimer(self);
    clock.startTimer(5, [&] { ++later; });
  });
  clock.advance(100);
  EXPECT_EQ(once, 1);
  // From 15 to 100 in steps of 5 gives (100 - 15) / 5 + 1 = 18.
  EXPECT_EQ(later, 18);  // started at 10, fires at 15, 20 ... 100
}

// Sets an environment variable for the length of a scope, or removes it when the value is null,
// and puts the earlier state back at the end. A variable that was not set before is removed again,
// not left empty.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string, since the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserFolders, FollowXdgWithHomeFallback) {
  {
    // One folder is given without a closing slash and one with it; both must come out with a
    // single slash before "kestrane".
    EnvVar xdg("XDG_CONFIG_HOME", "/tmp/cfg");
    EnvVar data("XDG_DATA_HOME", "/tmp/data/");
    EXPECT_EQ(XdgUserFolders().configFolder(), "/tmp/cfg/kestrane/");
    EXPECT_EQ(XdgUserFolders().dataFolder(), "/tmp/data/kestrane/");
  }
  {
    EnvVar xdg("XDG_CONFIG_HOME", "relative/dir");  // not absolute: ignored
    EnvVar data("XDG_DATA_HOME", "relative/data");
    EnvVar home("HOME", "/home/player/");
    EXPECT_EQ(XdgUserFolders().configFolder(), "/home/player/.config/kestrane/");
    EXPECT_EQ(XdgUserFolders().dataFolder(), "/home/player/.local/share/kestrane/");
  }
  {
    EnvVar xdg("XDG_CONFIG_HOME", nullptr);
    EnvVar data("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", "/home/p");
    EXPECT_EQ(XdgUserFolders().configFolder(), "/home/p/.config/kestrane/");
    EXPECT_EQ(XdgUserFolders().dataFolder(), "/home/p/.local/share/kestrane/");
  }
  // The second folder is optional: without it the data folder is the same as the configuration
  // folder.
  EXPECT_EQ(FixedUserFolders("/tmp/x").configFolder(), "/tmp/x/");
  EXPECT_EQ(FixedUserFolders("/tmp/x").dataFolder(), "/tmp/x/");
  EXPECT_EQ(FixedUserFolders("/tmp/x", "/tmp/y").dataFolder(), "/tmp/y/");
}

TEST(Services, DefaultsOnFirstUseInstallsAndScopes) {
  auto& services = Services::instance();
  ServicesScope outer;
  // Empties the services, so that the defaults are made anew here whatever ran before. The outer
  // scope puts the earlier ones back.
  services.restore({});
  EXPECT_NE(dynamic_cast<ConsoleMessageBoxes*>(&services.messageBoxes()), nullptr);
  EXPECT_NE(dynamic_cast<NoTimers*>(&services.timers()), nullptr);
  {
    ServicesScope inner;
    auto clock = std::make_shared<FakeClock>(0);
    services.installClockAndTimers(clock);
    auto folders = std::make_shared<FixedUserFolders>("/tmp/t");
    // install() returns the service it replaces. It is null here because no user folders were
    // asked for since the emptying.
    EXPECT_EQ(services.install(std::shared_ptr<UserFolders>(folders)), nullptr) << "none was made before";
    EXPECT_EQ(services.clock().tickMillis(), 0);
    EXPECT_EQ(services.userFolders().configFolder(), "/tmp/t/");
    EXPECT_EQ(&services.timers(), clock.get());
  }
  EXPECT_NE(dynamic_cast<NoTimers*>(&services.timers()), nullptr);
  // Looks at current() because userFolders() would make a default on being asked, and so hide that
  // the scope had left none.
  EXPECT_EQ(services.current().userFolders, nullptr) << "not put back";
}

// Test programs require stand-ins (the testing library says so as it loads): a service that would
// reach the desktop and was not stood in for ends the program with a message when it is used.
TEST(ServicesDeathTest, WhatATestForgotToStandInForEndsTheProgramLoudly) {
  ASSERT_TRUE(Services::standInsRequired());
  // In this style each death test starts the test program afresh for its child, which does not
  // depend on what threads the parent has running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto& services = Services::instance();
  ServicesScope scope;
  services.restore({});
  // The statement runs in a child process, so the ending happens there and this test goes on to
  // the next line.
  EXPECT_DEATH(services.webPages().open("https://example.org/", {}), "real web page opener without a stand-in");
  EXPECT_DEATH(services.process().exit(3), "real process control without a stand-in");
  EXPECT_DEATH(services.process().restart(), "real process control without a stand-in");
  EXPECT_DEATH(services.userFolders().configFolder(), "real user folders without a stand-in");
  // What only reads the program's own file still works.
  EXPECT_FALSE(services.process().programFile().empty());
}

TEST(ProcessControl, KnowsTheOriginalArgumentsAndItsProgramFile) {
  auto args = SystemProcessControl::originalArguments();
  ASSERT_FALSE(args.empty());
  // The name of this test's own program, so renaming the program breaks this line.
  EXPECT_NE(args[0].find("kestrane_platform_tests"), std::string::npos);
  // Resolved, whatever folder the program was started from and by what name.
  EXPECT_EQ(SystemProcessControl().programFile(), std::filesystem::canonical(args[0]).string());
}

}  // namespace
}  // namespace kestrane::platform
