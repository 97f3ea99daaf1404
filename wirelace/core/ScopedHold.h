#pragma once
// A hold for the length of a scope: take on entry, give back on exit. Giving back may delete
// the held object (the last hold on something whose deletion was requested) or fail an
// assertion; while an exception is already on its way out that second failure is dropped,
// so the first one reaches the caller.
#include <exception>

namespace wirelace {

template <class Held, void (Held::*take)(), void (Held::*giveBack)()>
class ScopedHold {
public:
    explicit ScopedHold(Held& held) : mHeld(held), mExceptionsAtStart(std::uncaught_exceptions()) { (mHeld.*take)(); }
    ~ScopedHold() noexcept(false)
    {
        if (std::uncaught_exceptions() == mExceptionsAtStart) {
            (mHeld.*giveBack)();
            return;
        }
        try {
            (mHeld.*giveBack)();
        } catch (...) {
        }
    }
    ScopedHold(const ScopedHold&) = delete;
    ScopedHold& operator=(const ScopedHold&) = delete;

private:
    Held& mHeld;
    int mExceptionsAtStart;
};

} // namespace wirelace
