// GraphQLClient: document loading and lookup, the access token, and the request on the wire.
#include "marketplace/client/GraphQLClient.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "marketplace/client/JsonText.h"

namespace Halvorn {
namespace {

// Reads in binary mode, so line endings stay as stored. None means the file could not be opened or
// reading broke off; an empty file gives an empty string.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << stream.rdbuf();
    if (stream.bad()) {
        return std::nullopt;
    }
    return content.str();
}

}  // namespace

std::string GraphQLLoadProblem::Describe() const {
    return "query document " + file.string() + ": " + message;
}

void GraphQLClient::SetAccessToken(std::string token) {
    // The string is complete before the atomic store, so a reader on another thread gets the old
    // token or the new one, never a mix.
    accessToken_.store(std::make_shared<const std::string>(std::move(token)));
}

std::string GraphQLClient::AccessToken() const {
    // The loaded pointer keeps its string alive while it is copied, even if another token is
    // stored meanwhile. It is not null, because the member starts with an empty string.
    return *accessToken_.load();
}

bool GraphQLClient::AddDocument(GraphQLDocument document) {
    auto& ofKind = documents_[document.Kind()];
    // The name is copied out before the document is moved from. When the name is taken, emplace
    // keeps the earlier document and the result is false.
    const std::string name = document.Name();
    return ofKind.emplace(name, std::move(document)).second;
}

std::vector<GraphQLLoadProblem> GraphQLClient::LoadDirectory(const std::filesystem::path& directory) {
    // The old documents go first, so a folder that cannot be listed leaves the client with none.
    documents_.clear();
    std::vector<GraphQLLoadProblem> problems;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.path().extension() == ".graphql") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        problems.push_back({directory, "cannot list the folder: " + error.message()});
        return problems;
    }
    // Directory order is unspecified. Sorting makes the outcome repeatable: if a.graphql and
    // b.graphql hold the same name and kind, a.graphql is kept and b.graphql is reported.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto text = ReadWholeFile(file);
        if (!text) {
            problems.push_back({file, "cannot be read"});
            continue;
        }
        GraphQLDocumentError parseError;
        auto document = GraphQLDocument::Parse(*text, parseError);
        if (!document) {
            problems.push_back({file, parseError.message});
        } else if (!AddDocument(std::move(*document))) {
            problems.push_back({file, "another document of this kind already has this name"});
        }
    }
    return problems;
}

std::optional<GraphQLDocument> GraphQLClient::Find(const std::string& name, GraphQLKind kind) const {
    // Uses find because operator[] would insert an entry and cannot be called on a const map.
    const auto ofKind = documents_.find(kind);
    if (ofKind == documents_.end()) {
        return std::nullopt;
    }
    const auto found = ofKind->second.find(name);
    if (found == ofKind->second.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::size_t GraphQLClient::DocumentCount(GraphQLKind kind) const {
    const auto ofKind = documents_.find(kind);
    return ofKind == documents_.end() ? 0 : ofKind->second.size();
}

GraphQLRequest GraphQLClient::BuildRequest(const GraphQLDocument& document) const {
    GraphQLRequest request;
    request.url = endpoint_;
    request.headers.emplace_back("Content-Type", "application/json");
    // A token with control characters could smuggle further header lines, so it is not sent at all.
    auto token = AccessToken();
    // Check and header use the same copy of the token, whatever is stored meanwhile. Bytes are
    // taken as unsigned because a signed 0x80 would be -128 and fail the c < 0x20 test.
    const bool printable =
        std::none_of(token.begin(), token.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    if (!token.empty() && printable) {
        request.headers.emplace_back("Authorization", std::move(token));
    }
    request.body = RequestBody(document.Text());
    return request;
}

engine::HttpCall GraphQLClient::Post(const GraphQLDocument& document, engine::HttpClient& http,
                                     std::chrono::milliseconds timeout) const {
    GraphQLRequest request = BuildRequest(document);
    engine::HttpRequest post;
    post.method = engine::HttpMethod::Post;
    post.url = std::move(request.url);
    post.headers = std::move(request.headers);
    post.body = std::move(request.body);
    post.timeout = timeout;
    return http.Send(std::move(post));
}

std::string RequestBody(const std::string& documentText) {
    std::string body = "{\"query\":";
    // Escaping keeps quotes and line breaks inside the JSON string: the text query { a } gives
    // {"query":"query { a }"}.
    AppendJsonString(body, documentText, JsonCharacters::AsciiOnly);
    body += '}';
    return body;
}

}  // namespace Halvorn
