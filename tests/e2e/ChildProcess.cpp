// ChildProcess: posix_spawn with a pipe on standard output; SIGTERM and waitpid on the way out.
#include "tests/e2e/ChildProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

// Start spawns a program and returns an object owning its process id and the read end of a pipe.
// ReadAllOutputAndWait drains that pipe and then reaps the child, while Stop, which the destructor
// also calls, ends and reaps it early. Both set pid_ to -1 once the child is reaped, as does
// Running, so a process id is not waited for or signalled twice. ListeningUrl and FreeLoopbackPort
// stand apart from the class and serve tests that start a service.
extern char** environ;

namespace e2e {

std::optional<ChildProcess> ChildProcess::Start(
    const std::string& program, const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& environment,
    const std::filesystem::path& directory, const std::optional<std::filesystem::path>& logFile) {
    std::vector<std::string> envText;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string line(*entry);
        // The "=" is part of the prefix, so an override of PATH drops "PATH=..." but keeps
        // "PATHEXT=...".
        const bool replaced = std::any_of(environment.begin(), environment.end(), [&](const auto& pair) {
            return line.rfind(pair.first + "=", 0) == 0;
        });
        if (!replaced) {
            envText.push_back(line);
        }
    }
    for (const auto& [name, value] : environment) {
        envText.push_back(name + "=" + value);
    }
    // The pointers are taken only after envText is complete, because a later push_back could move
    // the strings and leave them dangling. argText and argv below follow the same order.
    std::vector<char*> envp;
    for (auto& line : envText) {
        envp.push_back(line.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argText{program};
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : argText) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the started program; the dup2 below makes a copy
    // on standard output without that flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (logFile) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile->c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
    } else {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    }
    // File actions run in the order they were added, so a relative logFile is opened from the
    // test's own directory, before the change to `directory`.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent's write end is closed next whether or not the spawn worked; while it stayed open,
    // reading the pipe would never reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (failed != 0) {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }
    return ChildProcess(pid, pipeEnds[0]);
}

// The source is left with -1 in both fields, so its destructor neither signals the child nor
// closes the pipe.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), output_(std::exchange(other.output_, -1)) {}

ChildProcess::~ChildProcess() {
    Stop();
}

// Output is drained before waiting: a child blocked on a full pipe would never exit.
std::pair<std::string, int> ChildProcess::ReadAllOutputAndWait() {
    std::string output;
    char buffer[4096];
    for (;;) {
        if (output_ < 0) {
            break;  // standard output went to a log file
        }
        const ssize_t count = ::read(output_, buffer, sizeof buffer);
        if (count > 0) {
            output.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    int status = reapedStatus_;
    if (pid_ > 0) {
        ::waitpid(pid_, &status, 0);  // not already reaped by Running()
    }
    pid_ = -1;
    // A normal exit gives its code, 0 to 255. Death by a signal gives -1, and so does the initial
    // reapedStatus_ of -1, which does not count as a normal exit.
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// May be called repeatedly, since each part runs only while its field is still valid. It blocks
// until the child has exited.
void ChildProcess::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
    }
}

bool ChildProcess::Running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    // With WNOHANG, waitpid returns 0 at once while the child runs and its id once it has ended.
    // That call reaps the child, so the status must be kept here.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        reapedStatus_ = status;  // for ReadAllOutputAndWait
        return false;
    }
    return true;
}

// Gives the rest of the first line holding the marker. A log that does not exist yet yields
// nothing, so callers can ask again.
std::optional<std::string> ListeningUrl(const std::filesystem::path& log, const std::string& service) {
    std::ifstream stream(log);
    std::string line;
    const std::string marker = service + " listening on ";
    while (std::getline(stream, line)) {
        if (const auto at = line.find(marker); at != std::string::npos) {
            return line.substr(at + marker.size());
        }
    }
    return std::nullopt;
}

int FreeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back. The socket is
    // closed before returning so a service can bind the port, and 0 is returned if a step fails.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(probe);
    return port;
}

}  // namespace e2e
