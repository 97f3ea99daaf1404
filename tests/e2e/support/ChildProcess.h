#pragma once
// A program started as a child process, for the end-to-end tests: its arguments, extra
// environment, standard output through a pipe (read line by line) or into a file, standard error
// into a file. A child still running when the object goes is killed.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrane::e2e {

class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>>
        environment;         // set (or replaced) for the child; the last of a name counts
    std::string outputFile;  // standard output; empty: a pipe that readLine reads
    std::string errorFile;   // standard error; empty: the test's own
  };

  ChildProcess(const std::string& program, Options options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool running();
  // The exit status (128 + the signal when one ended it), or none when it still runs after the time.
  std::optional<int> waitForExit(std::chrono::milliseconds patience);
  // The next line of the piped output, without its line end; none at its end or after the time.
  std::optional<std::string> readLine(std::chrono::milliseconds patience);
  // Asks the child to end (SIGTERM).
  void terminate();

  // Holds a running child still (SIGSTOP), as a loaded machine may for a moment, until it goes;
  // nothing for none or a child that has ended.
  class Held {
   public:
    explicit Held(ChildProcess* process);
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    pid_t pid_ = -1;
  };

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  int output_ = -1;
  std::string pending_;
};

}  // namespace kestrane::e2e
