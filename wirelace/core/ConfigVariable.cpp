/*
 * Keeps named settings as typed values filled from text. A derived constructor registers the
 * variable with the ConfigManager, which may store a value through setFromString before the
 * constructor goes on. Each getValue reports the read to the manager, and the base destructor ends
 * the registration.
 */
#include "wirelace/core/ConfigVariable.h"

#include "wirelace/core/ConfigManager.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"

namespace wirelace {

namespace {

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

} // namespace

ConfigVariable::ConfigVariable(std::u16string name, bool hasDefault) : mName(std::move(name)), mHasDefault(hasDefault)
{
}

ConfigVariable::~ConfigVariable()
{
    // Never creates a manager: at exit it may be gone already.
    if (ConfigManager::exists()) {
        // This runs too when a derived constructor throws, so the manager may be asked to remove a
        // variable it does not hold.
        ConfigManager::instance().removeVariable(this);
    }
}

ConfigIntVariable::ConfigIntVariable(std::u16string name, int32_t defaultValue)
    : ConfigVariable(std::move(name), true), mDefaultValue(defaultValue)
{
    // Registered here and not in the base constructor, where setFromString is still pure virtual.
    // The default fills in only when no stored value arrived.
    ConfigManager::instance().addVariable(this);
    if (!mHasValue) {
        mValue = mDefaultValue;
        mHasValue = true;
    }
}

ConfigIntVariable::~ConfigIntVariable() = default;

void ConfigIntVariable::setFromString(const std::u16string& text)
{
    auto refuse = [&] {
        throw ConfigValueException(u"Integer config variable " + mName + u" cannot accept " + text + u".");
    };
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) {
        refuse();
    }
    // Beyond 32 bits is refused like any other text the variable cannot take.
    const int64_t limit = negative ? int64_t { 2147483648 } : int64_t { 2147483647 };
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            refuse();
        }
        // Checking the limit after each digit keeps the int64 from overflowing: at most 2147483648
        // goes in, so at most 21474836489 comes out. "-2147483648" passes, "2147483648" is
        // refused.
        magnitude = magnitude * 10 + (text[i] - u'0');
        if (magnitude > limit) {
            refuse();
        }
    }
    // Assigned only after the whole text has passed, so a refused text leaves the old value.
    mValue = static_cast<int32_t>(negative ? -magnitude : magnitude);
}

bool ConfigIntVariable::resetToDefault()
{
    if (mHasDefault) {
        mValue = mDefaultValue;
    }
    mHasValue = mHasDefault;
    return mHasValue;
}

int32_t ConfigIntVariable::getValue()
{
    ConfigManager::instance().noteReference(this);
    wirelaceAssert(mHasValue, u"hasValue()");
    return mValue;
}

ConfigStringVariable::ConfigStringVariable(std::u16string name) : ConfigVariable(std::move(name), false)
{
    ConfigManager::instance().addVariable(this);
}

ConfigStringVariable::~ConfigStringVariable() = default;

void ConfigStringVariable::setFromString(const std::u16string& text)
{
    mValue = text;
}

bool ConfigStringVariable::resetToDefault()
{
    mValue = mDefaultValue;
    mHasValue = mHasDefault;
    return mHasValue;
}

std::u16string ConfigStringVariable::getValue()
{
    ConfigManager::instance().noteReference(this);
    return mValue;
}

} // namespace wirelace
