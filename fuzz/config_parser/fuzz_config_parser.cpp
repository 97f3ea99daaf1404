// Configuration text from arbitrary bytes: every outcome must be a tree or one of the
// parser's own exceptions, never a crash, a leak or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "wirelace/core/ConfigParser.h"
#include "wirelace/core/InternalException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    // The first byte picks the duplicate rule; the rest is text, one byte per character
    // so the seed files stay readable.
    const bool allowDuplicates = (data[0] & 1) != 0;
    const std::u16string text(data + 1, data + size);
    try {
        auto root = wirelace::ConfigParser::parse(text, allowDuplicates);
        for (int i = 0; i < root->childCount(); ++i) {
            (void)root->childAt(i)->getText();
        }
    } catch (const wirelace::InternalException&) {
    }
    return 0;
}
