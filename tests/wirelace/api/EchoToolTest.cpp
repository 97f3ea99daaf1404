// The echo tool, a program built on the application station, serving clients made with the
// library's six exports.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "wirelace/wirelace.h"

extern char** environ;

namespace {

using wltest::Recorder;

// Runs wirelace-echo with its standard output on a pipe; stops it when done.
class EchoProcess {
public:
    // Starts the program with descriptor 1 on the pipe's write end; its error output stays that of
    // the test. When the pipe or the start fails, the members keep values that the other methods
    // test for, such as a pid of -1.
    explicit EchoProcess(std::vector<std::string> arguments)
    {
        const std::string program = ECHO_PROGRAM;
        arguments.insert(arguments.begin(), program);
        // These pointers lead into the strings of arguments, which must not change or go away
        // before the program is started.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The child has no use for the read end; if it kept a copy, the pipe would still have a
        // reader after the test closed its own.
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The test's own copy of the write end is closed by now, so reading meets the end of the
        // file once the program is gone, instead of waiting for ever.
        mOutput = ::fdopen(out[0], "r");
    }
    ~EchoProcess()
    {
        // A pid of -1 must not reach kill(), where it means every process the caller may signal.
        if (mPid > 0) {
            ::kill(mPid, SIGTERM);
            ::waitpid(mPid, nullptr, 0);
        }
        if (mOutput)
            std::fclose(mOutput);
    }

    // The first line of its standard output, without the line end.
    std::string firstLine()
    {
        char line[256] = { 0 };
        // Waits until the program prints a line or ends; in the second case the result is empty,
        // and the caller's check of the text fails.
        if (mOutput == nullptr || std::fgets(line, sizeof line, mOutput) == nullptr)
            return std::string();
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    // The exit code once it ended by itself.
    int waitForExit()
    {
        int status = 0;
        ::waitpid(mPid, &status, 0);
        // The process has been collected and its number may be used again, so the destructor must
        // not signal it.
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t mPid = -1;
    std::FILE* mOutput = nullptr;
};

// Pumps the connections in turn, because each makes progress only when it is pumped itself, until
// the condition holds or ten seconds have passed.
bool pumpAllUntil(const std::vector<ConnectionHandle>& connections, const std::function<bool()>& condition)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < until) {
        for (ConnectionHandle connection : connections)
            pumpConnection(connection);
        // One number covers a whole round over the connections, not one pump of a single
        // connection.
        Recorder::get().pumps++;
        ::usleep(1000);
    }
    // Asked once more, so that a condition met in the last round before the deadline still counts.
    return condition();
}

// Picks one connection's messages out of the shared record and keeps the order in which they came.
std::vector<std::string> echoesFor(ConnectionHandle connection)
{
    std::vector<std::string> texts;
    for (const wltest::Message& message : Recorder::get().messages)
        if (message.connection == connection)
            texts.push_back(message.bytes);
    return texts;
}

class EchoTool : public ::testing::Test {
protected:
    // A failed assertion in SetUp makes gtest skip the test body, so no test tries to start a
    // missing program.
    void SetUp() override
    {
        // The build makes the tool with this program: a missing one is a fault, not a reason to skip.
        ASSERT_TRUE(std::filesystem::exists(ECHO_PROGRAM)) << ECHO_PROGRAM << " is missing";
        Recorder::get().reset();
    }
};

TEST_F(EchoTool, EchoesEveryLineBackOnItsOwnConnection)
{
    // Port 0 lets the system choose a free one, so the real number has to be read from the
    // announcement.
    EchoProcess echo({ "0" });
    const std::string announced = echo.firstLine();
    ASSERT_EQ(announced.rfind("listening on ", 0), 0u) << announced;
    // "listening on " is 13 characters long; what follows is the port.
    const std::u16string address = u"tcp:127.0.0.1:" + wltest::widen(announced.substr(13));

    // A client that connects and leaves at once must not disturb the others.
    {
        int quitter = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(std::stoi(announced.substr(13))));
        ASSERT_EQ(::connect(quitter, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        ::close(quitter);
    }

    std::vector<ConnectionHandle> clients;
    for (int i = 0; i < 3; ++i) {
        ConnectionHandle client =
            createConnection(address.c_str(), u"line:UNIX", &Recorder::onEvent, &Recorder::onData);
        ASSERT_NE(client, nullptr);
        clients.push_back(client);
    }
    // All three are open before the first write, so the echoes are asked for while the connections
    // exist side by side.
    ASSERT_TRUE(pumpAllUntil(clients, [&] {
        for (ConnectionHandle client : clients)
            if (!Recorder::get().has(client, EventEstablished))
                return false;
        return true;
    }));
    for (size_t i = 0; i < clients.size(); ++i) {
        for (int line = 0; line < 2; ++line) {
            // The text has no line end: the line framing adds it on the way out and takes it off
            // the echo, so both compare equal.
            const std::string text = "client " + std::to_string(i) + " line " + std::to_string(line);
            ASSERT_EQ(writeToConnection(clients[i], reinterpret_cast<const uint8_t*>(text.data()),
                                        static_cast<int32_t>(text.size())),
                      WIRELACE_SUCCESS);
        }
    }
    // Three clients with two lines each give 6 messages, counted over all connections.
    ASSERT_TRUE(pumpAllUntil(clients, [&] { return Recorder::get().messages.size() == 6; }));
    for (size_t i = 0; i < clients.size(); ++i) {
        const std::string prefix = "client " + std::to_string(i) + " line ";
        // Lines of different clients may arrive mixed, so the order is checked within each
        // connection. An echo sent to the wrong client would show by its prefix.
        EXPECT_EQ(echoesFor(clients[i]), (std::vector<std::string> { prefix + "0", prefix + "1" }));
    }
}

TEST_F(EchoTool, RefusesABadPortAndAnUnreachableDirectory)
{
    // A bad argument ends the program with 2, while a directory that does not answer ends it with
    // 1.
    EXPECT_EQ(EchoProcess({ "port" }).waitForExit(), 2);
    // With an application id it asks the configuration directory, which is not there.
    const uint16_t nobody = wltest::refusedPort();
    EchoProcess echo(
        { "0", "--application-id=echo", "--configuration-directory=tcp:127.0.0.1:" + std::to_string(nobody) });
    EXPECT_EQ(echo.waitForExit(), 1);
}

} // namespace
