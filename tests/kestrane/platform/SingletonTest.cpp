/*
 * Checks the order in which singletons are torn down and how they enter and leave a shared list,
 * by having destructors and a teardown hook write to one log. The list and the log outlive a
 * single test, so each test first empties the list and then the log: destructors run by the
 * emptying write entries too.
 */
#include "kestrane/platform/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrane {
namespace {

std::vector<std::string>& log() {
  static std::vector<std::string> entries;
  return entries;
}

class First : public Singleton<First> {
 public:
  static First& instance() { return obtain(); }
  ~First() { log().push_back("~First"); }

 private:
  friend class Singleton<First>;
  First() = default;
  void tearDown() {
    log().push_back("First tears down while it is " + std::string(existing() == this ? "" : "not ") + "the instance");
  }
};

class Second : public Singleton<Second> {
 public:
  static Second& instance() { return obtain(); }
  // Asking for First here exposes the order: it is alive if made before Second, gone if remade
  // after it.
  ~Second() { log().push_back("~Second, First " + std::string(First::exists() ? "alive" : "gone")); }
};

// Made while the list is torn down: it goes too, before the teardown ends.
class Late : public Singleton<Late> {
 public:
  static Late& instance() { return obtain(); }
  ~Late() { log().push_back("~Late"); }
};

class Third : public Singleton<Third> {
 public:
  static Third& instance() { return obtain(); }
  ~Third() {
    log().push_back("~Third");
    // This adds to the list while destroyAll() is working through it, so a pass over only the
    // entries present at the start would miss Late.
    Late::instance();
  }
};

struct Swap {
  static std::unique_ptr<Second> put(std::unique_ptr<Second> s) { return Exchanger::exchange(std::move(s)); }
  // Deriving from Second lets the using-declaration make exchange callable from put(); no
  // Exchanger object is created.
  struct Exchanger : Second {
    using Second::exchange;
  };
};

TEST(SingletonList, TearsDownInReverseOrderOfCreationUntilNothingIsLeft) {
  SingletonList::destroyAll();
  log().clear();
  First::instance();
  Second::instance();
  Third::instance();
  EXPECT_EQ(&First::instance(), First::existing());
  EXPECT_EQ(SingletonList::size(), 3u);
  SingletonList::destroyAll();
  EXPECT_EQ(log(), (std::vector<std::string>{"~Third", "~Late", "~Second, First alive",
                                             "First tears down while it is the instance", "~First"}));
  EXPECT_EQ(SingletonList::size(), 0u);
  EXPECT_FALSE(First::exists());
  EXPECT_EQ(Late::existing(), nullptr);
}

TEST(SingletonList, AnInstanceDestroyedOnItsOwnLeavesTheListAndComesBackFresh) {
  SingletonList::destroyAll();
  log().clear();
  First& first = First::instance();
  Second::instance();
  First::destroyInstance();
  First::destroyInstance();  // nothing left to destroy
  EXPECT_EQ(SingletonList::size(), 1u);
  // Asking again makes a new First, now later than Second.
  EXPECT_NE(&First::instance(), nullptr);
  (void)first;
  // Now First is the latest made: it goes first.
  log().clear();
  SingletonList::destroyAll();
  EXPECT_EQ(log(),
            (std::vector<std::string>{"First tears down while it is the instance", "~First", "~Second, First gone"}));
}

TEST(SingletonList, AnExchangeListsWhatItPutsInPlace) {
  SingletonList::destroyAll();
  log().clear();
  std::unique_ptr<Second> former = Swap::put(std::make_unique<Second>());
  EXPECT_EQ(former, nullptr);
  EXPECT_EQ(SingletonList::size(), 1u);
  // Null puts no successor in place: fresh takes over the instance and the list drops from 1 to 0.
  std::unique_ptr<Second> fresh = Swap::put(nullptr);
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(SingletonList::size(), 0u);
  EXPECT_FALSE(Second::exists());
}

}  // namespace
}  // namespace kestrane
