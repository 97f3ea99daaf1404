#include <gtest/gtest.h>

#include <memory>

#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"

using namespace wirelace;

TEST(Exceptions, CopyOutlivesSourceAndBaseCatchKeepsMessage)
{
    std::unique_ptr<InternalException> stored;
    {
        TimeoutException original(u"write timeout after 600000ms");
        stored = std::make_unique<TimeoutException>(original);
    }
    EXPECT_EQ(stored->getMessage(), u"write timeout after 600000ms");

    try {
        throw AlreadyClosedException(u"attempt to close");
    } catch (const InternalException& caught) {
        EXPECT_NE(dynamic_cast<const AlreadyClosedException*>(&caught), nullptr);
        EXPECT_EQ(caught.getMessage(), u"attempt to close");
    }
}

TEST(Exceptions, AssertionCarriesConditionTextAndIsNoInternalException)
{
    int mReferenceCount = -1;
    try {
        WIRELACE_ASSERT(mReferenceCount >= 0);
        FAIL() << "no throw";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.getMessage(), u"mReferenceCount >= 0");
    }
    // Odd spacing inside the condition is kept as written.
    bool registered = true;
    try {
        // clang-format off
        WIRELACE_ASSERT(! registered);
        // clang-format on
        FAIL() << "no throw";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.getMessage(), u"! registered");
    }
    EXPECT_THROW(wirelaceAssert(false, u"0 ==singletonList.size()"), FatalError);
    EXPECT_NO_THROW(wirelaceAssert(true, u"never"));
    EXPECT_NO_THROW(WIRELACE_ASSERT(mReferenceCount < 0));
    static_assert(!std::is_base_of_v<InternalException, FatalError>);
}
