#include "kestrane/platform/DownloadService.h"

#include "kestrane/platform/TextCase.h"

namespace kestrane::platform {

bool isWebAddress(const std::string& url) {
  const std::string lower = toLowerBytes(std::string_view(url).substr(0, 8));
  return lower.starts_with("http://") || lower.starts_with("https://");
}

}  // namespace kestrane::platform
