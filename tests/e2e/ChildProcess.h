// ChildProcess: a program started by an end-to-end test (the local services, their development tools),
// with its standard output captured. The process is stopped and reaped when the object goes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class ChildProcess {
  public:
    // Starts `program` with `arguments`, the test's environment plus `environment`, in `directory`.
    // Standard output goes to `logFile` when given (for long-running services, so a full pipe never
    // stalls them), otherwise to a pipe read by ReadAllOutputAndWait. Standard error stays the test's.
    static std::optional<ChildProcess> Start(
        const std::string& program, const std::vector<std::string>& arguments,
        const std::vector<std::pair<std::string, std::string>>& environment,
        const std::filesystem::path& directory,
        const std::optional<std::filesystem::path>& logFile = std::nullopt);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    // Reads standard output (unless it goes to a log file) until the process closes it, then waits for
    // the exit status (or gives the one Running() saw).
    std::pair<std::string, int> ReadAllOutputAndWait();
    // Asks the process to end (SIGTERM) and reaps it.
    void Stop();
    bool Running();

  private:
    ChildProcess(pid_t pid, int output) : pid_(pid), output_(output) {}

    pid_t pid_ = -1;
    int output_ = -1;
    int reapedStatus_ = -1;  // the wait status Running() took when it saw the process end
};

// The address a service process wrote to its log as "<service> listening on <url>", once it has.
std::optional<std::string> ListeningUrl(const std::filesystem::path& log, const std::string& service);

// A loopback TCP port that was free a moment ago.
int FreeLoopbackPort();

}  // namespace e2e
