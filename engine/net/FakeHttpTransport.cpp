// FakeHttpTransport: scripted replies, applied in Advance like a real transport would.
#include "engine/net/FakeHttpTransport.h"

#include <algorithm>

namespace engine {

// Plays scripted replies in place of a network. Start records the request and settles its reply at
// once, applying the handler, an injected failure, the truncation and the size limit in that
// order. Advance only decides when a waiting reply comes out, and Cancel drops it before that.
FakeHttpReply FakeHttpReply::Answer(long status, std::string body, HttpHeaders headers) {
    FakeHttpReply reply;
    reply.response.status = status;
    reply.response.body = std::move(body);
    reply.response.headers = std::move(headers);
    return reply;
}

FakeHttpReply FakeHttpReply::Fail(HttpFailure failure, std::string error) {
    FakeHttpReply reply;
    reply.response = HttpResponse::Failed(failure, std::move(error));
    return reply;
}

void FakeHttpTransport::FailRequest(std::size_t n, HttpFailure failure) {
    failures_[n] = failure;
}

void FakeHttpTransport::Start(HttpTransferId id, const HttpRequest& request) {
    requests_.push_back(request);
    FakeHttpReply reply = handler_ ? handler_(request) : FakeHttpReply::Answer(200, "");
    // The request is already recorded, so the size is its number counting from 1. Only the
    // response is replaced: the handler has run, and its delay or hang still applies.
    if (const auto failure = failures_.find(requests_.size()); failure != failures_.end()) {
        reply.response = HttpResponse::Failed(
            failure->second, "injected failure of request " + std::to_string(requests_.size()));
    }
    if (reply.truncateTo && reply.response.body.size() > *reply.truncateTo) {
        reply.response.body.resize(*reply.truncateTo);
    }
    // Measured after the cut, so 10 bytes truncated to 4 pass a limit of 5.
    const std::size_t limit = request.maxResponseBytes.value_or(reply.response.body.size());
    if (reply.response.Answered() && reply.response.body.size() > limit) {
        reply.response = HttpResponse::Failed(HttpFailure::TooLarge,
                                              "answer larger than " + std::to_string(limit) + " bytes");
    }
    inFlight_.push_back(Transfer{id, std::move(reply)});
}

void FakeHttpTransport::Advance(HttpFinished& finished) {
    std::deque<Transfer> waiting;
    for (auto& transfer : inFlight_) {
        // A delay of 2 is held back by two calls and delivered by the third.
        if (transfer.reply.hang || transfer.reply.delayPolls-- > 0) {
            waiting.push_back(std::move(transfer));
        } else {
            finished.emplace_back(transfer.id, std::move(transfer.reply.response));
        }
    }
    inFlight_ = std::move(waiting);
}

void FakeHttpTransport::Cancel(HttpTransferId id) {
    std::erase_if(inFlight_, [id](const Transfer& transfer) { return transfer.id == id; });
}

}  // namespace engine
