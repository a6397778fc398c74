// One SRP client computation of a sign-in, as the reference JavaScript client does it: A = g^a, then
// u, x, S, the derived key and the claim signature, on the full-size known-answer inputs. The matching
// JavaScript measurement is services/bench/srp-bench.js, which runs this benchmark beside its own and
// prints the ratio.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "marketplace/accounts/PrimePower.h"
#include "marketplace/accounts/SrpMath.h"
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

// The dearest step alone: a power of a full-size base to a full-size secret exponent, on the path this
// processor takes and through OpenSSL's constant-time exponentiation, side by side.
void PowerOfFullSizeSecret(benchmark::State& state, bool generalPath) {
    const auto inputs = FullSizeCase();
    const auto base = *Halvorn::BigNumber::FromHex(inputs.challenge.serverPublic);
    const auto exponent = *Halvorn::BigNumber::FromHex(inputs.a);
    for (auto _ : state) {
        auto power = generalPath ? Halvorn::PrimePowerWithOpenSsl(base, exponent)
                                 : Halvorn::PrimePower(base, exponent, 1024);
        benchmark::DoNotOptimize(power);
    }
    state.SetLabel(generalPath ? "OpenSSL"
                               : (Halvorn::PrimePowerUsesVectorUnit() ? "52-bit vector limbs"
                                                                      : "OpenSSL (no vector unit)"));
}
BENCHMARK_CAPTURE(PowerOfFullSizeSecret, ours, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PowerOfFullSizeSecret, openssl, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
