// Whole-file text reading and atomic writing on POSIX file descriptors.
#include "engine/storage/TextFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Reads whole files and replaces them through a temporary written beside the target: write, flush,
// close, rename, then flush the directory. A crash before the rename leaves the old file in place,
// and the leftover temporary carries its writer's process id, which lets a later cleanup recognise
// it. Failures come back as messages built from the errno value passed in here.
IoError SystemError(std::string_view what, const std::filesystem::path& path, int error) {
    return IoError{std::string(what) + " " + path.string() + ": " + std::strerror(error)};
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // Copying is disabled because two owners would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded (a failed close can mean lost data).
    bool Close() {
        const int fd = fd_;
        // Cleared before closing, so the destructor does not close the number again, even after a
        // failed close.
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// One write may accept only part of the text, so the loop drops the accepted bytes and continues
// with the rest. Interrupted calls are retried; other errors leave errno for the caller.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Temporaries are named "<file>.tmp-<pid>-<counter>", so an abandoned one can be told by its process.
constexpr std::string_view kTemporaryInfix = ".tmp-";

// The process id separates processes and the counter separates calls within one. The name extends
// the full file path, keeping the temporary in the same directory, as the rename needs.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = file;
    temporary += std::string(kTemporaryInfix) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temporary;
}

// True only when the system reports that no such process exists. Empty text or a non-digit gives
// false, so files with unfamiliar names are kept.
bool ProcessIsGone(std::string_view pidText) {
    long pid = 0;
    for (const char digit : pidText) {
        if (digit < '0' || digit > '9' || pid > 1'000'000'000) {
            return false;
        }
        pid = pid * 10 + (digit - '0');
    }
    // Signal 0 delivers nothing and only probes. A process we may not signal fails with EPERM, not
    // ESRCH, and so counts as alive. Zero is excluded because kill would take it as our own
    // process group.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A rename changes the directory, not the file's data, so it needs its own flush to survive a
// power loss.
IoStatus SyncDirectoryOf(const std::filesystem::path& file) {
    std::filesystem::path directory = file.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) {
        return SystemError("cannot open directory", directory, errno);
    }
    if (::fsync(fd.Get()) != 0) {
        return SystemError("cannot flush directory", directory, errno);
    }
    return {};
}

}  // namespace

IoResult<std::string> ReadTextFile(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        return SystemError("cannot open", file, errno);
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return SystemError("cannot read", file, errno);
        }
        // Zero bytes means end of file; an empty file therefore gives an empty string, not an
        // error.
        if (count == 0) {
            return text;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
}

IoStatus WriteTextFileAtomic(const std::filesystem::path& file, std::string_view text) {
    const std::filesystem::path temporary = TemporaryPathFor(file);
    // O_EXCL refuses an existing file, so another writer's temporary is never overwritten.
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!fd.Valid()) {
        return SystemError("cannot create", temporary, errno);
    }
    const auto fail = [&](std::string_view what) {
        // Saved first, since unlink may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        return SystemError(what, temporary, error);
    };
    if (!WriteAll(fd.Get(), text)) {
        return fail("cannot write");
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    if (::fsync(fd.Get()) != 0) {
        return fail("cannot flush");
    }
    if (!fd.Close()) {
        return fail("cannot close");
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return SystemError("cannot replace", file, error);
    }
    // By now the new content is in place; an error here concerns only the durability of the
    // rename.
    return SyncDirectoryOf(file);
}

int RemoveAbandonedTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + std::string(kTemporaryInfix);
    std::filesystem::path directory = file.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    std::error_code error;
    int removed = 0;
    // A directory that cannot be opened yields no entries, so the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // For "Preferences.json.tmp-412-0" the rest is "412-0", and the part before the dash,
        // "412", is the process id to probe.
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        if (ProcessIsGone(rest.substr(0, rest.find('-'))) && std::filesystem::remove(entry.path(), error)) {
            ++removed;
        }
    }
    return removed;
}

// Tries ".bad", then ".bad2" up to ".bad999", and takes the first free name. The existence check
// matters because rename would silently replace an earlier copy.
IoResult<std::filesystem::path> MoveFileAside(const std::filesystem::path& file) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::filesystem::path aside = file;
        aside += attempt == 1 ? std::string(".bad") : ".bad" + std::to_string(attempt);
        std::error_code error;
        if (std::filesystem::exists(aside, error)) {
            continue;
        }
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            return SystemError("cannot move aside", file, errno);
        }
        return aside;
    }
    return IoError{"cannot move aside " + file.string() + ": too many earlier copies"};
}

}  // namespace engine
