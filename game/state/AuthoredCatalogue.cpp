// Reading the authored plane catalogue.
#include "game/state/AuthoredCatalogue.h"

#include "engine/storage/TextFile.h"

namespace game {

// Reads the whole file as text, decodes and validates it, then refuses a catalogue with no plane,
// which DecodeCatalogue accepts. Decoding errors gain the file path as a prefix, while a read
// error is passed on as it came.
engine::IoResult<AllPlane> LoadAuthoredCatalogue(const std::filesystem::path& file) {
    engine::IoResult<std::string> text = engine::ReadTextFile(file);
    if (!text) {
        return engine::IoError{text.Error()};
    }
    engine::IoResult<AllPlane> catalogue = DecodeCatalogue(text.Value());
    if (!catalogue) {
        return engine::IoError{file.string() + ": " + catalogue.Error()};
    }
    if (catalogue.Value().Plane.empty()) {
        return engine::IoError{file.string() + ": Plane: the catalogue has no plane"};
    }
    return catalogue;
}

}  // namespace game
