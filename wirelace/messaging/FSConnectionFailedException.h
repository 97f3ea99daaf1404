#pragma once

#include <string>

#include "wirelace/core/InternalException.h"

namespace wirelace {

// The configuration directory (or another service) could not be reached.
class FSConnectionFailedException : public InternalException {
public:
    explicit FSConnectionFailedException(std::u16string message) : InternalException(std::move(message)) {}
    FSConnectionFailedException(const FSConnectionFailedException& other) = default;
    FSConnectionFailedException& operator=(const FSConnectionFailedException& other) = default;
    ~FSConnectionFailedException() override;

    static FSConnectionFailedException create(std::u16string message)
    {
        return FSConnectionFailedException(std::move(message));
    }
};

} // namespace wirelace
