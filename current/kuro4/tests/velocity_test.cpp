// Tests of the velocity routine, the corner and coast rules, the reflection
// at the open boundary and the memory rule, on small grids in memory.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/console.h"
#include "current/kuro4/kuro4.h"

namespace kuro4 {
namespace {

// A state of NX x NY knots with the mask given row by row (one string of NY
// digits per I).
std::unique_ptr<State> GridState(const std::vector<std::string>& mask) {
  auto state = std::make_unique<State>();
  const int32_t nx = static_cast<int32_t>(mask.size());
  const int32_t ny = static_cast<int32_t>(mask[0].size());
  state->dims = {nx, ny, nx * ny};
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) {
      state->Mask(i, j) = mask[i - 1][j - 1] - '0';
    }
  }
  return state;
}

std::vector<std::string> Filled(int32_t nx, int32_t ny, char code) {
  return std::vector<std::string>(nx, std::string(ny, code));
}

struct VelocityCase {
  const char* name;
  int32_t i, j;
  int32_t selector;
  float u, v;
};

TEST(Kuro4VelocityTest, SmoothedDerivativeOfTheSelectedField) {
  // StreamFunction f = 8 I, PatternField g = 4 J.
  auto state = GridState(Filled(5, 5, '1'));
  for (int32_t i = 1; i <= 5; ++i) {
    for (int32_t j = 1; j <= 5; ++j) {
      state->Field(kStreamFunction, i, j) = 8.0f * i;
      state->Field(kPatternField, i, j) = 4.0f * j;
    }
  }
  const VelocityCase cases[] = {
      {"inner knot, stream function", 3, 3, 1, 0.0f, 8.0f},
      {"inner knot, pattern", 3, 3, 2, -4.0f, 0.0f},
      {"selector 0 reads the pattern", 2, 4, 0, -4.0f, 0.0f},
      {"selector 3 reads the pattern", 4, 2, 3, -4.0f, 0.0f},
      {"edge I = 1: no derivative along I", 1, 3, 1, 0.0f, 0.0f},
      {"edge I = NX", 5, 2, 1, 0.0f, 0.0f},
      {"edge J = 1: no derivative along J", 3, 1, 2, 0.0f, 0.0f},
      {"corner (1, 1)", 1, 1, 1, 0.0f, 0.0f},
  };
  for (const VelocityCase& c : cases) {
    SCOPED_TRACE(c.name);
    float u = 99, v = 99;
    VelocityFromStreamFunction(*state, c.i, c.j, u, v, c.selector);
    EXPECT_FLOAT_EQ(u, c.u);
    EXPECT_FLOAT_EQ(v, c.v);
  }
}

TEST(Kuro4VelocityTest, WeightsAcrossTheDerivative) {
  // Only f(I + 1, J + 1) = 8: v = (1/8) * 1 * 8 and u = -(1/8) * 1 * 8.
  auto state = GridState(Filled(3, 3, '1'));
  state->Field(kStreamFunction, 3, 3) = 8.0f;
  float u = 0, v = 0;
  VelocityFromStreamFunction(*state, 2, 2, u, v, 1);
  EXPECT_FLOAT_EQ(u, -1.0f);
  EXPECT_FLOAT_EQ(v, 1.0f);
  // Only f(I + 1, J) = 8: weight 2 along I, none along J.
  state->Field(kStreamFunction, 3, 3) = 0.0f;
  state->Field(kStreamFunction, 3, 2) = 8.0f;
  VelocityFromStreamFunction(*state, 2, 2, u, v, 1);
  EXPECT_FLOAT_EQ(u, 0.0f);
  EXPECT_FLOAT_EQ(v, 2.0f);
}

TEST(Kuro4VelocityTest, DividedByTheRelativeDepth) {
  auto state = GridState(Filled(5, 5, '1'));
  for (int32_t i = 1; i <= 5; ++i) {
    for (int32_t j = 1; j <= 5; ++j) {
      state->Field(kStreamFunction, i, j) = 8.0f * i;
      state->relative_depth(common::KnotIndex(state->dims, i, j)) = 0.5f;
    }
  }
  float u = 0, v = 0;
  VelocityFromStreamFunction(*state, 3, 3, u, v, 1);
  EXPECT_FLOAT_EQ(v, 8.0f);  // flag clear: divisor 1.0
  state->topography = true;
  VelocityFromStreamFunction(*state, 3, 3, u, v, 1);
  EXPECT_FLOAT_EQ(v, 16.0f);
  state->relative_depth(common::KnotIndex(state->dims, 3, 3)) = 0.0f;
  try {
    VelocityFromStreamFunction(*state, 3, 3, u, v, 1);
    FAIL() << "no stop at a depth of 0";
  } catch (const ZeroDepthAtKnot& at) {
    EXPECT_EQ(at.i, 3);
    EXPECT_EQ(at.j, 3);
  }
}

TEST(Kuro4VelocityTest, HalfSign) {
  EXPECT_EQ(HalfSign(-7), -0.5f);
  EXPECT_EQ(HalfSign(0), 0.0f);
  EXPECT_EQ(HalfSign(3), 0.5f);
}

struct MaskCase {
  const char* name;
  std::vector<std::string> mask;
  std::vector<std::string> after_corner;
  std::vector<std::string> after_coast;
};

std::vector<std::string> MaskOf(State& state) {
  std::vector<std::string> rows;
  for (int32_t i = 1; i <= state.dims.nx; ++i) {
    std::string row;
    for (int32_t j = 1; j <= state.dims.ny; ++j) {
      row += static_cast<char>('0' + state.Mask(i, j));
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(Kuro4MaskTest, CornerAndCoastRules) {
  // Only inner knots change: on a 3 x 3 grid the centre (2, 2), whose
  // Neighbours4 are (1, 2), (2, 1), (2, 3), (3, 2).
  const MaskCase cases[] = {
      {"open at (I-1, J) and (I, J+1), a right angle: closed",
       {"131", "033", "111"},
       {"131", "023", "111"},
       {"131", "023", "111"}},
      {"open at (I-1, J) and (I+1, J), straight: water by the coast rule",
       {"131", "131", "131"},
       {"131", "131", "131"},
       {"131", "111", "131"}},
      {"a closed neighbour keeps the knot open",
       {"131", "132", "111"},
       {"131", "132", "111"},
       {"131", "132", "111"}},
      {"a closed neighbour after two open ones at a right angle",
       {"131", "331", "121"},
       {"131", "331", "121"},
       {"131", "331", "121"}},
      {"three open neighbours: the first two stand at a right angle",
       {"131", "333", "111"},
       {"131", "323", "111"},
       {"131", "323", "111"}},
      {"three open neighbours: the first two are opposite",
       {"111", "333", "131"},
       {"111", "333", "131"},
       {"111", "313", "131"}},
      {"edge knots are never changed",
       {"333", "313", "333"},
       {"333", "313", "333"},
       {"333", "313", "333"}},
      // 3 x 4: (2, 2) closes first; (2, 3) then sees a closed neighbour and
      // stays open (it would close on the mask as it was).
      {"a change takes effect for later knots of the same pass",
       {"1331", "3331", "1111"},
       {"1331", "3231", "1111"},
       {"1331", "3231", "1111"}},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = GridState(c.mask);
    ApplyCornerRule(*state);
    EXPECT_EQ(MaskOf(*state), c.after_corner);
    ApplyCoastRule(*state);
    EXPECT_EQ(MaskOf(*state), c.after_coast);
  }
}

TEST(Kuro4MaskTest, ReflectionAcrossOutsideDiagonals) {
  // Knot (2, 2) is open; its diagonals (1, 1) and (3, 3) are both outside.
  auto state = GridState({"012", "232", "210"});
  for (int32_t k = 1; k <= 9; ++k) {
    state->fields((kPatternField - 1) * 9 + k) = static_cast<float>(k);
  }
  // f(I, J) = 3 (I - 1) + J. First (-1, -1): f(3, 3) = 2 * 5 - f(1, 1) = 9;
  // then (+1, +1): f(1, 1) = 2 * 5 - f(3, 3), using the value just written.
  ReflectAtOpenBoundary(*state, kPatternField);
  EXPECT_FLOAT_EQ(state->Field(kPatternField, 3, 3), 9.0f);
  EXPECT_FLOAT_EQ(state->Field(kPatternField, 1, 1), 1.0f);
  state->Field(kPatternField, 1, 1) = 4.0f;
  ReflectAtOpenBoundary(*state, kPatternField);
  EXPECT_FLOAT_EQ(state->Field(kPatternField, 3, 3), 6.0f);
  EXPECT_FLOAT_EQ(state->Field(kPatternField, 1, 1), 4.0f);
  // The other diagonals are not outside: nothing else changed.
  EXPECT_FLOAT_EQ(state->Field(kPatternField, 1, 3), 3.0f);
  EXPECT_FLOAT_EQ(state->Field(kPatternField, 3, 1), 7.0f);
  EXPECT_FLOAT_EQ(state->Field(kStreamFunction, 3, 3), 0.0f);
}

struct MemoryCase {
  int32_t nunk;
  int32_t nst;
  int32_t kept;
};

TEST(Kuro4MemoryRuleTest, StationsKeptAndTheMessage) {
  const MemoryCase cases[] = {
      {2000, 20, 15},  // 80000 > 60000: 60000 div 4000
      {1500, 20, 15},  // 60000 fits the store, but 40 observations do not
      {4000, 10, 7},   // 60000 div 8000
      {100, 15, 15},  {0, 16, 15}, {3000, 10, 10},  // exactly 60000
  };
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.nunk << " unknowns, " << c.nst << " stations");
    auto state = std::make_unique<State>();
    state->nunk = c.nunk;
    state->nst = c.nst;
    std::ostringstream out;
    common::TextLineSource in("");
    common::StageConsole console(out, in);
    ApplyMemoryRule(*state, console);
    console.Finish();
    EXPECT_EQ(state->nst, c.kept);
    if (c.kept == c.nst) {
      EXPECT_EQ(out.str(), "");
    } else {
      std::string number = std::to_string(c.kept);
      if (number.size() < 2) number = " " + number;
      EXPECT_EQ(out.str(),
                "\nThe number of velocity measuring points is reduced to: " +
                    number + "\nbecause of the memory requirements.\n\n");
    }
  }
}

}  // namespace
}  // namespace kuro4
