// Counts the bench binary's heap allocations: global operator new is replaced in this binary only.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench
