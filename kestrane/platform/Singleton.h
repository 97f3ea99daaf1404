#pragma once
// One way to hold client-wide state. A class X with a specified X::instance() derives from
// Singleton<X>: its one instance is made on first use and listed in the one SingletonList, which
// tears every listed instance down in reverse order of creation (the program at its end, the
// test sandbox after each test). The library's SingletonList is the model. Nothing is destroyed
// by the ending process itself: what the list has not torn down is left to the system, so no
// instance goes after the services, the window system or another instance it still uses.
#include <cstddef>
#include <memory>

namespace kestrane {

class SingletonList {
 public:
  using Destroy = void (*)();
  // Destroys every listed instance, the latest made first. An instance made or destroyed while
  // another goes is listed or unlisted as usual, and the teardown goes on until the list is empty.
  static void destroyAll();
  static std::size_t size();

  // Used by Singleton<T>: an instance is listed by the function that destroys it.
  static void add(Destroy destroy);
  static void remove(Destroy destroy);
};

template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  // The instance while one exists, else null; never makes one.
  static T* existing() { return slot(); }
  static bool exists() { return slot() != nullptr; }
  // Destroys the instance, if any: T::tearDown runs first while it is still the instance, then
  // the pointer is cleared, so nothing reached from the destructor finds an instance half gone.
  static void destroyInstance() {
    T*& instance = slot();
    if (!instance) return;
    instance->tearDown();
    std::unique_ptr<T> gone(instance);
    instance = nullptr;
    SingletonList::remove(&Singleton::destroyInstance);
    gone.reset();
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;

  // What T does before it goes (flushing, stopping timers); nothing by default.
  void tearDown() {}

  // The instance, made on first use (T may keep its constructor private and befriend
  // Singleton<T>). created tells whether this call made it.
  static T& obtain(bool* created = nullptr) {
    T* instance = slot();
    if (created) *created = !instance;
    if (instance) [[likely]]
      return *instance;
    return make();
  }

  // Puts replacement in place of the instance and hands the former one out (for installations
  // that give tests a fresh instance and put the former one back).
  static std::unique_ptr<T> exchange(std::unique_ptr<T> replacement) {
    T*& instance = slot();
    std::unique_ptr<T> former(instance);
    instance = replacement.release();
    if (former && !instance) SingletonList::remove(&Singleton::destroyInstance);
    if (!former && instance) SingletonList::add(&Singleton::destroyInstance);
    return former;
  }

 private:
  // Out of line, so that the lookup every caller makes stays small enough to inline.
  [[gnu::noinline]] static T& make() {
    T*& instance = slot();
    instance = new T();
    SingletonList::add(&Singleton::destroyInstance);
    return *instance;
  }

  static T*& slot() {
    static T* instance = nullptr;
    return instance;
  }
};

}  // namespace kestrane
