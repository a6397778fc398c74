// Content JSON parsing and file reading with one-line errors.
#include "engine/core/ContentJson.h"

#include <fstream>
#include <sstream>

namespace engine {

// Reads content files, parses their JSON and describes JSON values for messages, turning failures
// into a ContentStatus. When parsing throws, the assignment never happens and the output keeps its
// old value.
ContentStatus ParseContentJson(std::string_view text, const std::string& file, nlohmann::json& out) {
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // A syntax error or a number too large for any type. The parser's message is of the form
        // "[json.exception.parse_error.101] parse error at line 3, ...".
        std::string what = error.what();
        const std::size_t bracket = what.find("] ");
        return ContentError{
            file, "",
            "is not valid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2))};
    }
    return {};
}

std::string DescribeJson(const nlohmann::json& value) {
    constexpr std::size_t kLongestText = 60;
    if (value.is_array()) {
        return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size());
    }
    if (value.is_object()) {
        return value.empty() ? "an empty object" : "an object";
    }
    // Cutting at 60 bytes can split a multi-byte UTF-8 character; the replace handler substitutes
    // it, where the default handler would make dump throw.
    if (value.is_string() && value.get_ref<const std::string&>().size() > kLongestText) {
        return nlohmann::json(value.get_ref<const std::string&>().substr(0, kLongestText))
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
               "...";
    }
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ContentStatus ReadContentFile(const std::filesystem::path& file, std::string& out) {
    std::error_code error;
    // The error_code overload reports failure without throwing, and a directory also counts as
    // missing.
    if (!std::filesystem::is_regular_file(file, error)) {
        return ContentError{file.string(), "", "is missing"};
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests the file stream, not the string stream: inserting an empty file sets the fail bit on
    // `text` only, so an empty file reads successfully as empty text.
    if (!in) {
        return ContentError{file.string(), "", "cannot be read"};
    }
    out = text.str();
    return {};
}

}  // namespace engine
