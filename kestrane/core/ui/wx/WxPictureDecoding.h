#pragma once
// Every picture from outside (the story's, a map's picture and icon, a dialog's image) decodes
// here: its header is read first and the bytes go to the decoder of the kind it claims only when
// that size is within the caller's limits, so that no hostile size reaches the toolkit's decoders
// (whose failures on such sizes are assertions). A GIF's first frame is decoded by the program's
// own decoder (kestrane/core/ui/GifFrame.h): the toolkit's crashed on some; a JPEG by the JPEG
// library (WxJpegDecoding.h), which stops a long decoding when asked. Safe on any thread once the
// image handlers are set up.
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include <wx/image.h>

#include "kestrane/core/ui/PictureHeader.h"

namespace kestrane {

// Sets up the toolkit's decoders of the four kinds; on the UI thread, before any decoding.
void prepareWxPictureDecoding();

// The decoded picture, or an invalid image with the reason in refusal (when given); a JPEG's
// decoding ends, with none, once stop turns true.
wxImage decodeWxPicture(std::string_view bytes, const PictureLimits& limits,
                        std::optional<PictureKind> expected = std::nullopt, std::string* refusal = nullptr,
                        const std::atomic<bool>* stop = nullptr);

}  // namespace kestrane
