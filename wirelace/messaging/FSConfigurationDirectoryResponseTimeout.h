#pragma once

#include <string>

#include "wirelace/core/InternalException.h"

namespace wirelace {

// The configuration directory did not answer a request in time.
class FSConfigurationDirectoryResponseTimeout : public InternalException {
public:
    explicit FSConfigurationDirectoryResponseTimeout(std::u16string message) : InternalException(std::move(message)) {}
    FSConfigurationDirectoryResponseTimeout(const FSConfigurationDirectoryResponseTimeout& other) = default;
    FSConfigurationDirectoryResponseTimeout& operator=(const FSConfigurationDirectoryResponseTimeout& other) = default;
    ~FSConfigurationDirectoryResponseTimeout() override;

    static FSConfigurationDirectoryResponseTimeout create(std::u16string message)
    {
        return FSConfigurationDirectoryResponseTimeout(std::move(message));
    }
};

} // namespace wirelace
