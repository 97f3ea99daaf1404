/*
 * Checks how CommandLineParser turns an argument array into callback calls: it splits name from
 * value, warns about arguments without a name, and reports each argument as it is reached, so
 * calls made before a failure stand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wirelace/core/CommandLineParser.h"
#include "wirelace/core/FatalError.h"

using namespace wirelace;

namespace {

// Records every call in one list, so the order of options and warnings is visible.
class RecordingCallback : public OptionCallback {
public:
    void processOption(const std::u16string& name, const std::u16string& value) override
    {
        // The brackets keep an empty name or value visible in the list.
        calls.push_back(u"option[" + name + u"][" + value + u"]");
    }
    void optionWarning(const std::u16string& message, const std::u16string& argument) override
    {
        calls.push_back(u"warning[" + message + u"][" + argument + u"]");
    }
    std::vector<std::u16string> calls;
};

} // namespace

TEST(CommandLineParser, SplitsEveryArgumentAtTheFirstEquals)
{
    // The program name at index 0 becomes an option like the others. --config-file=a=b is cut at
    // its first equals sign, which leaves the value a=b, and the dashes stay in the name.
    const char16_t* argv[] = { u"server", u"--config-file=a=b", u"--verbose", u"=orphan", u"", u"name=", u"x=y" };
    RecordingCallback callback;
    CommandLineParser(&callback).parse(7, argv);
    const std::vector<std::u16string> expected = {
        u"option[server][]",
        u"option[--config-file][a=b]",
        u"option[--verbose][]",
        u"warning[missing left-hand option][=orphan]",
        u"warning[missing left-hand option][]",
        u"option[name][]",
        u"option[x][y]",
    };
    EXPECT_EQ(callback.calls, expected);
}

TEST(CommandLineParser, NullArgumentIsAnAssertionAfterTheEarlierOnes)
{
    const char16_t* argv[] = { u"a=1", nullptr, u"b=2" };
    RecordingCallback callback;
    try {
        CommandLineParser(&callback).parse(3, argv);
        FAIL() << "expected FatalError";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.getMessage(), u"argv[ii] != 0");
    }
    // b=2 is absent because parsing stops at the null argument.
    EXPECT_EQ(callback.calls, std::vector<std::u16string> { u"option[a][1]" });
}
