// One SRP client computation of a sign-in, as the reference JavaScript client does it: A = g^a, then
// u, x, S, the derived key and the claim signature, on the full-size known-answer inputs. The matching
// JavaScript measurement is services/bench/srp-bench.js, which runs this benchmark beside its own and
// prints the ratio.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "marketplace/accounts/SrpSignIn.h"

namespace {

struct Inputs {
    std::string poolName, a, password;
    Halvorn::PasswordVerifierChallenge challenge;
};

Inputs FullSizeCase() {
    std::ifstream file(SKYWARD_SRP_KNOWN_ANSWERS);
    if (!file)
        throw std::runtime_error("cannot open the SRP known answers");
    const auto table = nlohmann::json::parse(file);
    for (const auto& entry : table.at("cases")) {
        if (entry.at("a").get<std::string>().size() < 200)
            continue;
        return Inputs{entry.at("poolName"),
                      entry.at("a"),
                      entry.at("password"),
                      {entry.at("salt"), entry.at("expected").at("B"), entry.at("secretBlock"),
                       entry.at("userIdForSrp")}};
    }
    throw std::runtime_error("no full-size case in the SRP known answers");
}

void SrpClientComputation(benchmark::State& state) {
    const auto inputs = FullSizeCase();
    const auto secret = *Halvorn::BigNumber::FromHex(inputs.a);
    const auto when = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 56);
    for (auto _ : state) {
        const auto signIn = Halvorn::SrpSignIn::WithSecret(inputs.poolName, secret);
        auto answer = signIn.Answer(inputs.challenge, inputs.password, when);
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(SrpClientComputation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
