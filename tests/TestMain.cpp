#include <gtest/gtest.h>

// Exit status of a run that skipped a test and failed none; ctest reads it as
// a skip (SKIP_RETURN_CODE).
constexpr int WG_TESTS_SKIPPED = 77;

// The test programs' main. A run with a failure exits 1 whatever else it
// skipped, so ctest reads it as failed and shows its output: reading skips
// from the output instead would let a skip in the same suite hide a failure.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (RUN_ALL_TESTS() != 0) return 1;
    return testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? WG_TESTS_SKIPPED : 0;
}
