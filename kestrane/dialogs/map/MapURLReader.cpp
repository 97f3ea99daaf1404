#include "kestrane/dialogs/map/MapURLReader.h"

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/dialogs/map/MapControl.h"

namespace kestrane {

void MapURLReader::onComplete(const std::string& data, const std::string& url, const std::string& contentType,
                              const std::string& /*fileName*/) {
  // Every download is kept in memory (there is no local copy): an answer without a content type
  // is the failure a missing file was.
  if (contentType.empty()) {
    debugMessage("Failed to get map file '" + url + "'.", true);
    return;
  }
  map_.decodeImage(data, url, contentType);
}

void MapURLReader::onError(const std::string& url, const std::string& message) {
  debugMessage("Failed to get map file '" + url + "' " + message, true);
}

}  // namespace kestrane
