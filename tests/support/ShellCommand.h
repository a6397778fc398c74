// Runs a shell command line from a test and returns its standard output (standard error is dropped).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

// `status` gets the exit status (-1 when the command could not run or was killed).
inline std::string RunShellCommand(const std::string& command, int& status) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    std::string out;
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, got);
    }
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

}  // namespace testsupport
