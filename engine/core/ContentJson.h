// Reading a content file's JSON text, with the parser's position in the error. Internal to loading.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"

namespace engine {

ContentStatus ParseContentJson(std::string_view text, const std::string& file, nlohmann::json& out);
// A short, one-line picture of a value for error messages: scalars as written (long strings cut),
// arrays and objects by kind and size only, so hostile or huge values never flood or recurse.
std::string DescribeJson(const nlohmann::json& value);

// Reads the whole file; a missing or unreadable file is an error naming it.
ContentStatus ReadContentFile(const std::filesystem::path& file, std::string& out);

}  // namespace engine
