#pragma once
// A JPEG decoded through the JPEG library itself rather than the toolkit's handler, so that a
// decoding that takes seconds (a progressive picture claiming thousands of pixels a side from a few
// hundred bytes) stops when asked, and a broken picture writes nothing to the error output. The
// picture is as the toolkit's handler makes it: RGB, a CMYK picture's inks made RGB the same way.
// Safe on any thread.
#include <atomic>
#include <string_view>

#include <wx/image.h>

namespace kestrane {

// The picture, or an invalid image when the bytes do not decode or stop turned true meanwhile.
wxImage decodeWxJpeg(std::string_view bytes, const std::atomic<bool>* stop = nullptr);

}  // namespace kestrane
