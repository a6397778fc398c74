// Marks a measured loop for callgrind, so bench/instruction-ratio.sh can count the instructions of that
// loop alone (set-up, warm-up and the other benchmarks excluded). Outside valgrind these are a few
// no-op instructions; without valgrind's headers they are nothing.
#pragma once

#include <cstdint>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace bench {

// Counting starts from zero here.
inline void BeginCountedLoop() {
#ifdef CALLGRIND_ZERO_STATS
    CALLGRIND_ZERO_STATS;
#endif
}

// Writes what was counted since BeginCountedLoop to a callgrind dump labelled "<name> frames=<n>".
inline void EndCountedLoop(const std::string& name, std::int64_t frames) {
#ifdef CALLGRIND_DUMP_STATS_AT
    if (RUNNING_ON_VALGRIND) {
        const std::string label = name + " frames=" + std::to_string(frames);
        CALLGRIND_DUMP_STATS_AT(label.c_str());
    }
#else
    (void)name;
    (void)frames;
#endif
}

}  // namespace bench
