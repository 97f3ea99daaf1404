/*
 * Checks the process-level helpers against the host they run on: results are compared with
 * std::time, gethostname, getpid and /proc/self/exe, or with fixed conversions. The
 * process-starting tests cannot see the started shell directly, so it writes a marker file in the
 * temporary directory and the test polls for it. Two pieces of state are process-wide: the
 * LC_CTYPE locale, which one test changes and then restores, and the fork counter, which its test
 * resets before use.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <clocale>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "wirelace/core/Clock.h"
#include "wirelace/core/HostInfo.h"
#include "wirelace/core/OSVersion.h"
#include "wirelace/core/ProcessStarter.h"
#include "wirelace/core/Stopwatch.h"
#include "wirelace/core/TextConversion.h"

using namespace wirelace;

TEST(Clock, WallClockIsMillisecondsSince1970)
{
    int64_t seconds = static_cast<int64_t>(std::time(nullptr));
    int64_t millis = currentTimeMillis();
    // The two clocks are read one after the other and both are cut to whole seconds, so a second
    // may turn between them: 100 against 101 is a correct result.
    EXPECT_LE(std::abs(millis / 1000 - seconds), 2);
    sleepMillis(-5); // returns at once
    sleepMillis(0);
}

TEST(Stopwatch, MeasuresUntilStoppedAndRestarts)
{
    Stopwatch watch;
    EXPECT_TRUE(watch.isRunning());
    // Zero stands for "not stopped yet", and a restart brings it back.
    EXPECT_EQ(watch.getStopMillis(), 0);
    sleepMillis(20);
    EXPECT_GE(watch.elapsedMillis(), 20);

    watch.stop();
    EXPECT_FALSE(watch.isRunning());
    // Once stopped, the elapsed time is stop minus start, so the later sleep must not change it.
    int64_t frozen = watch.elapsedMillis();
    EXPECT_EQ(frozen, watch.getStopMillis() - watch.getStartMillis());
    sleepMillis(5);
    EXPECT_EQ(watch.elapsedMillis(), frozen);

    watch.start();
    EXPECT_TRUE(watch.isRunning());
    EXPECT_EQ(watch.getStopMillis(), 0);
    // The bound is loose so that a scheduling delay just after the restart does not fail the test.
    EXPECT_LT(watch.elapsedMillis(), frozen + 1000);
}

TEST(Stopwatch, PolledDeadlineIsReached)
{
    // The way the pump loops use it: poll until more than the limit has passed.
    Stopwatch watch;
    int polls = 0;
    // The limit must be passed, not just met: at exactly 30 the loop polls once more.
    while (watch.elapsedMillis() <= 30) {
        sleepMillis(2);
        ++polls;
    }
    EXPECT_GT(polls, 0);
    EXPECT_GT(watch.elapsedMillis(), 30);
}

TEST(TextConversion, SplitString)
{
    struct Case {
        std::u16string text;
        std::vector<std::u16string> pieces;
    };
    // Empty pieces are kept, so n separators give n + 1 pieces: two backslashes and an x give two
    // empty pieces and "x", and an empty text gives one empty piece, not none.
    for (const Case& c : { Case { u"a\\b", { u"a", u"b" } }, Case { u"a\\", { u"a", u"" } }, Case { u"", { u"" } },
                           Case { u"\\\\x", { u"", u"", u"x" } }, Case { u"abc", { u"abc" } } }) {
        EXPECT_EQ(splitString(c.text, u"\\"), c.pieces);
    }
    EXPECT_EQ(splitString(u"a, b, c", u", "), (std::vector<std::u16string> { u"a", u"b", u"c" }));
}

TEST(TextConversion, Numbers)
{
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not be
    // an int expression.
    EXPECT_EQ(intToWString(-2147483647 - 1), u"-2147483648");
    EXPECT_EQ(int64ToWString(-9000000000LL), u"-9000000000");
    EXPECT_EQ(uint64ToWString(18446744073709551615ULL), u"18446744073709551615");
    EXPECT_EQ(int64ToHexWString(0xABCDEF), u"abcdef");
    // A negative number shows its two's complement pattern, hence sixteen digits; other values get
    // no leading zeros.
    EXPECT_EQ(int64ToHexWString(-1), u"ffffffffffffffff");
    EXPECT_EQ(int64ToHexWString(0), u"0");
    struct Hex {
        std::u16string text;
        uint32_t value;
    };
    // A 0x prefix and leading blanks are skipped and reading stops at the first character that is
    // no hex digit, so " 1a!2" gives 0x1A. Nine digits overflow 32 bits and clamp to the maximum;
    // no digits at all give 0.
    for (const Hex& h : { Hex { u"ff", 255 }, Hex { u"0xC0DEFACE", 0xC0DEFACE }, Hex { u" 1a!2", 0x1A }, Hex { u"", 0 },
                          Hex { u"123456789", 0xFFFFFFFF }, Hex { u"zz", 0 } }) {
        EXPECT_EQ(hexToUInt32(h.text), h.value);
    }
    EXPECT_LT(compareNoCase(u"Apple", u"banana"), 0);
    EXPECT_EQ(compareNoCase(u"ConfigManager", u"CONFIGMANAGER"), 0);
    EXPECT_GT(compareNoCase(u"ab", u"A"), 0);
    auto copy = wideCharCopy(u"xyz");
    EXPECT_EQ(std::u16string(copy.get()), u"xyz");
}

TEST(TextConversion, NarrowTextFollowsTheLocale)
{
    // A null locale only queries. The name is copied because later setlocale calls may overwrite
    // the returned buffer.
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // U+1F600 is four bytes in UTF-8 but two UTF-16 units, so neither direction may convert unit
    // by unit.
    EXPECT_EQ(narrowToWide("h\xC3\xA9 \xF0\x9F\x98\x80"), u"h\u00e9 \U0001F600");
    EXPECT_EQ(wideToNarrow(u"h\u00e9 \U0001F600"), "h\xC3\xA9 \xF0\x9F\x98\x80");
    // An undecodable byte stands for itself; a lone surrogate cannot be encoded.
    EXPECT_EQ(narrowToWide("a\xFF"), u"a\u00ff");
    // Built from a number because a string literal may not name a surrogate.
    EXPECT_EQ(wideToNarrow(std::u16string(1, char16_t(0xD800))), "?");
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(wideToNarrow(u"a\u4e2d"), "a?");
    std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(HostInfo, NamesAndIdentity)
{
    // Zero-filled, with one byte held back from gethostname, so the name stays terminated even if
    // it fills the buffer.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(getComputerName(), narrowToWide(host)); // in full, however long

    std::u16string identity = getProcessIdentity();
    std::u16string program = narrowToWide(std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(identity, narrowToWide(host) + u":" + intToWString(getpid()) + u":" + program);

    // A host without addresses passes too; those listed must have four dotted parts.
    for (const std::u16string& address : getLocalHostAddress()) {
        EXPECT_EQ(splitString(address, u".").size(), 4u);
    }
    EXPECT_GT(clusterSizeOfDrive(u"/"), 0);
    EXPECT_EQ(clusterSizeOfDrive(u"/no/such/place"), 16384);
}

TEST(OSVersion, DescriptionAndLockName)
{
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(getOSVersionString().rfind(u"Linux ", 0), 0u);
    EXPECT_GT(getOSVersionMajor(), 4); // every supported kernel
    // Backslashes in the argument become slashes, leaving only the one after GLOBAL.
    EXPECT_EQ(globalFileLockName(u"a\\b"), u"GLOBAL\\a/b/LRMapFileLock");
    EXPECT_EQ(globalFileLockName(u""), u"GLOBAL\\/LRMapFileLock");
}

TEST(ProcessStarter, StartsWithoutWaitingAndReportsFailure)
{
    auto marker = std::filesystem::temp_directory_path() / ("wirelace-start-" + std::to_string(getpid()));
    // Process ids are reused, and a marker left by an earlier run would end the wait below at
    // once.
    std::filesystem::remove(marker);
    std::u16string command = u"sh -c \"echo started > " + narrowToWide(marker.string()) + u"\"";
    ASSERT_TRUE(startProcess(u"/bin/sh", command));
    // The start does not wait for the shell, so the file may come later; the limit is 500 rounds
    // of 10 ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i) {
        sleepMillis(10);
    }
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);

    EXPECT_FALSE(startProcess(u"/no/such/program", u"program"));
    EXPECT_FALSE(startProcess(u"", u"no-such-program-anywhere"));
    EXPECT_FALSE(startProcess(u"", u""));
}

namespace {

// Starts the shell command through startProcess (forking with fork) and returns the line
// it writes, or an empty text when none came.
std::string lineFromStartedShell(const std::string& command, ForkCall fork = nullptr)
{
    const auto marker = std::filesystem::temp_directory_path() / ("wirelace-start-line-" + std::to_string(getpid()));
    std::filesystem::remove(marker);
    // The line goes to a .tmp file that is then renamed, so the marker appears with its text
    // complete; polling could otherwise read it while still empty. The redirection binds to the
    // last command only, so the text passed in should be a single simple or compound command.
    const std::u16string line = u"sh -c \"" +
        narrowToWide(command + " > " + marker.string() + ".tmp && mv " + marker.string() + ".tmp " + marker.string()) +
        u"\"";
    if (!(fork ? startProcess(u"/bin/sh", line, fork) : startProcess(u"/bin/sh", line)))
        return "<not started>";
    for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
        sleepMillis(10);
    // If the wait ran out, the open fails and getline leaves the text empty, which differs from
    // "<not started>".
    std::ifstream in(marker);
    std::string text;
    std::getline(in, text);
    std::filesystem::remove(marker);
    return text;
}

// Each process has its own copy after a fork: the child inherits 1 and counts to 2, while the
// caller's stays at 1.
int forkCalls = 0;

// The first fork (in the caller) works; the second (in the child) fails.
pid_t secondForkFails()
{
    if (++forkCalls == 2) {
        errno = EAGAIN;
        return -1;
    }
    return ::fork();
}

} // namespace

TEST(ProcessStarter, ChildInheritsNoDescriptorsOfTheHost)
{
    // A descriptor the host opened without close-on-exec, at a number the shell leaves alone.
    const int opened = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(opened, 0);
    // dup2 leaves close-on-exec off on the new descriptor, so 200 would reach the shell unless
    // startProcess keeps it back.
    ASSERT_EQ(::dup2(opened, 200), 200);
    ::close(opened);
    EXPECT_EQ(lineFromStartedShell("if [ -e /proc/self/fd/200 ]; then echo inherited; else echo clean; fi"), "clean");
    ::close(200);
}

TEST(ProcessStarter, FailedSecondForkIsReportedAsFailure)
{
    forkCalls = 0;
    // The second fork fails inside the child, so that failure has to travel back to the caller to
    // become a false result.
    EXPECT_EQ(lineFromStartedShell("echo started", &secondForkFails), "<not started>");
    EXPECT_EQ(forkCalls, 1) << "the caller forked once; the child's count is its own";
}
