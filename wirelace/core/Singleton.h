#pragma once

#include <string>

namespace wirelace {

// Base of the library's long-lived service objects. Constructing one lists it in the
// SingletonList, which tears every singleton down in a fixed order at shut-down.
class Singleton {
public:
    // The name only documents the registration; it is not kept.
    explicit Singleton(const std::u16string& name);
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
    virtual ~Singleton();

    // Deletes the one instance and clears the class's pointer to it.
    virtual void destroyInstance() = 0;
    // False for singletons that must outlive all others (the socket layer).
    virtual bool isEarlyDestroyable() const { return true; }
};

} // namespace wirelace
