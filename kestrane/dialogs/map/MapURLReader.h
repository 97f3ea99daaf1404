#pragma once
// One of the three downloads of a map (its hotspot file, its picture, its icon): what arrives goes
// to the map, which tells them apart by URL.
#include <string>

#include "kestrane/core/web/UrlReader.h"

namespace kestrane {

class MapControl;

class MapURLReader : public UrlReader {
 public:
  explicit MapURLReader(MapControl& map) : map_(map) {}
  void onComplete(const std::string& data, const std::string& url, const std::string& contentType,
                  const std::string& fileName) override;
  void onError(const std::string& url, const std::string& message) override;

 private:
  MapControl& map_;
};

}  // namespace kestrane
