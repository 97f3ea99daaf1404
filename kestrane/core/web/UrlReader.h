#pragma once
// Base of every object of the client that downloads something from the web (pictures, music,
// dialog pictures, map files). A reader asks for a URL and is called back once, on the UI thread:
// onComplete with the body, or onError. Readers that ask for a URL already on its way share that
// one download. A reader that goes away before the end is never called; the others still are. Only
// a request that cannot start at all fails inside request() itself.
#include <cstddef>
#include <memory>
#include <string>

namespace kestrane {

class UrlReader {
 public:
  // What every failure of the download itself reaches onError with (the detail goes to the debug
  // line): refused, unreachable, an answer other than 2xx, a stall, a body too large.
  static constexpr const char* kRequestFailed = "http request failed";

  UrlReader() = default;
  virtual ~UrlReader();
  UrlReader(const UrlReader&) = delete;
  UrlReader& operator=(const UrlReader&) = delete;

  // Starts fetching url, or joins the download of it already on its way. A reader waits for one
  // URL at a time: asking again leaves what it waited for (asking for the same URL while it is on
  // its way changes nothing). needFile is accepted for callers that want a local copy; there is no
  // download cache, so the file name passed to onComplete is always empty and callers write the
  // data themselves.
  void request(const std::string& url, bool needFile = false);
  // Stops waiting; no call comes for what was asked.
  void cancelRequest();
  bool pending() const { return request_ != nullptr; }

  // The body (valid only during the call), the URL as asked for, the Content-Type header's
  // value (empty when there was none) and the local file name (empty).
  virtual void onComplete(const std::string& data, const std::string& url, const std::string& contentType,
                          const std::string& fileName) = 0;
  virtual void onError(const std::string& url, const std::string& message) = 0;

  // Downloads on their way now (one per URL), for tests.
  static std::size_t requestsInFlight();

 protected:
  // During onComplete, the body as one copy shared by every reader of the download (made when a
  // reader first asks): for a reader that keeps it after the call. Null outside onComplete.
  static std::shared_ptr<const std::string> sharedBody();

 private:
  friend class UrlRequests;
  struct Request;
  Request* request_ = nullptr;
};

}  // namespace kestrane
