#pragma once

#include "wirelace/core/OptionCallback.h"

namespace wirelace {

// Splits command-line arguments of the form name=value and feeds them to a callback.
// Names are passed as written (leading dashes included); a value never comes from the
// next argument.
class CommandLineParser {
public:
    explicit CommandLineParser(OptionCallback* callback) : mCallback(callback) { }

    // Feeds argv[0] .. argv[argc - 1]; the caller decides whether the program name is in.
    void parse(int argc, const char16_t* const* argv);

private:
    OptionCallback* mCallback;
};

} // namespace wirelace
