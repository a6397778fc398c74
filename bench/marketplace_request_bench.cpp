// Building the request of the game's inventory push (22 deltas rendered as inline arguments, the
// document text, the 7-bit ASCII body) beside nlohmann::json writing a body of the same text in the
// same run: the ratio is the cost of our rendering and escaping against a general JSON writer.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "marketplace/client/GraphQLClient.h"
#include "marketplace/client/RecordVariables.h"

namespace {

constexpr std::string_view kPushInventory = "mutation pushInventory {\n    pushInventory\n}\n";

std::vector<Halvorn::InventoryDelta> TwentyTwoDeltas() {
    std::vector<Halvorn::InventoryDelta> deltas;
    for (int i = 0; i < 22; ++i) {
        deltas.push_back({"01GR2BHBBSG7N0DTVY24N63C" + std::string(1, char('A' + i)) + "Y", 1000 + i * 37});
    }
    return deltas;
}

Halvorn::GraphQLDocument Document() {
    Halvorn::GraphQLDocumentError error;
    return Halvorn::GraphQLDocument::Parse(kPushInventory, error).value();
}

void BM_PushInventoryRequestBody(benchmark::State& state) {
    const auto deltas = TwentyTwoDeltas();
    auto document = Document();
    for (auto _ : state) {
        document.SetArguments(Halvorn::GraphQLVariables()
                                  .Add("gameId", "01GQ7SKYWARD0SA1VAGE000000")
                                  .Add("inventoryDelta", Halvorn::ToGraphQLValue(deltas)));
        std::string body = Halvorn::RequestBody(document.Text());
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_PushInventoryRequestBody);

// The same body text written by a general JSON writer, from text already rendered.
void BM_BareJsonDumpOfTheSameBody(benchmark::State& state) {
    auto document = Document();
    document.SetArguments(Halvorn::GraphQLVariables()
                              .Add("gameId", "01GQ7SKYWARD0SA1VAGE000000")
                              .Add("inventoryDelta", Halvorn::ToGraphQLValue(TwentyTwoDeltas())));
    const std::string text = document.Text();
    for (auto _ : state) {
        nlohmann::json body;
        body["query"] = text;
        std::string dumped = body.dump(-1, ' ', true);
        benchmark::DoNotOptimize(dumped);
    }
}
BENCHMARK(BM_BareJsonDumpOfTheSameBody);

}  // namespace

BENCHMARK_MAIN();
