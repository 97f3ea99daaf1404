// The game-server program itself, started as a child process and talked to over loopback.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Generous: the sanitizer builds start slowly.
constexpr int kPatienceMillis = 20000;

// Named after the process too: other builds may run the same tests at the same time.
std::string scenarioFile(const std::string& name, const std::string& text) {
  const std::filesystem::path path =
      std::filesystem::path(testing::TempDir()) / (std::to_string(getpid()) + "-" + name);
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// Reads what a descriptor offers within the time; empty at its end or when nothing came.
std::string readSome(int fd, int timeoutMillis) {
  pollfd poller{fd, POLLIN, 0};
  if (poll(&poller, 1, timeoutMillis) <= 0) return {};
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& arguments) {
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> texts{GAME_SERVER_PROGRAM};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, GAME_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~ServerProcess() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The port named by the first line of standard output, 0 when none came.
  int port() {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMillis);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      const std::string more = readSome(out_, 100);
      if (more.empty() && !running()) break;
      line += more;
    }
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) return 0;
    return std::atoi(line.c_str() + prefix.size());
  }
  // The exit status, -1 when the program has not ended in time.
  int waitForExit() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMillis);
    while (running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return status_ >= 0 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  std::string errors() {
    std::string all;
    for (std::string more; !(more = readSome(err_, 1000)).empty();) all += more;
    return all;
  }
  bool running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_ < 0;
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  int out_ = -1;
  int err_ = -1;
};

class Client {
 public:
  explicit Client(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Client() { close(fd_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return connected_; }
  void send(const std::string& bytes) {
    ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
  }
  // The next line without its LF; empty when none came in time.
  std::string line() {
    while (buffered_.find('\n') == std::string::npos) {
      const std::string more = readSome(fd_, kPatienceMillis);
      if (more.empty()) return {};
      buffered_ += more;
    }
    const std::size_t end = buffered_.find('\n');
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return line;
  }
  // What one read brings (what is left of an earlier read first).
  std::string chunk() {
    std::string bytes = buffered_.empty() ? readSome(fd_, kPatienceMillis) : buffered_;
    buffered_.clear();
    return bytes;
  }
  // True when the server closes the connection in time.
  bool closedByServer() { return buffered_.empty() && readSome(fd_, kPatienceMillis).empty(); }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string buffered_;
};

TEST(GameServerProgram, PlaysItsScriptOverLoopbackAndExitsWithZero) {
  const std::string path = scenarioFile("good.scn",
                                        "send Welcome\n"
                                        "send-split 400 <mode id=\"GA\\|ME\"/>\n"
                                        "expect <c>key\n"
                                        "expect-match <c>/FE:.* /XML\n"
                                        "on ^<c>say (.*)$\n"
                                        "  send You say: $1\n"
                                        "end\n"
                                        "expect <c>look\n"
                                        "send You look around.\n"
                                        "close\n");
  ServerProcess server({"--once", path});
  const int port = server.port();
  ASSERT_GT(port, 0);
  Client client(port);
  ASSERT_TRUE(client.connected());
  EXPECT_EQ(client.line(), "Welcome");
  EXPECT_EQ(client.chunk(), "<mode id=\"GA") << "the first part arrives alone";
  EXPECT_EQ(client.chunk(), "ME\"/>\n");
  client.send("<c>key\r\n<c>/FE:KESTRANE /VERSION:1.0.0.0 /P:WIN_Linux /XML\n<c>say hi\n");
  EXPECT_EQ(client.line(), "You say: hi");
  client.send("<c>look\n");
  EXPECT_EQ(client.line(), "You look around.");
  EXPECT_TRUE(client.closedByServer());
  EXPECT_EQ(server.waitForExit(), 0);
  EXPECT_EQ(server.errors(), "");
}

TEST(GameServerProgram, NamesTheUnmetExpectationAndExitsWithOne) {
  const std::string path = scenarioFile("unmet.scn", "send Hello\nexpect <c>look\n");
  ServerProcess server({"--once", "--port", "0", path});
  const int port = server.port();
  ASSERT_GT(port, 0);
  Client client(port);
  EXPECT_EQ(client.line(), "Hello");
  client.send("<c>lokk\n");
  EXPECT_TRUE(client.closedByServer());
  EXPECT_EQ(server.waitForExit(), 1);
  EXPECT_EQ(server.errors(), "game-server: " + path + ":2: expected \"<c>look\", but the client sent \"<c>lokk\"\n");
}

TEST(GameServerProgram, ClientLeavingEarlyIsAnUnmetExpectation) {
  const std::string path = scenarioFile("left.scn", "expect <c>key\nexpect <c>look\n");
  ServerProcess server({"--once", path});
  const int port = server.port();
  ASSERT_GT(port, 0);
  {
    Client client(port);
    client.send("<c>key\n");
  }
  EXPECT_EQ(server.waitForExit(), 1);
  EXPECT_NE(server.errors().find(":2: expected \"<c>look\", but the client disconnected"), std::string::npos);
}

TEST(GameServerProgram, WithoutOnceServesOneClientAfterAnother) {
  const std::string path = scenarioFile("again.scn", "send Hello\non ^<c>bye$\n  close\nend\n");
  ServerProcess server({path});
  const int port = server.port();
  ASSERT_GT(port, 0);
  for (int visit = 0; visit < 2; ++visit) {
    Client client(port);
    EXPECT_EQ(client.line(), "Hello") << visit;
    client.send("<c>bye\n");
    EXPECT_TRUE(client.closedByServer()) << visit;
  }
  EXPECT_TRUE(server.running());
}

TEST(GameServerProgram, RefusesABadScenarioWithItsLine) {
  const std::string path = scenarioFile("bad.scn", "send a\nwait soon\n");
  ServerProcess server({"--once", path});
  EXPECT_EQ(server.waitForExit(), 2);
  EXPECT_NE(server.errors().find(path + ":2: wait needs a whole number"), std::string::npos);
}

}  // namespace
