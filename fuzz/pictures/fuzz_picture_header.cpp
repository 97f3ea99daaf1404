// Arbitrary bytes as a picture's header: reading it never crashes, hangs or reads past the bytes,
// and what the bound lets through has sides and a pixel count within it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "kestrane/core/ui/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<kestrane::PictureHeader> header = kestrane::readPictureHeader(bytes);
  if (header && (header->pixels < 0 || header->frames < 1)) std::abort();
  const kestrane::PictureLimits limits{300, 20000, 10};
  if (kestrane::pictureRefusal(header, limits).empty()) {
    if (header->width < 1 || header->height < 1 || header->width > limits.maxSide || header->height > limits.maxSide ||
        header->pixels > limits.maxPixels || header->frames > limits.maxFrames)
      std::abort();
  }
  return 0;
}
