// The one-line form of a content error.
#include "engine/core/ContentError.h"

namespace engine {

std::string ContentError::Message() const {
    if (entry.empty()) {
        return file + ": " + problem;
    }
    return file + ": " + entry + ": " + problem;
}

}  // namespace engine
