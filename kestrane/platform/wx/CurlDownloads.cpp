#include "kestrane/platform/wx/CurlDownloads.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace kestrane::platform {

struct CurlDownloads::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  std::string data;
  // Bytes of headers and body seen at the last tick that brought any, and when that was.
  std::size_t progress = 0;
  std::int64_t progressTick = 0;
  Completion done;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
  }
};

namespace {

std::size_t collect(char* bytes, std::size_t size, std::size_t count, void* user) {
  auto& data = *static_cast<std::string*>(user);
  const std::size_t length = size * count;
  if (data.size() + length > CurlDownloads::kMaxBodyBytes) return 0;  // ends the transfer
  data.append(bytes, length);
  return length;
}

CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

CurlDownloads::CurlDownloads(TimerService& timers, const Clock& clock, std::int64_t stallMillis)
    : timers_(timers), clock_(clock), stallMillis_(stallMillis) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

CurlDownloads::~CurlDownloads() {
  if (timer_ != 0) timers_.stopTimer(timer_);
  for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(multiOf(multi_), transfer->easy);
  transfers_.clear();
  if (multi_ != nullptr) curl_multi_cleanup(multiOf(multi_));
}

DownloadService::RequestId CurlDownloads::request(const std::string& url, Completion done) {
  if (multi_ == nullptr || !isWebAddress(url) || url.find('\0') != std::string::npos) return 0;
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr) return 0;
  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->data);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  if (curl_multi_add_handle(multiOf(multi_), easy) != CURLM_OK) return 0;
  const RequestId id = nextId_++;
  transfer->id = id;
  transfer->progressTick = clock_.tickMillis();
  transfer->done = std::move(done);
  transfers_[id] = std::move(transfer);
  if (timer_ == 0) timer_ = timers_.startTimer(kPollMillis, [this] { poll(); });
  return id;
}

void CurlDownloads::cancel(RequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(multiOf(multi_), it->second->easy);
  transfers_.erase(it);
  stopWhenIdle();
}

void CurlDownloads::stopWhenIdle() {
  if (transfers_.empty() && timer_ != 0) {
    timers_.stopTimer(timer_);
    timer_ = 0;
  }
}

void CurlDownloads::poll() {
  int running = 0;
  curl_multi_perform(multiOf(multi_), &running);
  // Finished transfers leave first; their callbacks may then request and cancel as they like.
  std::vector<std::pair<std::unique_ptr<Transfer>, CURLcode>> finished;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->second->easy != message->easy_handle) continue;
      const CURLcode code = message->data.result;
      curl_multi_remove_handle(multiOf(multi_), it->second->easy);
      finished.emplace_back(std::move(it->second), code);
      transfers_.erase(it);
      break;
    }
  }
  // The rest: a transfer that received nothing for the stall time ends here.
  const std::int64_t now = clock_.tickMillis();
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& transfer = *it->second;
    long headerBytes = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_HEADER_SIZE, &headerBytes);
    const std::size_t progress = transfer.data.size() + static_cast<std::size_t>(headerBytes);
    if (progress != transfer.progress) {
      transfer.progress = progress;
      transfer.progressTick = now;
    }
    if (now - transfer.progressTick < stallMillis_) {
      ++it;
      continue;
    }
    std::snprintf(transfer.error, sizeof transfer.error, "no data for %lld ms",
                  static_cast<long long>(now - transfer.progressTick));
    curl_multi_remove_handle(multiOf(multi_), transfer.easy);
    finished.emplace_back(std::move(it->second), CURLE_OPERATION_TIMEDOUT);
    it = transfers_.erase(it);
  }
  stopWhenIdle();
  for (auto& [transfer, code] : finished) {
    DownloadResult result;
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    char* type = nullptr;
    curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_TYPE, &type);
    if (type != nullptr) result.contentType = type;
    if (code != CURLE_OK) {
      result.error = transfer->error[0] != '\0' ? transfer->error : curl_easy_strerror(code);
    } else if (status < 200 || status > 299) {
      result.error = "HTTP status " + std::to_string(status);
    } else {
      result.ok = true;
      result.data = std::move(transfer->data);
    }
    if (transfer->done) transfer->done(result);
  }
}

}  // namespace kestrane::platform
