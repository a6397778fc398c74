// Same-run ratios for the benches that measure our code beside a bare floor: a console reporter that
// keeps each benchmark's time per iteration (the mean when repeated), by its name and, when it has
// arguments, "name/args", and prints at the end each listed pair's ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Ratio {
    std::string ours;   // benchmark name (or "name/args")
    std::string floor;  // the bare floor measured beside it
    std::string label;  // printed as "<label> = <ratio>"
    std::string aim;    // printed after the ratio when set, e.g. "(aim: at most 1.5)"
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean") {
                const std::string name = run.run_name.function_name;
                nanoseconds_[run.run_name.args.empty() ? name : name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : ratios_) {
            const double ours = nanoseconds_[ratio.ours];
            const double floor = nanoseconds_[ratio.floor];
            if (ours > 0.0 && floor > 0.0) {
                std::cout << ratio.label << " = " << ours / floor << (ratio.aim.empty() ? "" : " ")
                          << ratio.aim << '\n';
            }
        }
    }

  private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> nanoseconds_;
};

// The bench's main: runs the registered benchmarks through `reporter`.
inline int RunWithRatios(int argc, char** argv, RatioReporter reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
