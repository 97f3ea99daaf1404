// Two processes of wirelace-commbox exchange messages through a communication box over
// loopback, each printing what it receives.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The tool with its standard input and output on pipes; killed if it is still running at the end.
class Tool {
 public:
  explicit Tool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), COMMBOX_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (posix_spawn(&mPid, COMMBOX_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) mPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    mInput = in[1];
    mOutput = out[0];
  }
  ~Tool() {
    closeInput();
    if (mPid > 0) {
      ::kill(mPid, SIGKILL);
      ::waitpid(mPid, nullptr, 0);
    }
    if (mOutput >= 0) ::close(mOutput);
  }
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  void type(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(mInput, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void closeInput() {
    if (mInput >= 0) ::close(mInput);
    mInput = -1;
  }

  // The next line of its output, or "<silent>" when none comes within ten seconds.
  std::string nextLine() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const size_t end = mBuffered.find('\n');
      if (end != std::string::npos) {
        std::string line = mBuffered.substr(0, end);
        mBuffered.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd wanted{mOutput, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) return "<silent>";
      char chunk[512];
      const ssize_t got = ::read(mOutput, chunk, sizeof chunk);
      if (got <= 0) return "<silent>";
      mBuffered.append(chunk, static_cast<size_t>(got));
    }
  }
  // Its exit code once it ended by itself; -1 when it is still running after ten seconds.
  int exitCode() {
    for (int waited = 0; waited < 10000; waited += 10) {
      int status = 0;
      if (::waitpid(mPid, &status, WNOHANG) == mPid) {
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ::usleep(10000);
    }
    return -1;
  }

 private:
  pid_t mPid = -1;
  int mInput = -1;
  int mOutput = -1;
  std::string mBuffered;
};

class CommboxTool : public ::testing::Test {
 protected:
  // A tool whose peer has gone must not end the test program.
  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }
};

TEST_F(CommboxTool, TwoProcessesExchangeMessages) {
  Tool ann({"listen", "0", "ann"});
  const std::string announced = ann.nextLine();
  ASSERT_EQ(announced.rfind("listening on ", 0), 0u) << announced;
  Tool bob({"connect", announced.substr(13), "bob"});
  EXPECT_EQ(bob.nextLine(), "connected");
  EXPECT_EQ(ann.nextLine(), "connected");

  bob.type("hello ann");
  bob.type("are you there?");
  EXPECT_EQ(ann.nextLine(), "received from bob: hello ann");
  EXPECT_EQ(ann.nextLine(), "received from bob: are you there?");
  ann.type("hello bob");
  EXPECT_EQ(bob.nextLine(), "received from ann: hello bob");

  // The end of one side's input ends the exchange on both.
  bob.closeInput();
  EXPECT_EQ(bob.exitCode(), 0);
  EXPECT_EQ(ann.nextLine(), "peer closed");
  EXPECT_EQ(ann.exitCode(), 0);
}

TEST_F(CommboxTool, RefusesABadCommandLineAndAnAbsentPeer) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"listen"}, {"talk", "0"}, {"connect", "port"}, {"listen", "0", "a", "b"}})
    EXPECT_EQ(Tool(arguments).exitCode(), 2);

  // A port that was free a moment ago: nobody answers there.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(socket);
  const std::string port = std::to_string(ntohs(address.sin_port));
  Tool caller({"connect", port});
  EXPECT_EQ(caller.nextLine(), "cannot connect to 127.0.0.1:" + port);
  EXPECT_EQ(caller.exitCode(), 1);
}

}  // namespace
