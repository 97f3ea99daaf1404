// Serialized byte arrays and hex text from arbitrary bytes: every outcome must be an
// array, null or one of the documented failures, never a crash, a leak or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"

using wirelace::ByteArray;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::istringstream stream(bytes);
    try {
        while (stream.peek() != EOF) {
            (void)ByteArray::readFromStream(stream)->toHexString();
        }
    } catch (const wirelace::IOException&) {
    } catch (const wirelace::FatalError&) { // a length out of range is a failed assertion
    }

    if (size > 0) {
        std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (file != nullptr) {
            try {
                auto array = ByteArray::deserializeFromFile(file);
                (void)array->toWString();
            } catch (const wirelace::IOException&) {
            }
            std::fclose(file);
        }
    }

    auto decoded = ByteArray::fromHexString(std::u16string(bytes.begin(), bytes.end()));
    if (decoded && decoded->toHexString().size() != size) {
        __builtin_trap();
    }
    return 0;
}
