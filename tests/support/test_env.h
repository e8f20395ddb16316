#pragma once
// Shared helpers of the test programs.
#include <QString>
#include <memory>

#include "platform/messages.h"

namespace testenv {

// The recorder the test main installs before every test (fresh per test).
platform::MessageRecorder& recorder();

// A temporary folder private to the running test (removed after it).
QString testDir();

// ../shared/testdata/drawings, or an empty text when it is absent.
QString testDrawingsDir();
// True when the test drawings must be there (NORVANE_REQUIRE_TESTDATA=1).
bool testDataRequired();

// The source tree's root and the program folder of the build.
QString sourceDir();
QString binDir();

}  // namespace testenv

// Skips the running test with a reason when ../shared/testdata is absent; fails it instead when
// the environment variable NORVANE_REQUIRE_TESTDATA is 1 (the CI run sets it).
#define NORVANE_REQUIRE_TESTDATA(var)                                                  \
    const QString var = testenv::testDrawingsDir();                                   \
    if (var.isEmpty() && testenv::testDataRequired())                                  \
        GTEST_FAIL() << "../shared/testdata/drawings is absent and NORVANE_REQUIRE_TESTDATA=1"; \
    if (var.isEmpty())                                                                 \
        GTEST_SKIP() << "../shared/testdata/drawings is absent (fresh clone alone)"
