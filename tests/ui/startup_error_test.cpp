#include "ui/startup_error.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupError, ReportsOnStandardErrorWithoutBlockingHeadless) {
    testing::internal::CaptureStderr();
    orvanta::reportStartupError(
        QStringLiteral("Orvanta can't start: assets/content/manifest.json is missing."));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Orvanta can't start: assets/content/manifest.json is missing.\n");
}

} // namespace
