// Tests of NumberUnknownKnots: the 5x5 rule, the pier rule and the border.
#include "common/unknown_knots.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/run_time_error.h"

namespace common {
namespace {

// A mask of NX rows of NY digits, row I = 1 first.
struct Mask {
  GridDims dims;
  std::vector<int32_t> codes;
};
Mask MakeMask(const std::vector<std::string>& rows) {
  Mask m;
  m.dims.nx = static_cast<int32_t>(rows.size());
  m.dims.ny = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
  m.dims.nxy = m.dims.nx * m.dims.ny;
  for (const std::string& row : rows) {
    for (char c : row) m.codes.push_back(c - '0');
  }
  return m;
}

int32_t NumberAt(const Mask& m, const std::vector<int32_t>& numbers, int32_t i,
                 int32_t j) {
  return numbers[KnotIndex(m.dims, i, j) - 1];
}

const std::vector<std::string> kOpenWater = {
    "111111111", "111111111", "111111111", "111111111", "111111111",
    "111111111", "111111111", "111111111", "111111111"};

TEST(UnknownKnotsTest, NumbersRowByRowInsideTheTwoKnotBorder) {
  const Mask m = MakeMask(kOpenWater);
  std::vector<int32_t> numbers(m.dims.nxy, -7);  // stale values are cleared
  EXPECT_EQ(NumberUnknownKnots(m.dims, m.codes, numbers, false), 25);
  EXPECT_EQ(NumberAt(m, numbers, 3, 3), 1);
  EXPECT_EQ(NumberAt(m, numbers, 3, 7), 5);
  EXPECT_EQ(NumberAt(m, numbers, 4, 3), 6);
  EXPECT_EQ(NumberAt(m, numbers, 7, 7), 25);
  EXPECT_EQ(NumberAt(m, numbers, 2, 5), 0);
  EXPECT_EQ(NumberAt(m, numbers, 9, 9), 0);
}

TEST(UnknownKnotsTest, RuleTable) {
  struct Case {
    const char* what;
    int32_t i, j, code;  // one knot of the open water changed
    bool pier_rule;
    int32_t nn;
  };
  const std::vector<Case> cases = {
      // Land in a corner removes the one knot whose 5x5 block reaches it.
      {"land at corner", 1, 1, 0, false, 24},
      // Land in the middle lies in the block of every candidate.
      {"land in middle", 5, 5, 0, false, 0},
      // Land two knots in from the edge: the 5x5 blocks of I = 3..5, J = 3..4.
      {"land at (3,2)", 3, 2, 0, false, 19},
      // A boundary code is not land: the 5x5 rule ignores it.
      {"boundary, plain", 5, 5, 2, false, 25},
      // With piers its eight neighbours go, the knot itself stays.
      {"boundary, pier rule", 5, 5, 2, true, 17},
      {"open boundary, pier rule", 3, 3, 3, true, 22},
      {"open water, pier rule", 1, 1, 1, true, 25},
  };
  for (const Case& c : cases) {
    Mask m = MakeMask(kOpenWater);
    m.codes[KnotIndex(m.dims, c.i, c.j) - 1] = c.code;
    std::vector<int32_t> numbers(m.dims.nxy);
    EXPECT_EQ(NumberUnknownKnots(m.dims, m.codes, numbers, c.pier_rule), c.nn)
        << c.what;
  }
}

TEST(UnknownKnotsTest, GridsTooSmallForAnUnknown) {
  for (const std::vector<std::string>& rows :
       std::vector<std::vector<std::string>>{
           {},
           {"11111"},
           {"1111", "1111", "1111", "1111"},
           {"11111", "11111", "11111", "11111"}}) {
    const Mask m = MakeMask(rows);
    std::vector<int32_t> numbers(m.dims.nxy);
    EXPECT_EQ(NumberUnknownKnots(m.dims, m.codes, numbers, false), 0);
  }
  // 5x5 has exactly one.
  const Mask m = MakeMask({"11111", "11111", "11111", "11111", "11111"});
  std::vector<int32_t> numbers(25);
  EXPECT_EQ(NumberUnknownKnots(m.dims, m.codes, numbers, false), 1);
  EXPECT_EQ(NumberAt(m, numbers, 3, 3), 1);
  // Negative dimensions mean no knots, whatever their product.
  EXPECT_EQ(NumberUnknownKnots({-3, -3, 9}, {}, {}, false), 0);
  // Extreme dimensions of a damaged file: nothing is read or numbered.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  for (const GridDims& dims :
       {GridDims{kMin, 20, 0}, GridDims{20, kMin, 0}, GridDims{kMin, kMin, 0},
        GridDims{0, 2147483647, 0}}) {
    EXPECT_EQ(NumberUnknownKnots(dims, {}, {}, false), 0) << dims.nx;
  }
}

TEST(UnknownKnotsTest, ShortArraysAreARunTimeError) {
  const Mask m = MakeMask(kOpenWater);
  std::vector<int32_t> numbers(m.dims.nxy - 1);
  try {
    NumberUnknownKnots(m.dims, m.codes, numbers, false);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kIndexOutOfBounds);
  }
}

}  // namespace
}  // namespace common
