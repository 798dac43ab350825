// The whole-factor rule both front ends show the window's pixel art at: every bound is
// tried on both sides, so a rounding up or an off-by-one shows.

#include "WholeFactor.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    int width, height, roomWidth, roomHeight;
    int factor;
};

class WholeFactor : public ::testing::TestWithParam<FitCase> {};

TEST_P(WholeFactor, IsTheLargestWholeFactorThatFitsBothWays) {
    const FitCase c = GetParam();
    EXPECT_EQ(FittingFactor(c.width, c.height, c.roomWidth, c.roomHeight), c.factor);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, WholeFactor,
    ::testing::Values(FitCase{100, 50, 200, 100, 2},  // exactly twice, both ways
                      FitCase{100, 50, 199, 100, 1},  // one pixel short across
                      FitCase{100, 50, 200, 99, 1},   // one pixel short down
                      FitCase{100, 50, 300, 101, 2},  // the narrower way decides
                      FitCase{100, 50, 301, 150, 3},
                      FitCase{100, 50, 299, 150, 2},
                      FitCase{100, 50, 50, 20, 1},    // too small a room still draws at 1
                      FitCase{0, 50, 200, 100, 1},    // an empty picture: factor 1
                      FitCase{100, 50, 0, 0, 1}));

static_assert(FittingFactor(10, 10, 35, 35) == 3, "usable where a constant is needed");

}  // namespace
