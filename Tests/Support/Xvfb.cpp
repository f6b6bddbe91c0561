/*
 * Starts an Xvfb child process, learns its display number through a pipe and puts it in DISPLAY
 * for code that connects later. The constructor reports failure by leaving the display empty, and
 * the destructor ends and reaps the child.
 */
#include "Xvfb.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace corvelle::test {

namespace {

// Reads the display number that -displayfd writes once the server accepts connections.
QString readDisplay(int fd) {
    constexpr int timeoutMs = 20000;
    QByteArray text;
    while (!text.contains('\n')) {
        pollfd poller{fd, POLLIN, 0};
        // The 20 seconds apply to each wait for more bytes; a timeout or an error gives up with an
        // empty display.
        if (::poll(&poller, 1, timeoutMs) <= 0) {
            return {};
        }
        char buffer[32];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return {};
        }
        text.append(buffer, got);
    }
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? QStringLiteral(":%1").arg(number) : QString();
}

} // namespace

Xvfb::Xvfb() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    const int childFd = 3;
    const std::string fdText = std::to_string(childFd);
    std::vector<std::string> arguments{"Xvfb",        "-displayfd", fdText, "-screen",   "0",
                                       "1280x800x24", "-nolisten",  "tcp",  "-terminate"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on descriptor 3 stays open across exec, while the pipe's own ends close there.
    posix_spawn_file_actions_adddup2(&actions, fds[1], childFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return;
    }
    // Stored before the display is known, so the destructor also ends a server that never reported
    // one.
    pid_ = pid;
    // The parent's write end is closed by now, so a server that exits early gives end of file here
    // instead of the full timeout.
    display_ = readDisplay(fds[0]);
    ::close(fds[0]);
    if (!display_.isEmpty()) {
        ::setenv("DISPLAY", display_.toLocal8Bit().constData(), 1);
    }
}

Xvfb::~Xvfb() {
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGTERM);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace corvelle::test
