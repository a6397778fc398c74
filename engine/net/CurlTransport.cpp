// CurlTransport: one easy handle per exchange on a shared multi handle, driven with zero waits.
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <cassert>
#include <mutex>

namespace engine {

// Runs HTTP exchanges on one curl multi handle without blocking the caller. Start sets up an easy
// handle and a Transfer that holds the memory curl points at while the exchange runs. Advance
// drives curl, which calls OnHeader and OnBody to fill the Transfer's response within its limit,
// and then turns each completed exchange into an entry of the finished list. The map owns the
// Transfers and curl holds raw pointers to them, so an easy handle is always taken off the multi
// handle before its Transfer is destroyed.
struct CurlTransport::Transfer {
    HttpTransferId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;
    std::size_t limit = 0;  // for the body, and again for the headers
    std::size_t headerBytes = 0;
    bool overLimit = false;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        curl_slist_free_all(headerList);
        curl_easy_cleanup(easy);
    }
};

namespace {

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransport::Transfer*>(user);
    const std::size_t bytes = size * count;
    // Counts the bytes really received, so it also holds for an answer that declares no length.
    // With a limit of 10 and 8 bytes stored, a chunk of 2 is taken and a chunk of 3 is refused
    // whole.
    if (transfer.response.body.size() + bytes > transfer.limit) {
        transfer.overLimit = true;
        return 0;  // makes curl end the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

std::string TrimmedText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // Some character is known to be no blank by now, so find_last_not_of cannot fail here.
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransport::Transfer*>(user);
    auto& headers = transfer.response.headers;
    const std::string_view line(data, size * count);
    // Summed over the whole exchange: the clear() below empties the list for a new response but
    // leaves this count running.
    transfer.headerBytes += line.size();
    if (transfer.headerBytes > transfer.limit) {
        transfer.overLimit = true;
        return 0;  // an endless stream of headers ends like an oversized body
    }
    if (line.rfind("HTTP/", 0) == 0) {
        headers.clear();  // a new response begins (after an interim 100 Continue)
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // Split at the first colon only, so "Host: a:80" gives "Host" and "a:80". Lines without a
        // colon, such as the blank one that ends the headers, are passed over.
        headers.emplace_back(TrimmedText(line.substr(0, colon)), TrimmedText(line.substr(colon + 1)));
    }
    return size * count;
}

HttpFailure FailureOf(CURLcode code, bool overLimit) {
    // Has to come before the code: a callback that returned 0 shows up as a write error, which the
    // switch would report as Other.
    if (overLimit) {
        return HttpFailure::TooLarge;
    }
    switch (code) {
        case CURLE_OK:
            return HttpFailure::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::Timeout;
        // Curl's own check against CURLOPT_MAXFILESIZE_LARGE, which can stop a transfer on its
        // declared length before OnBody sees a byte.
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailure::TooLarge;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            return HttpFailure::Connection;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
            return HttpFailure::Tls;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpFailure::BadRequest;
        default:
            return HttpFailure::Other;
    }
}

}  // namespace

CurlTransportOptions CurlTransportOptions::FromSettings(const Settings& settings) {
    return CurlTransportOptions{settings.GetString("tls.caFile")};
}

CurlTransport::CurlTransport(CurlTransportOptions options) : options_(std::move(options)) {
    InitialiseCurlOnce();
    multi_ = curl_multi_init();
    assert(multi_ && "curl_multi_init failed");
}

CurlTransport::~CurlTransport() {
    for (auto& [id, transfer] : transfers_) {
        // Curl wants easy handles removed before they are cleaned up, which clearing the map does,
        // and the multi handle cleaned up last.
        curl_multi_remove_handle(Multi(multi_), transfer->easy);
    }
    transfers_.clear();
    curl_multi_cleanup(Multi(multi_));
}

void CurlTransport::Start(HttpTransferId id, const HttpRequest& request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    // With a limit of 0 even the first header line is too much, so callers are expected to set
    // one; HttpClient::Send fills in its default.
    transfer->limit = request.maxResponseBytes.value_or(0);
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals, which do not mix with other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
    }
    // Curl takes 0 as no time limit at all.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(request.timeout.value_or(std::chrono::milliseconds(0)).count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->limit));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    if (request.method == HttpMethod::Post) {
        // Curl does not copy what CURLOPT_POSTFIELDS points at, so the body is kept in the
        // Transfer, and the pointer is taken from that copy and not from `request`.
        transfer->requestBody = request.body;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->requestBody.size()));
        // No interim "100 Continue" round trip for larger bodies.
        transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
    }
    for (const auto& [name, value] : request.headers) {
        // Curl reads "Name:" with nothing after it as an order to leave the header out; "Name;"
        // sends it with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
    }
    // The list is not copied either, so it is freed only with the Transfer.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    // Lets Advance get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_multi_add_handle(Multi(multi_), easy);
    // Moving the unique_ptr leaves the Transfer at its address, so the pointers given to curl
    // above stay valid.
    transfers_.emplace(id, std::move(transfer));
}

void CurlTransport::Advance(HttpFinished& finished) {
    int running = 0;
    // Does the work that is ready now and returns without waiting for the network.
    curl_multi_perform(Multi(multi_), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Copied out because the message is no longer valid once its handle is removed from the
        // multi handle.
        const CURLcode code = message->data.result;
        HttpResponse response = std::move(transfer->response);
        response.failure = FailureOf(code, transfer->overLimit);
        if (response.Answered()) {
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
        } else {
            // The most telling text wins: our own limit, then the detail curl wrote for this
            // transfer, then its general text for the code. errorText starts zeroed, so an empty
            // one means curl wrote nothing.
            response.error = transfer->overLimit
                                 ? "answer larger than " + std::to_string(transfer->limit) + " bytes"
                             : transfer->errorText[0] ? std::string(transfer->errorText)
                                                      : std::string(curl_easy_strerror(code));
            // A failed exchange hands on neither a status nor the part of the answer that had
            // arrived.
            response.status = 0;
            response.body.clear();
            response.headers.clear();
        }
        curl_multi_remove_handle(Multi(multi_), transfer->easy);
        // A copy, since erase destroys the Transfer that holds the id.
        const HttpTransferId id = transfer->id;
        transfers_.erase(id);
        finished.emplace_back(id, std::move(response));
    }
}

void CurlTransport::Cancel(HttpTransferId id) {
    const auto found = transfers_.find(id);
    if (found == transfers_.end()) {
        // An exchange that has already finished or was never started is no error here.
        return;
    }
    curl_multi_remove_handle(Multi(multi_), found->second->easy);
    transfers_.erase(found);
}

}  // namespace engine
