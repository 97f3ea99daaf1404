#pragma once
// Lines of a file descriptor (standard input), read without blocking for longer than asked.
#include <string>
#include <vector>

namespace commbox {

class InputLines {
 public:
  explicit InputLines(int fd) : mFd(fd) {}

  // Waits up to waitMillis for input and returns the complete lines that came, without their
  // line ends. At the end of the input a last unterminated line counts too.
  std::vector<std::string> poll(int waitMillis);
  bool ended() const { return mEnded; }

 private:
  int mFd;
  std::string mPending;
  bool mEnded = false;
};

}  // namespace commbox
