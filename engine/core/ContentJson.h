// Reading a content file's JSON text, with the parser's position in the error. Internal to loading.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"

namespace engine {

ContentStatus ParseContentJson(std::string_view text, const std::string& file, nlohmann::json& out);
// Reads the whole file; a missing or unreadable file is an error naming it.
ContentStatus ReadContentFile(const std::filesystem::path& file, std::string& out);

}  // namespace engine
