// ContentError: a problem in an authored content file, named by file and entry, e.g.
//   content/scene/Main.json: objects[2]/Player.components[0](PlayerPlane).Speed: expected a number
// Loading returns a ContentStatus; the app prints the one line and exits with status 2.
#pragma once

#include <optional>
#include <string>

namespace engine {

struct ContentError {
    std::string file;
    std::string entry;  // where in the file; empty when the problem is the whole file
    std::string problem;

    std::string Message() const;  // "file: entry: problem" (or "file: problem")
};

class [[nodiscard]] ContentStatus {
  public:
    ContentStatus() = default;
    ContentStatus(ContentError error) : error_(std::move(error)) {}

    bool Ok() const { return !error_; }
    explicit operator bool() const { return Ok(); }
    const ContentError& Error() const { return *error_; }

  private:
    std::optional<ContentError> error_;
};

}  // namespace engine
