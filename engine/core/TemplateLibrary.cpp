// TemplateLibrary: reading the template files.
#include "engine/core/TemplateLibrary.h"

#include <algorithm>

#include "engine/core/ContentJson.h"

namespace engine {

// Defined here, where the JSON type is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
TemplateLibrary::Entry::~Entry() = default;
TemplateLibrary::TemplateLibrary() = default;
TemplateLibrary::~TemplateLibrary() = default;

// Stops at the first failing file; templates added before it in sorted order stay in the library.
ContentStatus TemplateLibrary::LoadDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        return {};
    }
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
        if (item.path().extension() == ".json") {
            files.push_back(item.path());
        }
    }
    std::sort(files.begin(), files.end());  // directory order is not stable across machines
    for (const auto& file : files) {
        std::string text;
        if (ContentStatus read = ReadContentFile(file, text); !read) {
            return read;
        }
        if (ContentStatus added = Add(file.stem().string(), text, file.string()); !added) {
            return added;
        }
    }
    return {};
}

ContentStatus TemplateLibrary::Add(std::string name, std::string_view jsonText, const std::string& file) {
    auto root = std::make_unique<nlohmann::json>();
    if (ContentStatus parsed = ParseContentJson(jsonText, file, *root); !parsed) {
        return parsed;
    }
    if (!root->is_object()) {
        return ContentError{file, "", "a template file holds one object ({ \"name\": ... })"};
    }
    auto entry = std::make_unique<Entry>();
    if (const auto pool = root->find("pool"); pool != root->end()) {
        // Accepts integers only, so 5.0 is refused, and testing the type first keeps get from
        // throwing on a string. The range is checked in 64 bits because 4294967297 narrowed to a
        // 32-bit int would become 1 and pass.
        if (!pool->is_number_integer() || pool->get<std::int64_t>() < 1 ||
            pool->get<std::int64_t>() > kMaxPool) {
            return ContentError{file, "pool",
                                "expected a whole number from 1 to " + std::to_string(kMaxPool)};
        }
        entry->pool = pool->get<int>();
        root->erase(pool);
    }
    entry->file = file;
    entry->root = std::move(root);
    // Replacing an entry destroys the old one, so a pointer from Find does not outlive an Add
    // under the same name, or Clear; adding other names leaves it valid.
    entries_[std::move(name)] = std::move(entry);
    return {};
}

const TemplateLibrary::Entry* TemplateLibrary::Find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.get();
}

// The names come out sorted, since the map is ordered by them.
std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
