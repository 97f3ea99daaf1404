#pragma once
// The picture download of one "image" or "menuImage" control: a reader of the picture's URL that
// hands what arrives to the control's dialog. A request for the address already on its way joins
// it; destroying the reader drops what is on its way.
#include <string>

#include "kestrane/core/web/UrlReader.h"

namespace kestrane {

struct DynamicControl;

class DynamicDialogURLReader : public UrlReader {
 public:
  explicit DynamicDialogURLReader(DynamicControl& control) : control_(control) {}

  void onComplete(const std::string& data, const std::string& url, const std::string& contentType,
                  const std::string& fileName) override;
  void onError(const std::string& url, const std::string& message) override;
  // A failure: with a message, or (empty message) a completion that brought no content type.
  void fail(const std::string& url, const std::string& message);

 private:
  DynamicControl& control_;
};

}  // namespace kestrane
