// The TIMESTAMP the password claim is signed with: UTC with English day and month names, the day of the
// month without a leading zero and the time zero-padded, e.g. "Tue Jul 10 10:01:00 UTC 2018". Written by
// hand rather than with the C library so the device's locale cannot change it.
#pragma once

#include <chrono>
#include <string>

namespace Halvorn {

std::string FormatUserPoolTimestamp(std::chrono::system_clock::time_point when);

}  // namespace Halvorn
