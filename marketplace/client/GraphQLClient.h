// GraphQLClient: the marketplace's GraphQL client asset. It holds the service endpoint, the named query
// documents by kind (authored in content/graphql, one file per document) and the player's access token,
// and turns a document into the request that goes on the wire.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "marketplace/client/GraphQLDocument.h"

namespace Halvorn {

// A document file that could not be used; the other documents load all the same.
struct GraphQLLoadProblem {
    std::filesystem::path file;
    std::string message;

    std::string Describe() const;
};

// Everything the transport needs to send one marketplace request.
struct GraphQLRequest {
    std::string url;
    engine::HttpHeaders headers;
    std::string body;  // 7-bit ASCII JSON: {"query":"<document text>"}
};

class GraphQLClient {
  public:
    GraphQLClient() = default;
    GraphQLClient(const GraphQLClient&) = delete;
    GraphQLClient& operator=(const GraphQLClient&) = delete;

    void SetEndpoint(std::string url) { endpoint_ = std::move(url); }
    const std::string& Endpoint() const { return endpoint_; }

    // The token may be stored from the sign-in's worker thread while the main thread builds requests, so
    // it is swapped atomically as a whole.
    void SetAccessToken(std::string token);
    std::string AccessToken() const;

    // Adds a document to the list of its kind; a second document of the same name and kind is refused.
    bool AddDocument(GraphQLDocument document);
    // Replaces the documents by those of every *.graphql file of `directory`, read in name order. Files
    // that cannot be read or parsed are reported and skipped.
    std::vector<GraphQLLoadProblem> LoadDirectory(const std::filesystem::path& directory);

    // A copy of the document, so that setting its arguments touches only one request.
    std::optional<GraphQLDocument> Find(const std::string& name, GraphQLKind kind) const;
    std::size_t DocumentCount(GraphQLKind kind) const;

    // POST to the endpoint with Content-Type "application/json" and, when a token is stored,
    // Authorization carrying the token exactly as stored.
    GraphQLRequest BuildRequest(const GraphQLDocument& document) const;
    // Sends the document's request and returns at once; the call completes in a later Poll of `http`.
    // No answer within `timeout` ends the call as a failure.
    engine::HttpCall Post(const GraphQLDocument& document, engine::HttpClient& http,
                          std::chrono::milliseconds timeout) const;

  private:
    std::string endpoint_;
    std::atomic<std::shared_ptr<const std::string>> accessToken_{std::make_shared<const std::string>()};
    std::map<GraphQLKind, std::map<std::string, GraphQLDocument>> documents_;
};

// {"query":"<text>"} with the text as a JSON string in 7-bit ASCII (\u escapes outside ASCII).
std::string RequestBody(const std::string& documentText);

}  // namespace Halvorn
