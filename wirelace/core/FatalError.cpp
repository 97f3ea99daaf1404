/*
 * Builds the exception for broken internal rules, converting its text up front so that what() only
 * returns a stored pointer.
 */
#include "wirelace/core/FatalError.h"

#include "wirelace/core/TextConversion.h"

namespace wirelace {

FatalError::FatalError(std::u16string conditionText)
    : mConditionText(std::move(conditionText)), mUtf8(utf16ToUtf8(mConditionText))
{
}

FatalError::~FatalError() = default;

void assertionFailed(const char16_t* conditionText)
{
    throw FatalError(conditionText);
}

} // namespace wirelace
