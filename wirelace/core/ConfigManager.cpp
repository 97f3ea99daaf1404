/*
 * Keeps configuration values by name and variables by pointer, and joins the two whenever either
 * side changes. A newly added variable takes its stored value at once, while a new value or a
 * loaded text runs the whole store over the registered variables. The variables are not owned
 * here, so one must be removed before it dies. After destroyInstance, the next call to instance()
 * builds a fresh manager with an empty store.
 */
#include "wirelace/core/ConfigManager.h"

#include "wirelace/core/ConfigParser.h"
#include "wirelace/core/ConfigVariable.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/Utf16Bytes.h"

namespace wirelace {

ConfigManager* ConfigManager::access(Operation operation)
{
    // Constant-initialised, so it is valid before any dynamic initialiser runs.
    static ConfigManager* theInstance = nullptr;
    switch (operation) {
    case Operation::getOrCreate:
        if (theInstance == nullptr) {
            theInstance = new ConfigManager();
        }
        return theInstance;
    case Operation::destroy:
        delete theInstance;
        theInstance = nullptr;
        return nullptr;
    case Operation::peek:
        return theInstance;
    }
    assertionFailed(u"0");
}

ConfigManager& ConfigManager::instance()
{
    return *access(Operation::getOrCreate);
}

bool ConfigManager::exists()
{
    return access(Operation::peek) != nullptr;
}

ConfigManager::ConfigManager()
    : Singleton(u"ConfigManager"),
      mReferencedVariables(std::make_unique<VariableSet>()),
      mValues(std::make_unique<StringMap>())
{
}

ConfigManager::~ConfigManager() = default;

// The reset has to come first, since the set of variables dies with the manager. The last call
// deletes this object, so no member may be touched after it.
void ConfigManager::destroyInstance()
{
    for (ConfigVariable* variable : mRegisteredVariables) {
        variable->resetToDefault();
    }
    access(Operation::destroy);
}

void ConfigManager::addVariable(ConfigVariable* varIn)
{
    wirelaceAssert(varIn != nullptr, u"0 != varIn");
    // Applied before it is registered: if the stored value is refused, the exception leaves the
    // variable out of the registry.
    applyValue(varIn);
    mRegisteredVariables.insert(varIn);
}

void ConfigManager::removeVariable(ConfigVariable* varIn)
{
    wirelaceAssert(varIn != nullptr, u"0 != varIn");
    mRegisteredVariables.erase(varIn);
}

bool ConfigManager::hasVariable(ConfigVariable* variable) const
{
    return mRegisteredVariables.count(variable) != 0;
}

void ConfigManager::noteReference(ConfigVariable* variable)
{
    if (mReferencedVariables) {
        mReferencedVariables->insert(variable);
    }
    // Runs even after tracking has stopped, so a variable read after its removal is registered
    // again and takes its stored value.
    if (!hasVariable(variable)) {
        addVariable(variable);
    }
}

void ConfigManager::stopReferenceTracking()
{
    mReferencedVariables.reset();
}

void ConfigManager::setValue(const std::u16string& name, const std::u16string& value)
{
    // Stored before it is applied, so a value that a variable refuses stays in the store and is
    // tried again at the next applyValues.
    mValues->put(name, value);
    applyValues();
}

void ConfigManager::loadNoOverride(std::u16string_view text)
{
    load(text, false);
}

void ConfigManager::loadOverride(std::u16string_view text)
{
    load(text, true);
}

void ConfigManager::load(std::u16string_view text, bool override)
{
    // Duplicates are off, so a name given twice in the text throws here, before the store is
    // touched, even when overriding.
    const std::unique_ptr<ConfigNode> tree = ConfigParser::parse(text, false);
    if (!tree) {
        throw ConfigParseException(u"bad");
    }
    addValue(*tree, override);
}

void ConfigManager::addValue(const ConfigNode& tree, bool override)
{
    // Checked over every child first, so a refused text stores nothing.
    if (!override) {
        for (int i = 0; i < tree.childCount(); ++i) {
            const std::u16string& name = tree.childAt(i)->getName();
            if (mValues->contains(name)) {
                throw ConfigDuplicateValueException(u"The name " + name + u" was already in the config list.");
            }
        }
    }
    for (int i = 0; i < tree.childCount(); ++i) {
        const ConfigNode* child = tree.childAt(i);
        mValues->put(child->getName(), child->getText());
    }
    applyValues();
}

void ConfigManager::applyValue(ConfigVariable* variable)
{
    const ByteArray* stored = mValues->getByteArray(variable->getName());
    if (stored == nullptr) {
        return;
    }
    // Values are always stored as UTF-16, so they are read back as UTF-16 whatever their
    // bytes (text made only of CJK characters has no zero byte).
    variable->setFromString(utf16FromBytes(*stored));
    // Reached only when setFromString returns, so a refused value does not mark the variable as
    // set.
    variable->setHasValue(true);
}

void ConfigManager::applyValues()
{
    bool failed = false;
    std::u16string lastMessage;
    // The set is ordered by address, so the refusal reported at the end is that of the highest
    // address, not of the latest value. Only ConfigValueException is held back; another exception
    // ends the loop at once.
    for (ConfigVariable* variable : mRegisteredVariables) {
        try {
            applyValue(variable);
        } catch (const ConfigValueException& e) {
            failed = true;
            lastMessage = e.getMessage();
        }
    }
    if (failed) {
        throw ConfigValueException(lastMessage);
    }
}

ConfigManager::VariableSet ConfigManager::unsetVariables() const
{
    VariableSet unset;
    for (ConfigVariable* variable : mRegisteredVariables) {
        if (!variable->hasValue()) {
            unset.insert(variable);
        }
    }
    return unset;
}

} // namespace wirelace
