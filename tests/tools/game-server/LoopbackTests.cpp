// The game-server program itself, started as a child process and talked to over loopback.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kestrane/link/server/GameServerProcess.h"

namespace {

using kestrane::test::kPatienceMillis;
using kestrane::test::readSome;
using kestrane::test::scenarioFile;

// The program under test.
class ServerProcess : public kestrane::test::GameServerProcess {
 public:
  // Fixes the program to start, so that a test passes only its arguments.
  explicit ServerProcess(const std::vector<std::string>& arguments)
      : GameServerProcess(GAME_SERVER_PROGRAM, arguments) {}
};

// A blocking loopback client. What a read brings beyond the line asked for stays in buffered_,
// which line() and chunk() share, so the two can be mixed without losing bytes.
class Client {
 public:
  explicit Client(int port) {
    // SOCK_CLOEXEC keeps the descriptor out of programs executed later; a copy held there would
    // keep the connection open after close().
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The result is kept for the test to check, as gtest's ASSERT macros return from the function
    // and cannot be used in a constructor.
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  // Closing here is how a client leaves. Copies are deleted because two objects would close the
  // same descriptor.
  ~Client() { close(fd_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return connected_; }
  void send(const std::string& bytes) {
    // With MSG_NOSIGNAL a connection the server has closed gives an error and fails the assertion,
    // where SIGPIPE would kill the whole test program. A partial send fails too.
    ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
  }
  // The next line without its LF; empty when none came in time.
  std::string line() {
    // One read may bring half a line or several. When a read brings nothing, the part gathered so
    // far stays in the buffer.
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
    // Hands out buffered bytes without reading again, so what came along with an earlier line is
    // seen first.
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
  // Whether this part came with the welcome or in a read of its own, chunk() returns it alone,
  // since the server holds the rest back for 400 ms.
  EXPECT_EQ(client.chunk(), "<mode id=\"GA") << "the first part arrives alone";
  EXPECT_EQ(client.chunk(), "ME\"/>\n");
  // Three lines in one send, the first ending in CR LF: the server has to cut them apart and drop
  // the CR to match "<c>key" exactly. The "say" rule answers while the script waits for "<c>look".
  client.send("<c>key\r\n<c>/FE:KESTRANE /VERSION:1.0.0.0 /P:WIN_Linux /XML\n<c>say hi\n");
  EXPECT_EQ(client.line(), "You say: hi");
  client.send("<c>look\n");
  EXPECT_EQ(client.line(), "You look around.");
  // Unread bytes would make this false, so it also shows that nothing followed the last line.
  EXPECT_TRUE(client.closedByServer());
  EXPECT_EQ(server.waitForExit(), 0);
  EXPECT_EQ(server.errors(), "");
}

TEST(GameServerProgram, NamesTheUnmetExpectationAndExitsWithOne) {
  const std::string path = scenarioFile("unmet.scn", "send Hello\nexpect <c>look\n");
  // Port 0 leaves the choice of a free port to the system; port() tells which one it was.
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
    // The inner scope closes the connection before the wait for the exit; otherwise the server
    // would still be waiting for "<c>look".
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
  // Each visit is greeted again, so the scenario starts afresh for every client. The client is
  // destroyed at the end of a turn, before the next connects.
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
  // The exit code tells the cases apart: 0 for a script played through, 1 for an unmet
  // expectation, 2 for a scenario that does not parse. No client is needed here.
  EXPECT_EQ(server.waitForExit(), 2);
  EXPECT_NE(server.errors().find(path + ":2: wait needs a whole number"), std::string::npos);
}

}  // namespace
