/*
 * Cuts a byte stream into lines, carrying an unfinished line over to the next call. Each call
 * reads at most one chunk.
 */
#include "InputLines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace commbox {

std::vector<std::string> InputLines::poll(int waitMillis) {
  std::vector<std::string> lines;
  if (mEnded) return lines;
  pollfd wanted{mFd, POLLIN, 0};
  if (::poll(&wanted, 1, waitMillis) <= 0) return lines;
  char chunk[4096];
  const ssize_t got = ::read(mFd, chunk, sizeof chunk);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return lines;
  // A read error other than the two above ends the input just as its regular end does.
  if (got <= 0) {
    mEnded = true;
    if (!mPending.empty()) lines.push_back(std::exchange(mPending, std::string()));
    return lines;
  }
  mPending.append(chunk, static_cast<size_t>(got));
  size_t start = 0;
  for (size_t end = mPending.find('\n'); end != std::string::npos; end = mPending.find('\n', start)) {
    std::string line = mPending.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  // Keeps only the unfinished rest: "ab\r\ncd" returns "ab" and leaves "cd".
  mPending.erase(0, start);
  return lines;
}

}  // namespace commbox
