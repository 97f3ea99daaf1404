#include "wirelace/core/FatalError.h"

namespace wirelace {

FatalError::FatalError(std::u16string conditionText) : mConditionText(std::move(conditionText))
{
}

FatalError::~FatalError() = default;

void assertionFailed(const char16_t* conditionText)
{
    throw FatalError(conditionText);
}

} // namespace wirelace
