#pragma once

#include <gtest/gtest.h>

#include "FrontEndProgram.h"

// Each test runs the program on its own copy of the data and storage folder.
class FrontEndFixture : public ::testing::Test, public FrontEndProgram {
protected:
    void SetUp() override { prepare(); }
    void TearDown() override { cleanUp(); }
};
