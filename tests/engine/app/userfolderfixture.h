#pragma once
// A fresh user folder ("user:") and log folder for each test, without a
// platform; settings, the file registry and the log are reset after it.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/tempfolder.h"

class UserFolderFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The log written so far.
    std::string Log() const;
    bool UserFileExists(const std::string& name) const;

    testsupport::TempFolder user;
    testsupport::TempFolder logs;
};
