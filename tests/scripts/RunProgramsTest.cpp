// The runner of the test programs (scripts/run-programs.sh) on stand-in programs that print as
// GoogleTest does: which failed tests it runs once more, alone, and which failures it never
// forgives.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kestrane::test {
namespace {

namespace fs = std::filesystem;

// A stand-in test program: its arguments say how it behaves, the kind of program it stands for and
// the name of its test suite. A run with --gtest_filter is the run once more; a flaky one passes
// then only with the run's own environment (FAKE_MARK) and, as a window-side program, on a desktop.
constexpr const char* kStandIn = R"(#!/bin/sh
how=$1 kind=$2 suite=$3
again=
for a in "$@"; do case $a in --gtest_filter=*) again=yes ;; esac; done
# The end-to-end program runs in shards: the others have nothing to run.
if [ "${GTEST_SHARD_INDEX:-0}" != 0 ]; then echo "[  PASSED  ] 0 tests."; exit 0; fi
passes() {
    printf '[ RUN      ] %s.Test\n%s[       OK ] %s.Test (1 ms)\n[  PASSED  ] 1 test.\n' "$suite" "$1" "$suite"
}
fails() {
    printf '[ RUN      ] %s.Test\nfake.cpp:1: Failure\n%s\n[  FAILED  ] %s.Test (1 ms)\n' "$suite" "$1" "$suite"
    printf '[  PASSED  ] 0 tests.\n[  FAILED  ] 1 test, listed below:\n[  FAILED  ] %s.Test\n\n 1 FAILED TEST\n' "$suite"
}
case $how in
flaky)
    if [ -n "$again" ] && [ "${FAKE_MARK:-}" = kept ] && { [ "$kind" != wx ] || [ -n "${DISPLAY:-}" ]; }; then
        passes ""
        exit 0
    fi
    fails "missed its moment"
    exit 1 ;;
fails)
    fails "wrong every time"
    exit 1 ;;
leaks)
    fails "missed its moment"
    printf '\n==1==ERROR: LeakSanitizer: detected memory leaks\n'
    exit 23 ;;
reported)
    printf '[ RUN      ] %s.Before\nfake.cpp:9:3: runtime error: signed integer overflow\n' "$suite"
    printf '[       OK ] %s.Before (1 ms)\n' "$suite"
    fails "missed its moment"
    exit 1 ;;
crashes)
    printf '[ RUN      ] %s.Test\n' "$suite"
    kill -SEGV $$ ;;
disorder)
    fails "the program did not end in order: status 139"
    exit 1 ;;
reportsagain)
    if [ -n "$again" ]; then
        passes "fake.cpp:9:3: runtime error: load of misaligned address
"
        exit 0
    fi
    fails "missed its moment"
    exit 1 ;;
esac
)";

struct StandIn {
  const char* name;  // the run's name, as the runner prints it
  const char* kind;  // plain, wx or e2e
  const char* how;
  const char* seen;  // a line of the runner's output that shows what it made of the failure
};

struct Runner {
  int status = -1;
  std::string output;
};

class RunProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kestrane-runner-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    build_ = pattern;
    fs::create_directories(build_ / "tests");
    const fs::path program = build_ / "stand-in.sh";
    std::ofstream(program) << kStandIn;
    fs::permissions(program, fs::perms::owner_all);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(build_, ec);
  }

  // The runner over these stand-ins, each run with FAKE_MARK=kept in its environment.
  Runner run(const std::vector<StandIn>& standIns) {
    std::ofstream list(build_ / "tests" / "programs.txt");
    for (const StandIn& s : standIns)
      list << s.name << '\t' << s.kind << '\t' << (build_ / "stand-in.sh").string() << "\tFAKE_MARK=kept\t" << s.how
           << ';' << s.kind << ';' << s.name << '\n';
    list.close();
    const std::string command =
        std::string(KESTRANE_SOURCE_DIR) + "/scripts/run-programs.sh " + build_.string() + " 7 2>&1";
    Runner result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

 private:
  fs::path build_;
};

TEST_F(RunProgramsTest, AWindowSideOrEndToEndTestThatPassesAloneIsFlakyAndTheRunPasses) {
  const std::vector<StandIn> standIns = {
      {"wxshaky", "wx", "flaky", "again, alone: wxshaky: wxshaky.Test"},
      {"e2eshaky", "e2e", "flaky", "again, alone: e2eshaky.1of4: e2eshaky.Test"},
  };
  const Runner r = run(standIns);
  EXPECT_EQ(r.status, 0) << r.output;
  for (const StandIn& s : standIns) {
    EXPECT_NE(r.output.find(s.seen), std::string::npos) << s.name << ": no \"" << s.seen << "\" in:\n" << r.output;
    const std::string flaky = std::string("FLAKY  ") + s.name + ".Test: failed once, passed alone";
    EXPECT_NE(r.output.find(flaky), std::string::npos) << s.name << ": no \"" << flaky << "\" in:\n" << r.output;
  }
  EXPECT_NE(r.output.find("tests: 2 passed (2 of them flaky: failed once, passed alone), 0 failed"), std::string::npos)
      << r.output;
}

TEST_F(RunProgramsTest, ACrashASanitizerReportOrAnEndOutOfOrderIsNeverForgiven) {
  const std::vector<StandIn> standIns = {
      {"wxfails", "wx", "fails", "still fails (exit 1"},
      {"wxleaks", "wx", "leaks", "not run again: wxleaks (its log says \"ERROR: LeakSanitizer\")"},
      {"e2ereported", "e2e", "reported", "not run again: e2ereported.1of4 (its log says \"runtime error:\")"},
      {"wxcrashes", "wx", "crashes", "not run again: wxcrashes (exit 139: the program did not run to its end)"},
      {"e2ereportsagain", "e2e", "reportsagain", "still fails (its log says \"runtime error:\""},
      {"e2edisorder", "e2e", "disorder",
       "not run again: e2edisorder.1of4 (its log says \"the program did not end in order\")"},
      {"plainshaky", "plain", "flaky", "FAILED plainshaky"},
  };
  const Runner r = run(standIns);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(r.output.find("FLAKY"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("again, alone: plainshaky"), std::string::npos)
      << "a headless program's tests do not run again";
  for (const StandIn& s : standIns)
    EXPECT_NE(r.output.find(s.seen), std::string::npos) << s.name << ": no \"" << s.seen << "\" in:\n" << r.output;
}

}  // namespace
}  // namespace kestrane::test
