// Answered(call): the wait of a task for an HttpCall to be done, checked once per frame.
//
//   const engine::HttpCall call = engine::HttpClient::Current().Get(url);
//   co_await engine::Answered(call);
//   use(call.Response());
//
// Build waits in a plain function like this one, not as a capturing lambda written inside the co_await
// expression: g++ 12 destroys such a lambda temporary twice, which frees what it captured.
#pragma once

#include "engine/core/TaskWait.h"
#include "engine/net/HttpClient.h"

namespace engine {

inline WaitUntil Answered(HttpCall call) {
    return WaitUntil([call = std::move(call)] { return call.Done(); });
}

}  // namespace engine
