/*
 * Checks what the library's exceptions carry and how they can be caught: by their own base class,
 * as std::exception, or, for failed assertions, as a separate fatal type. Messages are held as
 * UTF-16 and handed out by what() as UTF-8.
 */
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
        // The copy must own its text, since the original is destroyed at the end of this block.
        stored = std::make_unique<TimeoutException>(original);
    }
    EXPECT_EQ(stored->getMessage(), u"write timeout after 600000ms");

    try {
        throw AlreadyClosedException(u"attempt to close");
    } catch (const InternalException& caught) {
        // Catching by reference keeps the thrown type; catching by value would slice it to the
        // base.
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
    // The function form takes its text from the caller, while the macro derives it from the
    // condition.
    EXPECT_THROW(wirelaceAssert(false, u"0 ==singletonList.size()"), FatalError);
    EXPECT_NO_THROW(wirelaceAssert(true, u"never"));
    EXPECT_NO_THROW(WIRELACE_ASSERT(mReferenceCount < 0));
    // Keeps a handler for InternalException from swallowing a failed assertion.
    static_assert(!std::is_base_of_v<InternalException, FatalError>);
}

TEST(Exceptions, EveryLibraryFailureIsAStdExceptionWithTheMessageInUtf8)
{
    try {
        throw ConfigParseException(u"Closing Tag not found: caf\u00E9 \U0001F600");
    } catch (const std::exception& e) {
        // The accented letter becomes two bytes, and the surrogate pair of U+1F600 is joined into
        // one sequence of four.
        EXPECT_STREQ(e.what(), "Closing Tag not found: caf\xC3\xA9 \xF0\x9F\x98\x80");
    }
    try {
        WIRELACE_ASSERT(1 + 1 == 3);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "1 + 1 == 3");
    }
    // A lone surrogate has no UTF-8 form, so it comes out as U+FFFD, the bytes EF BF BD.
    EXPECT_STREQ(NetworkSocketException(std::u16string(1, char16_t(0xD800))).what(), "\xEF\xBF\xBD")
        << "an unpaired surrogate";
}
