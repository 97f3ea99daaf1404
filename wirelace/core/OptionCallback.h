#pragma once

#include <string>

namespace wirelace {

// Receiver of the name=value arguments a CommandLineParser splits; it decides what a
// name means and reports what it cannot use.
class OptionCallback {
public:
    virtual ~OptionCallback() = default;
    virtual void processOption(const std::u16string& name, const std::u16string& value) = 0;
    virtual void optionWarning(const std::u16string& message, const std::u16string& argument) = 0;
};

} // namespace wirelace
