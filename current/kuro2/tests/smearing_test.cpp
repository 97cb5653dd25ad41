// Tests of the bell and the smeared points, in memory.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "common/unknown_knots.h"
#include "current/kuro2/kuro2.h"

namespace kuro2 {
namespace {

// A run over an NX x NY grid of Water knots with the given bell.
std::unique_ptr<StationRun> OpenWaterRun(int32_t nx, int32_t ny,
                                         common::BellParameters bell) {
  auto run = std::make_unique<StationRun>();
  run->bell = bell;
  run->smear_radius = common::SmearRadius(bell.smear_reach);
  run->dims = {nx, ny, nx * ny};
  for (int32_t k = 1; k <= nx * ny; ++k) run->knots(k) = 1;
  NumberUnknowns(*run);
  return run;
}

class SmearingTest : public ::testing::Test {
 protected:
  // What column 1 holds at knot (I, J), 0 for a knot without an unknown.
  float At(StationRun& run, int32_t i, int32_t j) {
    const int32_t n = UnknownNumber(run, i, j);
    return n == 0 ? 0.0f : run.rhs(n);
  }
  std::ostringstream out_;
  common::TextLineSource in_{""};
  common::StageConsole console_{out_, in_};
};

TEST_F(SmearingTest, BellOfUnitWidths) {
  const common::BellParameters bell{1.0f, 1.0f, 1.0f};
  EXPECT_EQ(BellFunction(bell, 0, 0), 1.0f);
  EXPECT_EQ(BellFunction(bell, 1, 0), 0.5f);
  EXPECT_EQ(BellFunction(bell, -1, 1), 1.0f / 3.0f);
  // Widths 2 and 0.5: 1 / (4 / 4 + 1 / 0.25 + 1).
  EXPECT_EQ(BellFunction({2.0f, 0.5f, 1.0f}, 2, 1), 1.0f / 6.0f);
}

TEST_F(SmearingTest, BoxSumsAroundAPointOfUnitWidths) {
  auto run = OpenWaterRun(15, 15, {1.0f, 1.0f, 1.0f});  // SmearRadius 3
  ASSERT_TRUE(SmearPoint(*run, console_, 8, 8, 1.0f, 1));
  EXPECT_NEAR(At(*run, 8, 8), 4.333333f, 5e-7f);
  EXPECT_NEAR(At(*run, 9, 8), 3.700000f, 5e-7f);
  EXPECT_NEAR(At(*run, 8, 7), 3.700000f, 5e-7f);
  EXPECT_NEAR(At(*run, 9, 9), 3.177778f, 5e-7f);
  EXPECT_NEAR(At(*run, 10, 8), 1.981818f, 5e-7f);
  EXPECT_GT(At(*run, 11, 11), 0.0f);  // the corner of the square
  EXPECT_EQ(At(*run, 12, 8), 0.0f);   // beyond it
  EXPECT_EQ(At(*run, 8, 4), 0.0f);
  // A second point of the other sign adds where the squares overlap.
  ASSERT_TRUE(SmearPoint(*run, console_, 6, 8, -1.0f, 1));
  EXPECT_NEAR(At(*run, 7, 8), 0.0f, 1e-6f);
  EXPECT_NEAR(At(*run, 8, 8), 4.333333f - 1.981818f, 1e-6f);
  EXPECT_EQ(out_.str(), "");
}

TEST_F(SmearingTest, ReachZeroTouchesOnlyThePointsOwnUnknown) {
  auto run = OpenWaterRun(9, 9, {1.0f, 1.0f, 0.85f});  // SmearRadius 0
  ASSERT_TRUE(SmearPoint(*run, console_, 5, 5, -1.0f, 1));
  // Off the unknowns (the border) nothing is added at all.
  ASSERT_TRUE(SmearPoint(*run, console_, 2, 5, 1.0f, 1));
  EXPECT_NEAR(At(*run, 5, 5), -4.333333f, 5e-7f);
  float total = 0;
  for (int32_t k = 1; k <= run->nn; ++k) total += run->rhs(k);
  EXPECT_EQ(total, At(*run, 5, 5));
}

TEST_F(SmearingTest, PointOffTheGridStillReachesUnknownsInsideIt) {
  // The -1 point of a station at I = 1 lies at I = 0.
  auto run = OpenWaterRun(12, 12, {1.0f, 1.0f, 1.0f});
  ASSERT_TRUE(SmearPoint(*run, console_, 0, 6, -1.0f, 1));
  // (3, 6) is three steps away along I: the box sum of X = 2..4, Y = -1..1.
  float expected = 0;
  for (int32_t a = -1; a <= 1; ++a) {
    for (int32_t b = -1; b <= 1; ++b) {
      expected += BellFunction(run->bell, static_cast<float>(3 + a),
                               static_cast<float>(b));
    }
  }
  EXPECT_EQ(At(*run, 3, 6), -expected);
  EXPECT_EQ(At(*run, 4, 6), 0.0f);
}

TEST_F(SmearingTest, ColumnOutsideTheStoreIsTooManyData) {
  auto run = OpenWaterRun(9, 9, {1.0f, 1.0f, 1.0f});  // NN 25
  // Column 4001 starts at 100001.
  EXPECT_FALSE(SmearPoint(*run, console_, 5, 5, 1.0f, 4001));
  console_.Finish();
  EXPECT_EQ(out_.str(), "\nToo many data\n");
}

}  // namespace
}  // namespace kuro2
