/*
 * Tests ConfigManager together with the variables that register with it. Configuration text or
 * setValue stores values by name, the manager passes them to the variables of that name, and the
 * tests read them back with getValue. The manager is a singleton for the whole process, so the
 * fixture destroys it around each test, while variables can outlive it and join the next one.
 * Refused values, names given twice, the tracking of reads and the effects of destruction are
 * covered too.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ThrownMessage.h"
#include "wirelace/core/BuiltInConfigVariables.h"
#include "wirelace/core/ConfigManager.h"
#include "wirelace/core/ConfigVariable.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/SingletonList.h"

using namespace wirelace;

namespace {

// Every test starts from an empty manager; the library's own variables register again
// when they are read.
class ConfigManagerTest : public ::testing::Test {
protected:
    // Done on both sides of a test, so that it neither sees values left by earlier code in the
    // process nor leaves its own to the next test.
    void SetUp() override { freshManager(); }
    void TearDown() override { freshManager(); }

    static void freshManager()
    {
        if (ConfigManager::exists()) {
            ConfigManager::instance().destroyInstance();
        }
    }

    template <class Action>
    static std::u16string valueError(Action action)
    {
        return testsupport::thrownMessage<InternalException>(action);
    }
};

} // namespace

TEST_F(ConfigManagerTest, IntegerTextsAcceptedAndRefused)
{
    ConfigIntVariable variable(u"limit", 1);
    struct Case {
        const char16_t* text;
        int32_t value;
    };
    // Leading white space and a sign are accepted, while the refused list below has trailing
    // space. The lowest value is spelled -2147483647 - 1 because the literal 2147483648 does not
    // fit in a 32-bit int.
    const Case accepted[] = { { u" 42", 42 },
                              { u"-7", -7 },
                              { u"+0", 0 },
                              { u"\t2147483647", 2147483647 },
                              { u"-2147483648", -2147483647 - 1 } };
    for (const Case& c : accepted) {
        variable.setFromString(c.text);
        EXPECT_EQ(variable.getValue(), c.value);
    }
    // Numbers beyond 32 bits are refused like any other text the variable cannot take.
    for (const char16_t* text : { u"", u"+", u"42 ", u"4x2", u"2147483648", u"-2147483649", u"99999999999999999999" }) {
        EXPECT_EQ(valueError([&] { variable.setFromString(text); }),
                  u"Integer config variable limit cannot accept " + std::u16string(text) + u".");
    }
    EXPECT_EQ(variable.getValue(), -2147483647 - 1); // a refused text changes nothing
}

TEST_F(ConfigManagerTest, ConfigurationTextInValuesOut)
{
    ConfigIntVariable port(u"port", 80);
    ConfigStringVariable name(u"name");
    ConfigStringVariable never(u"never");
    EXPECT_FALSE(name.hasValue());
    // Without a value a string variable still returns text, so hasValue is the way to tell this
    // placeholder from a configured value.
    EXPECT_EQ(name.getValue(), u"not initialized");

    ConfigManager::instance().loadNoOverride(u"<?xml version=\"1.0\"?><config>\n"
                                             u"  <port>8080</port>\n"
                                             u"  <name>\u4E2D\u6587</name>\n"
                                             u"  <extra>kept for later</extra>\n"
                                             u"</config>");
    EXPECT_EQ(port.getValue(), 8080);
    // Only CJK characters: no zero byte in the stored UTF-16, still read back intact.
    EXPECT_TRUE(name.hasValue());
    EXPECT_EQ(name.getValue(), u"\u4E2D\u6587");
    // The set holds variables, not names, so extra, which has a stored value but no variable, does
    // not appear in it.
    EXPECT_EQ(ConfigManager::instance().unsetVariables(), ConfigManager::VariableSet { &never });

    // A value stored before its variable exists reaches it at construction; the default
    // is then not applied.
    ConfigManager::instance().setValue(u"late", u"33");
    ConfigIntVariable late(u"late", 5);
    EXPECT_EQ(late.getValue(), 33);
}

TEST_F(ConfigManagerTest, NamesGivenTwiceAreRefusedUnlessOverriding)
{
    ConfigIntVariable a(u"a", 0);
    ConfigIntVariable b(u"b", 0);
    ConfigManager::instance().setValue(u"b", u"1");
    // b already has a value from setValue. a comes first in the text, so a loader that stored
    // names as it met them would have set a to 2 before reaching the clash.
    EXPECT_EQ(valueError([] { ConfigManager::instance().loadNoOverride(u"<r><a>2</a><b>3</b></r>"); }),
              u"The name b was already in the config list.");
    EXPECT_EQ(a.getValue(), 0); // nothing of the refused text was stored
    EXPECT_EQ(b.getValue(), 1);

    ConfigManager::instance().loadOverride(u"<r><a>2</a><b>3</b></r>");
    EXPECT_EQ(a.getValue(), 2);
    EXPECT_EQ(b.getValue(), 3);

    // Overriding replaces values from earlier calls, but a name given twice within one text is
    // still refused.
    EXPECT_EQ(valueError([] { ConfigManager::instance().loadOverride(u"<r><c>1</c><c>2</c></r>"); }),
              u"Duplicate Key: c");
    EXPECT_EQ(valueError([] { ConfigManager::instance().loadOverride(u"<r><c>1</c>"); }), u"Closing Tag not found: r");
}

TEST_F(ConfigManagerTest, EveryVariableIsTriedAndTheLastRefusalRethrown)
{
    ConfigIntVariable good(u"good", 0);
    ConfigIntVariable bad1(u"bad1", 0);
    ConfigIntVariable bad2(u"bad2", 0);
    try {
        ConfigManager::instance().loadNoOverride(u"<r><bad1>x</bad1><good>4</good><bad2>y</bad2></r>");
        FAIL() << "expected ConfigValueException";
    } catch (const ConfigValueException& e) {
        // Set order is address order, so either refusal may come last.
        EXPECT_TRUE(e.getMessage() == u"Integer config variable bad1 cannot accept x." ||
                    e.getMessage() == u"Integer config variable bad2 cannot accept y.");
    }
    // good must receive its 4 wherever it falls in the set, so a refusal may not end the round
    // early.
    EXPECT_EQ(good.getValue(), 4);
    EXPECT_EQ(bad1.getValue(), 0);

    // A variable built after a bad value was stored under its name is not registered.
    EXPECT_THROW(ConfigIntVariable(u"bad1", 0), ConfigValueException);
}

TEST_F(ConfigManagerTest, ReadsAreTrackedUntilTrackingStops)
{
    // This read registers the variable with the fresh manager and enters it in the set of
    // references, so it has to come before the checks below.
    EXPECT_EQ(defaultHeartBeatMillis.getValue(), 60000);
    // Fatal on failure, because the next line dereferences the pointer.
    ASSERT_NE(ConfigManager::instance().referencedVariables(), nullptr);
    EXPECT_EQ(ConfigManager::instance().referencedVariables()->count(&defaultHeartBeatMillis), 1u);
    EXPECT_TRUE(ConfigManager::instance().hasVariable(&defaultHeartBeatMillis));

    ConfigManager::instance().stopReferenceTracking();
    EXPECT_EQ(ConfigManager::instance().referencedVariables(), nullptr);
    EXPECT_EQ(defaultWriteTimeoutMillis.getValue(), 5000);
    // Reading another variable must not bring the set back once tracking has stopped.
    EXPECT_EQ(ConfigManager::instance().referencedVariables(), nullptr);
}

TEST_F(ConfigManagerTest, BuiltInDefaults)
{
    // These variables are shared by the whole process; the fresh manager has nothing stored for
    // them, so the reads give the defaults.
    EXPECT_EQ(defaultInactivityLimitMillis.getValue(), 300000);
    EXPECT_EQ(defaultHeartBeatMillis.getValue(), 60000);
    EXPECT_EQ(defaultWriteTimeoutMillis.getValue(), 5000);
    EXPECT_EQ(minimumCycleTime.getValue(), 7);
}

TEST_F(ConfigManagerTest, DestroyingTheManagerResetsVariablesToTheirDefaults)
{
    ConfigIntVariable number(u"number", 3);
    ConfigStringVariable text(u"text");
    EXPECT_TRUE(SingletonList::instance().isRegistered(&ConfigManager::instance()));
    ConfigManager::instance().loadNoOverride(u"<r><number>8</number><text>t</text></r>");
    EXPECT_EQ(number.getValue(), 8);

    // The variables are still alive when their manager goes, so the destruction has to reach them:
    // number falls back to 3 and text to having no value.
    ConfigManager::instance().destroyInstance();
    // Must be checked before number is read, since that read creates a new manager.
    EXPECT_FALSE(ConfigManager::exists());
    EXPECT_FALSE(text.hasValue());
    EXPECT_EQ(number.getValue(), 3); // and a new, empty manager now holds it again
    EXPECT_TRUE(ConfigManager::exists());
    EXPECT_TRUE(ConfigManager::instance().hasVariable(&number));

    {
        // Its manager is destroyed first, so at the closing brace the variable's destructor runs
        // with no manager to leave.
        ConfigIntVariable shortLived(u"shortLived", 1);
        ConfigManager::instance().destroyInstance();
    }
    EXPECT_FALSE(ConfigManager::exists()); // a variable's destructor never creates one
}
