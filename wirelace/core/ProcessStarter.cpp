#include "wirelace/core/ProcessStarter.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "wirelace/core/TextConversion.h"

namespace wirelace {

namespace {

std::vector<std::string> splitArguments(const std::string& line)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
        } else {
            current.push_back(c);
            inArgument = true;
        }
    }
    if (inArgument) {
        arguments.push_back(current);
    }
    return arguments;
}

// Marks every descriptor above the standard three close-on-exec, so the program inherits
// none of the host's sockets and files. Runs in the forked child: system calls only.
void closeHostDescriptorsOnExec()
{
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    rlimit limit {};
    const int highest = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        ? static_cast<int>(limit.rlim_cur)
        : 65536;
    for (int fd = 3; fd < highest; ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

void reportFailure(int to)
{
    const int failure = errno;
    const ssize_t ignored = ::write(to, &failure, sizeof failure);
    (void)ignored;
}

pid_t plainFork()
{
    return ::fork();
}

} // namespace

bool startProcess(const std::u16string& applicationPath, const std::u16string& commandLine)
{
    return startProcess(applicationPath, commandLine, &plainFork);
}

bool startProcess(const std::u16string& applicationPath, const std::u16string& commandLine, ForkCall fork)
{
    std::string program = wideToNarrow(applicationPath);
    std::vector<std::string> arguments = splitArguments(wideToNarrow(commandLine));
    if (arguments.empty()) {
        if (program.empty()) {
            return false;
        }
        arguments.push_back(program);
    }
    bool searchPath = program.empty();
    if (searchPath) {
        program = arguments.front();
    }
    // Everything the children need is prepared before forking.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    // The children report a failed fork or exec through this pipe; a successful exec
    // closes it, so reading it to the end with nothing in it means the program runs.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // The intermediate child exits at once, so the program is never our zombie.
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild < 0) {
            reportFailure(report[1]);
            _exit(127);
        }
        if (grandchild > 0) {
            _exit(0);
        }
        setsid();
        closeHostDescriptorsOnExec();
        if (searchPath) {
            execvp(program.c_str(), argv.data());
        } else {
            execv(program.c_str(), argv.data());
        }
        reportFailure(report[1]);
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    int failure = 0;
    ssize_t got;
    do {
        got = read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    const bool childWentWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return got == 0 && childWentWell;
}

} // namespace wirelace
