#pragma once

#include <exception>
#include <string>

namespace wirelace {

// A broken internal rule, as opposed to a condition of the outside world: deliberately
// not an InternalException, so the ordinary catch clauses do not swallow it. what() is
// the condition text in UTF-8.
class FatalError : public std::exception {
public:
    explicit FatalError(std::u16string conditionText);
    FatalError(const FatalError& other) = default;
    FatalError& operator=(const FatalError& other) = default;
    ~FatalError() override;

    // The failed condition as written at the assertion.
    std::u16string getMessage() const { return mConditionText; }
    const char* what() const noexcept override { return mUtf8.c_str(); }

private:
    std::u16string mConditionText;
    std::string mUtf8;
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
