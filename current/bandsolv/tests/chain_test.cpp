// KURO2 and BANDSOLV on the same grid, with and without OPIER.AUX: both
// number the unknowns alike and RJESE.AUX solves the system of DESNA.AUX.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "current/bandsolv/tests/fixtures.h"
#include "testing/harness.h"

namespace bandsolv {
namespace {

// Open water with a pier: a row of ClosedBoundary knots inside the grid.
common::DomainGrid GridWithPier() {
  common::DomainGrid grid = testing::OpenWater(16, 14, 1);
  for (int32_t j = 5; j <= 8; ++j) grid.Code(9, j) = 2;
  return grid;
}

TEST(BandsolvChainTest, StationVectorsAreSolvedUnderEitherRule) {
  if (!std::filesystem::exists(harness::BuiltProgram("KURO2"))) {
    GTEST_SKIP() << "KURO2 is not built";
  }
  const common::DomainGrid grid = GridWithPier();
  const std::vector<common::Station> stations = {
      {5, 5, 10.0f, 2.0f}, {12, 7, -3.0f, 1.5f}, {8, 10, 0.5f, 0.5f}};
  int32_t nn_seen[2] = {0, 0};
  for (bool pier_rule : {false, true}) {
    harness::WorkDir dir;
    const testing::Numbering n = testing::NumberGrid(grid, pier_rule);
    nn_seen[pier_rule] = n.nn;
    testing::WriteAdjust(dir, grid, stations);
    if (pier_rule) dir.Write("OPIER.AUX", "   9   5\r\n");
    // SmearReach 0: each point lands on its own knot only, where the
    // numbering can be seen.
    dir.Write("TEMEL1.AUX", "  1.0  1.0  0.0\r\n");
    testing::WriteParam(dir, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {});
    // KURO1's base-field vector over the unknowns of the same rule.
    testing::WriteDesna(dir, testing::SomeRightHandSides(1, n.nn));

    const harness::RunResult kuro2 =
        harness::Run(dir, harness::BuiltProgram("KURO2"), std::nullopt);
    ASSERT_EQ(kuro2.exit_code, 0) << kuro2.err;
    const testing::VectorFile desna =
        testing::ReadVectors(dir, "DESNA.AUX", n.nn);
    ASSERT_EQ(desna.values.size(), 7u) << pier_rule;
    for (size_t st = 0; st < stations.size(); ++st) {
      const int32_t i = stations[st].i;
      const int32_t j = stations[st].j;
      const int32_t pairs[2][4] = {{i + 1, j, i - 1, j}, {i, j + 1, i, j - 1}};
      for (int pair = 0; pair < 2; ++pair) {
        std::vector<float> expected(n.nn, 0.0f);
        for (int point = 0; point < 2; ++point) {
          const int32_t k =
              n.numbers[common::KnotIndex(grid.dims, pairs[pair][2 * point],
                                          pairs[pair][2 * point + 1]) -
                        1];
          if (k != 0) expected[k - 1] = point == 0 ? 4.333f : -4.333f;
        }
        EXPECT_EQ(desna.values[1 + 2 * st + pair], expected)
            << "station " << st + 1 << " pair " << pair << " rule "
            << pier_rule;
      }
    }

    const harness::RunResult bandsolv =
        harness::Run(dir, harness::BuiltProgram("BANDSOLV"), std::nullopt);
    ASSERT_EQ(bandsolv.exit_code, 0) << bandsolv.err;
    const testing::VectorFile rjese =
        testing::ReadVectors(dir, "RJESE.AUX", n.nn);
    ASSERT_EQ(rjese.values.size(), 7u);
    const auto reference = testing::SolveInDouble(grid, n, desna.values);
    for (size_t l = 0; l < 7; ++l) {
      EXPECT_EQ(rjese.headers[l], static_cast<int32_t>(8 + l));
      EXPECT_LT(testing::PrintedRelativeError(rjese.values[l], reference[l]),
                testing::SolveTolerance(n.nn))
          << "solution " << l + 1 << (pier_rule ? " with" : " without")
          << " OPIER.AUX";
    }
  }
  // The pier rule drops the knots around the pier.
  EXPECT_LT(nn_seen[1], nn_seen[0]);
}

}  // namespace
}  // namespace bandsolv
