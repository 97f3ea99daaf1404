#pragma once
// How a lower layer reaches a higher one: the lower layer declares an interface T whose defaults
// do nothing (or the least that works headless), and the one file that owns the higher side
// installs its T for as long as an Installation lives. Each method belongs to one installer: a
// seam whose methods are served by different parts is split.
//
//   class LinkHooks { ... };                       // in the lower layer's header
//   inline const Seam<LinkHooks>::Name kLinkHooksSeam{"LinkHooks", "kestrane/app/Client.cpp"};
//   inline LinkHooks& linkHooks() { return Seam<LinkHooks>::get(); }   // for the call sites
//   using LinkHooksInstallation = Seam<LinkHooks>::Installation;
//
// The Name is the seam's entry in the one SeamList; it says which file installs the seam (or
// kBuiltIn where the defaults are the program's own and only tests install stand-ins), so a test
// of the assembled program asks of every seam whether the program installed it
// (tests/kestrane/app/wx/ProgramWindowsTest.cpp).
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrane {

class SeamList {
 public:
  struct Entry {
    std::string_view name;
    // The one file that installs the seam (a path from the source root); empty for a built-in one.
    std::string_view installer;
    bool (*installed)();
    // The defaults are the program's own implementation; only tests install stand-ins.
    bool builtIn = false;
  };
  // Every seam named in the program (or test program), in the order they were named.
  static const std::vector<Entry>& all();
  static void add(const Entry& entry);

 private:
  static std::vector<Entry>& entries();
};

template <class T>
class Seam {
 public:
  // What get() gives while nothing is installed, when that is not a plain T.
  using MakeDefault = std::shared_ptr<T> (*)();

  // The installed T, else the default one (made on first use and kept).
  static T& get() {
    State& s = state();
    if (s.installed) return *s.installed;
    if (!s.fallback) s.fallback = makeDefault(s);
    return *s.fallback;
  }
  // The installed T, or null (for seams that have nothing to give without one).
  static T* installedOrNull() { return state().installed.get(); }
  static bool installed() { return state().installed != nullptr; }
  // Changes each time an installation comes or goes (for caches of what the installed T gave).
  static std::uint64_t generation() { return state().generation; }

  // Installs a T for its lifetime; the one it replaced is back when it ends.
  class [[nodiscard]] Installation {
   public:
    [[nodiscard]] explicit Installation(std::shared_ptr<T> installing)
        : replaced_(std::exchange(state().installed, std::move(installing))) {
      ++state().generation;
    }
    ~Installation() {
      state().installed = std::move(replaced_);
      ++state().generation;
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

   private:
    std::shared_ptr<T> replaced_;
  };

  struct BuiltIn {};
  static constexpr BuiltIn kBuiltIn{};

  // The seam's entry in the SeamList; one per seam, in the seam's header.
  class Name {
   public:
    Name(std::string_view name, std::string_view installer, MakeDefault makeDefault = nullptr) {
      if (makeDefault != nullptr) state().makeDefault = makeDefault;
      SeamList::add({name, installer, &Seam::installed});
    }
    Name(std::string_view name, BuiltIn /*builtIn*/) { SeamList::add({name, {}, &Seam::installed, true}); }
  };

 private:
  struct State {
    std::shared_ptr<T> installed;
    std::shared_ptr<T> fallback;
    MakeDefault makeDefault = nullptr;
    std::uint64_t generation = 1;
  };

  static State& state() {
    static State s;
    return s;
  }

  static std::shared_ptr<T> makeDefault(State& s) {
    if (s.makeDefault != nullptr) return s.makeDefault();
    if constexpr (std::is_abstract_v<T>) {
      return nullptr;
    } else {
      return std::make_shared<T>();
    }
  }
};

}  // namespace kestrane
