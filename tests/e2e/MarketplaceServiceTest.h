// MarketplaceServiceTest: a test fixture that starts one marketplace service process for its whole
// suite and stops it after the last test. Each test skips, or fails when the services are required,
// when the service did not come up.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/MarketplaceService.h"
#include "tests/e2e/ServicesRequired.h"

namespace e2e {

class MarketplaceServiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string problem;
        service_ = MarketplaceService::Start(SKYWARD_SOURCE_DIR, problem).release();
        if (service_ == nullptr) {
            problem_ = new std::string(problem);
        }
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
        delete problem_;
        problem_ = nullptr;
    }

    // Fixtures that set up more call this first and return when ServiceMissing().
    void SetUp() override {
        if (service_ == nullptr) {
            SKIP_OR_FAIL_WITHOUT_SERVICES() << "the marketplace service is not available: " << *problem_;
        }
    }
    bool ServiceMissing() const { return IsSkipped() || HasFatalFailure(); }

    static inline MarketplaceService* service_ = nullptr;
    static inline std::string* problem_ = nullptr;
};

}  // namespace e2e
