#include "kestrane/core/ui/wx/WxJpegDecoding.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

// After <cstdio>: it uses FILE.
#include <jpeglib.h>

namespace kestrane {
namespace {

// The library ends a decoding that fails (or is stopped) by jumping back to where it began.
struct Failure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

struct Progress {
  jpeg_progress_mgr manager;
  const std::atomic<bool>* stop;
  Failure* failure;
};

[[noreturn]] void fail(j_common_ptr info) { std::longjmp(reinterpret_cast<Failure*>(info->err)->back, 1); }

void quiet(j_common_ptr /*info*/) {}

// Called between rows of blocks, in reading and in making the picture.
void checkStop(j_common_ptr info) {
  const auto* progress = reinterpret_cast<const Progress*>(info->progress);
  if (progress->stop->load(std::memory_order_relaxed)) std::longjmp(progress->failure->back, 1);
}

// Fills the image from the header on.
void readAll(jpeg_decompress_struct& info, wxImage& image) {
  const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  if (!image.Create(static_cast<int>(info.output_width), static_cast<int>(info.output_height), false)) return;
  const std::size_t width = info.output_width;
  JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(width * (inks ? 4 : 3)), 1);
  const unsigned char* row = rows[0];
  unsigned char* out = image.GetData();
  while (info.output_scanline < info.output_height) {
    if (jpeg_read_scanlines(&info, rows, 1) != 1) {
      image = wxImage();
      return;
    }
    if (!inks) {
      std::memcpy(out, row, width * 3);
      out += width * 3;
      continue;
    }
    // Stored inverted: each ink times the black, rounded up, as the toolkit reads them.
    for (std::size_t i = 0; i < width; ++i) {
      const int k = row[4 * i + 3];
      for (int c = 0; c < 3; ++c) *out++ = static_cast<unsigned char>((row[4 * i + c] * k + 254) / 255);
    }
  }
  jpeg_finish_decompress(&info);
}

// False when the library failed (or was stopped) and jumped back here; nothing then needs undoing
// but the decompressor, which the caller destroys.
bool read(jpeg_decompress_struct& info, Failure& failure, std::string_view bytes, wxImage& image) {
  if (setjmp(failure.back) != 0) return false;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  readAll(info, image);
  return image.IsOk();
}

}  // namespace

wxImage decodeWxJpeg(std::string_view bytes, const std::atomic<bool>* stop) {
  jpeg_decompress_struct info{};
  Failure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = fail;
  failure.manager.output_message = quiet;
  jpeg_create_decompress(&info);
  Progress progress{};
  if (stop != nullptr) {
    progress.manager.progress_monitor = checkStop;
    progress.stop = stop;
    progress.failure = &failure;
    info.progress = &progress.manager;
  }
  wxImage image;
  const bool decoded = read(info, failure, bytes, image);
  jpeg_destroy_decompress(&info);
  if (!decoded) return {};
  return image;
}

}  // namespace kestrane
