// Decoding a page of ten lots, as the browse list receives it, beside a bare JSON parse of the same
// text in the same run: the ratio is the cost of matching members and filling the records.
#include <benchmark/benchmark.h>

#include <string>

#include "marketplace/client/AnswerDecoder.h"
#include "marketplace/client/QueryEnvelopes.h"

namespace {

// The ten lots share one shape and differ only by the digit i. Since i stays below 10, n is one
// character wherever it is spliced into an id or a date; an eleventh lot would need other padding
// there.
std::string PageOfTenLots() {
    std::string lots;
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            lots += ",";
        }
        const std::string n = std::to_string(i);
        // Lot 3, for example, gets bid 3.5, buyout 35.25 (3 * 10 + 5, then ".25") and quantity 3.
        lots +=
            R"({"id":"01HAUCTION0000000000000)" + n + R"(","bid":)" + n + R"(.5,"buyout":)" +
            std::to_string(i * 10 + 5) + R"(.25,"quantity":)" + n + R"(,"createdAt":"2026-01-0)" + n +
            R"(T10:00:00.000Z","expiration":"2026-01-1)" + n + R"(T10:00:00.000+02:00",)" +
            R"("sellerProfile":{"id":"seller-)" + n + R"(","screenName":"ace)" + n +
            R"(","name":"Seller","title":"Trader","buyCount":12,"buyAmount":340.5,"soldCount":7,)" +
            R"("soldAmount":99.75,"postedAuctionsCount":3,"createdAt":"2025-05-05T00:00:00Z",)" +
            R"("imageUrl":"http://127.0.0.1:4100/images/p.png","backgroundImageUrl":"http://127.0.0.1/b.png"},)" +
            R"("highBidderProfile":null,)" +
            R"("gameItem":{"itemId":"01GR2BHBBSG7N0DTVY24N63CWY","itemName":"Plane Engine",)" +
            R"("gameName":"Skyward Salvage","description":"A used plane engine.",)" +
            R"("imageUrl":"http://127.0.0.1:4100/images/plane-engine.png"}})";
    }
    return R"({"data":{"getAuctions":{"nextToken":"eyJwYWdlIjoyfQ==","auctions":[)" + lots + "]}}}";
}

void BM_DecodePageOfTenLots(benchmark::State& state) {
    const std::string body = PageOfTenLots();
    // Decoded once before timing, so a page that no longer decodes stops the benchmark with an
    // error rather than giving a time for the failure path. IsComplete is tested first because the
    // size check dereferences the nested optionals.
    const auto check = Halvorn::DecodeAnswer<Halvorn::GetAuction>(body);
    if (!Halvorn::IsComplete(check) || check->data->getAuctions->auctions->size() != 10) {
        state.SkipWithError("the page does not decode to ten lots");
        return;
    }
    for (auto _ : state) {
        // The page is made and destroyed inside the loop, so freeing its records counts towards
        // the time.
        auto page = Halvorn::DecodeAnswer<Halvorn::GetAuction>(body);
        benchmark::DoNotOptimize(page);
    }
    // Both benchmarks count the same body once per iteration, which makes their bytes per second
    // comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_DecodePageOfTenLots);

void BM_ParseOnlyPageOfTenLots(benchmark::State& state) {
    const std::string body = PageOfTenLots();
    for (auto _ : state) {
        auto json = Halvorn::ParseAnswer(body);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseOnlyPageOfTenLots);

}  // namespace

BENCHMARK_MAIN();
