// MarketplaceServiceTest: a test fixture that starts one marketplace service process for its whole
// suite and stops it after the last test.
#pragma once

#include "tests/e2e/MarketplaceService.h"
#include "tests/e2e/ServicesPerSuite.h"

namespace e2e {

using MarketplaceServiceTest = ServicesPerSuite<MarketplaceService>;

}  // namespace e2e
