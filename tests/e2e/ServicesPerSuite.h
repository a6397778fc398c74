// ServicesPerSuite: a test fixture that starts its local services once for the whole suite, by
// `Services::Start(source folder, problem)`, and deletes them after the last test. When they do not come
// up, the problem text is kept and each test skips, or fails where the services are required. Fixtures
// that set up more call this SetUp first and return when Missing().
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ServicesRequired.h"

namespace e2e {

template <class Services>
class ServicesPerSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string problem;
        services_ = Services::Start(SKYWARD_SOURCE_DIR, problem).release();
        if (services_ == nullptr) {
            problem_ = new std::string(problem);
        }
    }
    static void TearDownTestSuite() {
        delete services_;
        services_ = nullptr;
        delete problem_;
        problem_ = nullptr;
    }

    void SetUp() override {
        if (services_ == nullptr) {
            SKIP_OR_FAIL_WITHOUT_SERVICES() << "the services are not available: " << *problem_;
        }
    }
    bool Missing() const { return IsSkipped() || HasFatalFailure(); }

    static inline Services* services_ = nullptr;
    static inline std::string* problem_ = nullptr;
};

}  // namespace e2e
