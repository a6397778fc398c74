// CurlTransport: HttpTransport on one libcurl multi handle. TLS peers and host names are always
// verified; only http and https are spoken; redirects are not followed.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/config/Settings.h"
#include "engine/net/HttpTransport.h"

namespace engine {

struct CurlTransportOptions {
    std::string caFile;  // extra trust anchors (our own test CA); empty: the system's store

    // "tls.caFile".
    static CurlTransportOptions FromSettings(const Settings& settings);
};

class CurlTransport final : public HttpTransport {
  public:
    explicit CurlTransport(CurlTransportOptions options = {});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void Start(HttpTransferId id, const HttpRequest& request) override;
    void Advance(HttpFinished& finished) override;
    void Cancel(HttpTransferId id) override;

    struct Transfer;

  private:
    CurlTransportOptions options_;
    void* multi_;  // CURLM*, kept out of this header
    std::unordered_map<HttpTransferId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
