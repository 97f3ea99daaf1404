// A StringMap read from arbitrary bytes, as a peer could send them: every outcome must be
// a map or a serialization error, never a crash, a leak or an oversized allocation. A map
// that was read must serialize and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/StringMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wirelace::ByteArray bytes(data, static_cast<int32_t>(size), false);
    try {
        const wirelace::StringMap map(bytes);
        const wirelace::StringMap again(map.toByteArray());
        if (again.size() != map.size()) {
            std::abort();
        }
        for (const auto& [name, value] : map) {
            const wirelace::ByteArray* other = again.getByteArray(name);
            if (other == nullptr || *other != *value) {
                std::abort();
            }
        }
    } catch (const wirelace::InternalException&) {
    }
    return 0;
}
