#pragma once

#include <cstdint>
#include <string>

namespace wirelace {

// A named configuration variable. It registers with the ConfigManager when constructed,
// which hands it the value stored under its name (exact, case-sensitive) whenever the
// value or the variable comes first.
class ConfigVariable {
public:
    ConfigVariable(const ConfigVariable&) = delete;
    ConfigVariable& operator=(const ConfigVariable&) = delete;
    virtual ~ConfigVariable();

    // Takes a value from its text; leaves hasValue() alone (the manager sets it).
    virtual void setFromString(const std::u16string& text) = 0;
    // Back to the built-in default where there is one; returns hasValue().
    virtual bool resetToDefault() = 0;

    std::u16string getName() const { return mName; }
    bool hasValue() const { return mHasValue; }
    bool hasDefault() const { return mHasDefault; }
    void setHasValue(bool hasValue) { mHasValue = hasValue; }

protected:
    ConfigVariable(std::u16string name, bool hasDefault);

    std::u16string mName;
    bool mHasValue = false;
    bool mHasDefault;
};

// A signed 32-bit variable with a built-in default.
class ConfigIntVariable : public ConfigVariable {
public:
    // Throws ConfigValueException when a bad value is already stored under the name; the
    // variable is then not registered.
    ConfigIntVariable(std::u16string name, int32_t defaultValue);
    ~ConfigIntVariable() override;

    // Optional white space, an optional sign, then decimal digits only, within 32 bits;
    // anything else throws ConfigValueException.
    void setFromString(const std::u16string& text) override;
    bool resetToDefault() override;
    // Noted as read; a variable without a value is an assertion.
    virtual int32_t getValue();

private:
    int32_t mDefaultValue;
    int32_t mValue = 0;
};

// A text variable without default: "not initialized" until a value arrives.
class ConfigStringVariable : public ConfigVariable {
public:
    explicit ConfigStringVariable(std::u16string name);
    ~ConfigStringVariable() override;

    void setFromString(const std::u16string& text) override;
    bool resetToDefault() override;
    // Noted as read; not checked for a value.
    std::u16string getValue();

private:
    std::u16string mValue = u"not initialized";
    std::u16string mDefaultValue;
};

} // namespace wirelace
