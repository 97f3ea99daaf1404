/*
 * Splits each argument into a name and a value and hands them to the callback in argument order.
 */
#include "wirelace/core/CommandLineParser.h"

#include <string_view>

#include "wirelace/core/FatalError.h"

namespace wirelace {

void CommandLineParser::parse(int argc, const char16_t* const* argv)
{
    WIRELACE_ASSERT(mCallback != nullptr);
    for (int ii = 0; ii < argc; ++ii) {
        wirelaceAssert(argv[ii] != nullptr, u"argv[ii] != 0");
        const std::u16string_view argument(argv[ii]);
        // Only the first '=' counts: "a=b=c" gives the name a and the value "b=c". With no '=',
        // the whole argument is the name and the value is empty, just as for "a=".
        const size_t equals = argument.find(u'=');
        const std::u16string name(argument.substr(0, equals));
        const std::u16string value =
            equals == std::u16string_view::npos ? std::u16string() : std::u16string(argument.substr(equals + 1));
        if (name.empty()) {
            mCallback->optionWarning(u"missing left-hand option", std::u16string(argument));
        } else {
            mCallback->processOption(name, value);
        }
    }
}

} // namespace wirelace
