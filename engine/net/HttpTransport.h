// HttpTransport: the seam under HttpClient. The real one drives libcurl; tests use FakeHttpTransport to
// answer, fail, delay or truncate exchanges without a network.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/net/HttpMessage.h"

namespace engine {

using HttpTransferId = std::uint64_t;
using HttpFinished = std::vector<std::pair<HttpTransferId, HttpResponse>>;

class HttpTransport {
  public:
    virtual ~HttpTransport() = default;

    // Begins an exchange; `request` has its timeout and size limit set. Never blocks.
    virtual void Start(HttpTransferId id, const HttpRequest& request) = 0;
    // Moves every exchange on without waiting and appends those that ended to `finished`.
    virtual void Advance(HttpFinished& finished) = 0;
    // Drops an exchange; it is not reported by Advance afterwards.
    virtual void Cancel(HttpTransferId id) = 0;
};

}  // namespace engine
