#include "wirelace/core/ProcessStarter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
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

} // namespace

bool startProcess(const std::u16string& applicationPath, const std::u16string& commandLine)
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

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // The intermediate child exits at once, so the program is never our zombie.
        close(report[0]);
        if (fork() != 0) {
            _exit(0);
        }
        setsid();
        if (searchPath) {
            execvp(program.c_str(), argv.data());
        } else {
            execv(program.c_str(), argv.data());
        }
        int failure = errno;
        ssize_t ignored = write(report[1], &failure, sizeof failure);
        (void)ignored;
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
    return got == 0;
}

} // namespace wirelace
