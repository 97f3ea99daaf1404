#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "wirelace/core/Singleton.h"
#include "wirelace/core/StringMap.h"

namespace wirelace {

class ConfigNode;
class ConfigVariable;

// The registry of configuration variables and the store of configuration values by name.
// Every stored value reaches the variable of the same name, whichever comes first. Created
// on first use, so variables built at load time find it whatever the order of files.
class ConfigManager : public Singleton {
public:
    using VariableSet = std::set<ConfigVariable*>;

    static ConfigManager& instance();
    // Whether it exists now; never creates it.
    static bool exists();

    void addVariable(ConfigVariable* varIn);
    void removeVariable(ConfigVariable* varIn);
    bool hasVariable(ConfigVariable* variable) const;

    // Records a read of the variable while tracking lasts (registering it again if needed).
    void noteReference(ConfigVariable* variable);
    // The variables read so far, or null once tracking stopped.
    const VariableSet* referencedVariables() const { return mReferencedVariables.get(); }
    void stopReferenceTracking();

    void setValue(const std::u16string& name, const std::u16string& value);
    // Configuration text; a name given twice, or a name already stored, is refused.
    void loadNoOverride(std::u16string_view text);
    // Configuration text whose values replace stored ones.
    void loadOverride(std::u16string_view text);
    void load(std::u16string_view text, bool override);
    // The children of the tree's root, each name to its text.
    void addValue(const ConfigNode& tree, bool override);

    void applyValue(ConfigVariable* variable);
    // Every stored value to every registered variable; the last refusal is rethrown as
    // ConfigValueException once all were tried.
    void applyValues();

    VariableSet unsetVariables() const;

    // Resets every registered variable to its default, then deletes the manager.
    void destroyInstance() override;

private:
    enum class Operation { getOrCreate = 0, destroy = 1, peek = 2 };
    static ConfigManager* access(Operation operation);

    ConfigManager();
    ~ConfigManager() override;

    VariableSet mRegisteredVariables;
    std::unique_ptr<VariableSet> mReferencedVariables;
    std::unique_ptr<StringMap> mValues;
};

} // namespace wirelace
