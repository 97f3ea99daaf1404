#pragma once

#include <string>

#include "wirelace/core/InternalException.h"

namespace wirelace {

// A value that the bit streams cannot write or read: a range, bit-count or length check failed.
class FSSerializationException : public InternalException {
public:
    explicit FSSerializationException(std::u16string message) : InternalException(std::move(message)) {}
    FSSerializationException(const FSSerializationException& other) = default;
    FSSerializationException& operator=(const FSSerializationException& other) = default;
    ~FSSerializationException() override;

    static FSSerializationException create(std::u16string message)
    {
        return FSSerializationException(std::move(message));
    }
};

} // namespace wirelace
