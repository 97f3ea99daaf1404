#include "kestrane/dialogs/dynamic/DynamicDialogURLReader.h"

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/dialogs/dynamic/DialogGuard.h"
#include "kestrane/dialogs/dynamic/DynamicControl.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

DynamicDialogURLReader::~DynamicDialogURLReader() {
  if (requestId_ != 0) platform::Services::instance().downloads().cancel(requestId_);
}

void DynamicDialogURLReader::request(const std::string& url) {
  if (requestId_ != 0 && url == url_) return;
  auto& downloads = platform::Services::instance().downloads();
  if (requestId_ != 0) downloads.cancel(requestId_);
  url_ = url;
  requestId_ = downloads.request(url, [this, url](const platform::DownloadResult& result) {
    requestId_ = 0;
    atEntryPoint("picture download", [&] {
      if (result.ok)
        onComplete(result.data, url, result.contentType);
      else
        onError(url, result.error);
    });
  });
  if (requestId_ == 0) fail(url, "(no download service)");
}

void DynamicDialogURLReader::onComplete(const std::string& data, const std::string& url,
                                        const std::string& contentType) {
  if (contentType.empty()) {
    fail(url, "");
    return;
  }
  if (control_.dialog != nullptr) control_.dialog->loadImageData(control_, data, contentType);
}

void DynamicDialogURLReader::onError(const std::string& url, const std::string& message) { fail(url, message); }

void DynamicDialogURLReader::fail(const std::string& url, const std::string& message) {
  if (message.empty())
    debugMessage("Failed to get DynamicControl file '" + url + "'.", true);
  else
    debugMessage("Failed to get DynamicControl file '" + url + "' " + message, true);
}

}  // namespace kestrane
