// Same-run ratios for the benches that measure our code beside a bare floor: a console reporter that
// keeps each benchmark's time per iteration (the mean when repeated) and its counters, by its name and,
// when it has arguments, "name/args", and prints at the end each listed pair's ratio, or the ratio a
// benchmark measured itself (a counter, for benches that time both sides in turn).
#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Ratio {
    std::string ours;       // benchmark name (or "name/args")
    std::string floor;      // the bare floor measured beside it
    std::string label;      // printed as "<label> = <ratio>"
    std::string aim;        // printed after the ratio when set, e.g. "(aim: at most 1.5)"
    std::string counter{};  // when set, the ratio is this counter of `ours` and `floor` is not used
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean") {
                const std::string name = run.run_name.function_name;
                const std::string key = run.run_name.args.empty() ? name : name + "/" + run.run_name.args;
                nanoseconds_[key] = run.GetAdjustedRealTime();
                for (const auto& [counter, value] : run.counters) {
                    counters_[key + "#" + counter] = value.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : ratios_) {
            double value = 0.0;
            if (!ratio.counter.empty()) {
                value = counters_[ratio.ours + "#" + ratio.counter];
            } else if (const double floor = nanoseconds_[ratio.floor]; floor > 0.0) {
                value = nanoseconds_[ratio.ours] / floor;
            }
            if (value > 0.0) {
                std::cout << ratio.label << " = " << value << (ratio.aim.empty() ? "" : " ") << ratio.aim
                          << '\n';
            }
        }
    }

  private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> nanoseconds_;
    std::map<std::string, double> counters_;  // "name/args#counter"
};

// The bench's main: runs the registered benchmarks through `reporter`.
inline int RunWithRatios(int argc, char** argv, RatioReporter reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
