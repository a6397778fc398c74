// What a test does when the local services (or node, or a TLS test server) it needs cannot be started:
// on a developer's machine it skips, as node may simply be missing there; where the services are
// required (`make test` exports SKYWARD_REQUIRE_SERVICES=1) it fails, so a service that does not come up
// can never pass as a skipped test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace e2e {

inline bool ServicesRequired() {
    const char* value = std::getenv("SKYWARD_REQUIRE_SERVICES");
    return value != nullptr && std::string_view(value) == "1";
}

inline ::testing::TestPartResult::Type MissingServicesOutcome() {
    return ServicesRequired() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

}  // namespace e2e

// Use like GTEST_SKIP(): `SKIP_OR_FAIL_WITHOUT_SERVICES() << "why";` ends the test either way.
#define SKIP_OR_FAIL_WITHOUT_SERVICES() return GTEST_MESSAGE_("", ::e2e::MissingServicesOutcome())
