#pragma once
// The picture download of one "image" or "menuImage" control: it asks the platform's download
// service for the picture and hands what arrives to the control's dialog. A request for the
// address already on its way joins it; destroying the reader drops what is on its way.
#include <string>

#include "kestrane/platform/DownloadService.h"

namespace kestrane {

struct DynamicControl;

class DynamicDialogURLReader {
 public:
  explicit DynamicDialogURLReader(DynamicControl& control) : control_(control) {}
  ~DynamicDialogURLReader();
  DynamicDialogURLReader(const DynamicDialogURLReader&) = delete;
  DynamicDialogURLReader& operator=(const DynamicDialogURLReader&) = delete;

  void request(const std::string& url);
  bool pending() const { return requestId_ != 0; }

  void onComplete(const std::string& data, const std::string& url, const std::string& contentType);
  void onError(const std::string& url, const std::string& message);
  // A failure: with a message, or (empty message) a completion that brought no content type.
  void fail(const std::string& url, const std::string& message);

 private:
  DynamicControl& control_;
  platform::DownloadService::RequestId requestId_ = 0;
  std::string url_;
};

}  // namespace kestrane
