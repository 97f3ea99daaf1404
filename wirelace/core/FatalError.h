#pragma once

#include <string>

namespace wirelace {

// A broken internal rule, as opposed to a condition of the outside world: deliberately
// not an InternalException, so the ordinary catch clauses do not swallow it.
class FatalError {
public:
    explicit FatalError(std::u16string conditionText);
    FatalError(const FatalError& other) = default;
    FatalError& operator=(const FatalError& other) = default;
    virtual ~FatalError();

    // The failed condition as written at the assertion.
    std::u16string getMessage() const { return mConditionText; }

private:
    std::u16string mConditionText;
};

// Throws FatalError carrying conditionText.
[[noreturn]] void assertionFailed(const char16_t* conditionText);

// For checks whose reported text differs from the expression in our code.
inline void wirelaceAssert(bool condition, const char16_t* conditionText)
{
    if (!condition) {
        assertionFailed(conditionText);
    }
}

} // namespace wirelace

// The reported text is the condition exactly as written between the parentheses.
#define WIRELACE_ASSERT(condition) ((condition) ? static_cast<void>(0) : ::wirelace::assertionFailed(u"" #condition))
