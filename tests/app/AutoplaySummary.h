// Reading the autopilot's summary lines ("autoplay campaign=0 mission=1 ... key=value ...") in tests.
#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace app::testing {

using SummaryLine = std::map<std::string, std::string>;

// The key=value fields of every summary line, in order.
inline std::vector<SummaryLine> SummaryLines(const std::string& out) {
    std::vector<SummaryLine> summaries;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("autoplay ", 0) != 0) {
            continue;
        }
        SummaryLine& fields = summaries.emplace_back();
        std::istringstream words(line.substr(9));
        for (std::string word; words >> word;) {
            const size_t equals = word.find('=');
            if (equals != std::string::npos) {
                fields[word.substr(0, equals)] = word.substr(equals + 1);
            }
        }
    }
    return summaries;
}

// A comma-separated list of counts ("0,2,1").
inline std::vector<int32_t> Counts(const std::string& text) {
    std::vector<int32_t> counts;
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        counts.push_back(std::stoi(item));
    }
    return counts;
}

}  // namespace app::testing
