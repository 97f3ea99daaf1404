#include "kestrane/core/web/UrlReader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/EntryPoint.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

// One download per URL and the readers waiting for it.
struct UrlReader::Request {
  std::string url;
  std::uint64_t serial = 0;  // tells this download from a later one of the same URL
  platform::DownloadService::RequestId id = 0;
  std::vector<UrlReader*> readers;
};

// The downloads on their way, by URL.
class UrlRequests : public Singleton<UrlRequests> {
 public:
  static UrlRequests& instance() { return obtain(); }

  void start(UrlReader& reader, const std::string& url);
  void leave(UrlReader& reader);
  std::size_t size() const { return requests_.size(); }
  void tearDown();

 private:
  friend class Singleton<UrlRequests>;
  UrlRequests() = default;
  void finish(const std::string& url, std::uint64_t serial, const platform::DownloadResult& result);

  std::map<std::string, std::unique_ptr<UrlReader::Request>> requests_;
  std::uint64_t nextSerial_ = 1;

 public:
  // The body being handed to the readers now, and its shared copy once one asked for it.
  struct Handing {
    const std::string* body = nullptr;
    std::shared_ptr<const std::string> shared;
  };
  Handing* handing = nullptr;
};

void UrlRequests::start(UrlReader& reader, const std::string& url) {
  if (auto it = requests_.find(url); it != requests_.end()) {
    it->second->readers.push_back(&reader);
    reader.request_ = it->second.get();
    return;
  }
  auto owned = std::make_unique<UrlReader::Request>();
  UrlReader::Request& request = *owned;
  request.url = url;
  request.serial = nextSerial_++;
  request.readers.push_back(&reader);
  requests_[url] = std::move(owned);
  reader.request_ = &request;
  const std::uint64_t serial = request.serial;
  const platform::DownloadService::RequestId id =
      platform::Services::instance().downloads().request(url, [url, serial](const platform::DownloadResult& result) {
        if (UrlRequests* requests = UrlRequests::existing()) requests->finish(url, serial, result);
      });
  // A service that ended the download inside request() has already told the reader.
  auto it = requests_.find(url);
  if (it == requests_.end() || it->second->serial != serial) return;
  it->second->id = id;
  if (id != 0) return;
  // Refused at once (no network service, an address that is not http or https).
  requests_.erase(url);
  reader.request_ = nullptr;
  debugMessage("url request refused: " + url, true);
  reader.onError(url, UrlReader::kRequestFailed);
}

void UrlRequests::leave(UrlReader& reader) {
  UrlReader::Request* request = reader.request_;
  if (request == nullptr) return;
  reader.request_ = nullptr;
  std::erase(request->readers, &reader);
  if (!request->readers.empty()) return;
  // Nobody waits any more: the download stops and its record goes, so a later reader of the URL
  // starts afresh. A record already taken out for completion is not in the map.
  auto it = requests_.find(request->url);
  if (it == requests_.end() || it->second.get() != request) return;
  if (request->id != 0) platform::Services::instance().downloads().cancel(request->id);
  requests_.erase(it);
}

void UrlRequests::finish(const std::string& url, std::uint64_t serial, const platform::DownloadResult& result) {
  auto it = requests_.find(url);
  if (it == requests_.end() || it->second->serial != serial) return;
  // Out of the map first: a reader called below may ask for the same URL again, which starts a
  // new download.
  std::unique_ptr<UrlReader::Request> request = std::move(it->second);
  requests_.erase(it);
  request->id = 0;
  if (!result.ok) debugMessage("url request " + url + " failed: " + result.error, true);
  // A reader called may destroy others (or itself): each is called only while it still waits.
  const std::vector<UrlReader*> readers = request->readers;
  // A reader may start another download that ends at once, inside this one.
  Handing body{&result.data, nullptr};
  const struct Restore {
    Handing*& slot;
    Handing* outer;
    ~Restore() { slot = outer; }
  } restore{handing, std::exchange(handing, &body)};
  for (UrlReader* reader : readers) {
    if (std::find(request->readers.begin(), request->readers.end(), reader) == request->readers.end()) continue;
    std::erase(request->readers, reader);
    reader->request_ = nullptr;
    atEntryPoint("url download", [&] {
      if (result.ok)
        reader->onComplete(result.data, url, result.contentType, std::string());
      else
        reader->onError(url, UrlReader::kRequestFailed);
    });
  }
}

void UrlRequests::tearDown() {
  auto& downloads = platform::Services::instance().downloads();
  for (auto& [url, request] : requests_) {
    if (request->id != 0) downloads.cancel(request->id);
    for (UrlReader* reader : request->readers) reader->request_ = nullptr;
  }
  requests_.clear();
}

UrlReader::~UrlReader() { cancelRequest(); }

void UrlReader::request(const std::string& url, bool /*needFile*/) {
  if (request_ != nullptr && request_->url == url) return;
  cancelRequest();
  UrlRequests::instance().start(*this, url);
}

void UrlReader::cancelRequest() {
  if (request_ == nullptr) return;
  if (UrlRequests* requests = UrlRequests::existing())
    requests->leave(*this);
  else
    request_ = nullptr;
}

std::shared_ptr<const std::string> UrlReader::sharedBody() {
  UrlRequests* requests = UrlRequests::existing();
  if (requests == nullptr || requests->handing == nullptr) return nullptr;
  UrlRequests::Handing& now = *requests->handing;
  if (!now.shared) now.shared = std::make_shared<const std::string>(*now.body);
  return now.shared;
}

std::size_t UrlReader::requestsInFlight() {
  const UrlRequests* requests = UrlRequests::existing();
  return requests != nullptr ? requests->size() : 0;
}

}  // namespace kestrane
