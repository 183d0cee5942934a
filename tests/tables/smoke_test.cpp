/*
 * A single test that succeeds once the test program builds and runs.
 */
#include <gtest/gtest.h>
TEST(Tables, Builds) { SUCCEED(); }
