// Fuzz target: the marketplace service's answer text decoded as every answer envelope the client reads
// (query envelopes in Halvorn, mutation envelopes in the global namespace).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "marketplace/client/AnswerDecoder.h"
#include "marketplace/client/MutationEnvelopes.h"
#include "marketplace/client/QueryEnvelopes.h"

namespace {

template <class... Envelope>
void DecodeAs(std::string_view body) {
    (static_cast<void>(Halvorn::IsComplete(Halvorn::DecodeAnswer<Envelope>(body))), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    DecodeAs<Halvorn::Profile, Halvorn::GetAuction, Halvorn::GetAuctionbyGame, Halvorn::GetUserAuction,
             Halvorn::GetGameItembyGame, Halvorn::GetInventory, Halvorn::GetMyInventoryByGame,
             Halvorn::GetGameHighScorebyGame, ::CreateAuction, ::CancelAuction, ::Buyout, ::Bid,
             ::UpdateInventory, ::PushInventory, ::UpdateHighScore>(body);
    return 0;
}
