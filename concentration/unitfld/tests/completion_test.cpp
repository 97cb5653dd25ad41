// Tests of the completion phases on small grids held in memory: the two
// fills, the traces, the outlets, the background and range, and knots off
// the grid.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "concentration/unitfld/unitfld.h"
#include "testing/harness.h"

namespace unitfld {
namespace {

// A run over the mask rows `mask` (one digit per knot; '-' a pier knot),
// numbered, with computational knot r holding `values[r - 1]` (0 past the
// list) spread over the field.
std::unique_ptr<UnitFieldRun> MakeRun(const std::vector<std::string>& mask,
                                      const std::vector<float>& values = {}) {
  auto run = std::make_unique<UnitFieldRun>();
  const int32_t nx = static_cast<int32_t>(mask.size());
  const int32_t ny = static_cast<int32_t>(mask[0].size());
  // NX is the number of rows and NY the length of the first, so the mask needs at least one row
  // and all rows must be equally long.
  run->dims = {nx, ny, nx * ny};
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) {
      const char c = mask[i - 1][j - 1];
      Code(*run, i, j) = c == '-' ? kPierKnot : c - '0';
    }
  }
  // The order is fixed: numbering reads the codes set above, and SpreadVector needs both the
  // numbers and the vector.
  NumberKnots(*run);
  for (size_t r = 0; r < values.size(); ++r) {
    run->vector(static_cast<int32_t>(r) + 1) = values[r];
  }
  SpreadVector(*run);
  return run;
}

// Gives each test its own directory for the files that the phases open by bare name, and a console
// that writes to a string. The members are built in the order declared, so the streams must stay
// ahead of console_, and console_ ahead of progress_.
class CompletionTest : public ::testing::Test {
 protected:
  harness::CurrentWorkDir dir_;
  std::ostringstream out_;
  common::TextLineSource in_{""};
  common::StageConsole console_{out_, in_};
  ProgressDots progress_{console_};

  // Both files are needed together: without TRAGOVI.AUX ApplyTraces returns at once, and with it
  // OPBOVAL.AUX must open.
  void WriteTraces(const std::string& opboval, const std::string& tragovi) {
    dir_.Write("OPBOVAL.AUX", opboval);
    dir_.Write("TRAGOVI.AUX", tragovi);
  }
};

TEST_F(CompletionTest, NumberingAndSpreadFollowTheGridOrder) {
  auto run = MakeRun({"0110", "1021"}, {5.0f, 6.0f, 7.0f, 8.0f});
  EXPECT_EQ(run->ncomp, 4);
  // J runs fastest, so the numbers 1 to 4 fall on (1, 2), (1, 3), (2, 1) and (2, 4). Knot (2, 3)
  // has code 2, gets no number and holds 0.
  const float expected[2][4] = {{0, 5, 6, 0}, {7, 0, 0, 8}};
  for (int32_t i = 1; i <= 2; ++i) {
    for (int32_t j = 1; j <= 4; ++j) {
      EXPECT_EQ(Cf(*run, i, j), expected[i - 1][j - 1]) << i << "," << j;
    }
  }
}

TEST_F(CompletionTest, BoundaryFillTakesTheMeanOfComputationalNeighbours) {
  // Values go to the computational knots in grid order. In the four-neighbour case they are 1
  // above, 2 left, 3 right and 6 below, and 12 / 4 gives 3.
  struct Case {
    const char* what;
    std::vector<std::string> mask;
    std::vector<float> values;
    float cf;      // CF of knot (2, 2) after the fill
    int32_t code;  // its code after the fill
  } cases[] = {
      {"two computational neighbours",
       {"000", "121", "000"},
       {2.0f, 4.0f},
       3.0f,
       2},
      {"four neighbours, source-knot code",
       {"010", "141", "010"},
       {1.0f, 2.0f, 3.0f, 6.0f},
       3.0f,
       4},
      {"code 9 with one neighbour", {"000", "091", "000"}, {5.0f}, 5.0f, 9},
      {"only open-boundary neighbours",
       {"030", "323", "000"},
       {},
       0.0f,
       kIsolatedBoundary},
      {"open boundary is left alone",
       {"000", "131", "000"},
       {2.0f, 4.0f},
       0.0f,
       3},
      {"pier is left alone",
       {"000", "1-1", "000"},
       {2.0f, 4.0f},
       0.0f,
       kPierKnot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh run for each case, because the fill can change codes as well as values.
    auto run = MakeRun(c.mask, c.values);
    FillBoundaryKnots(*run, progress_);
    EXPECT_EQ(Cf(*run, 2, 2), c.cf);
    EXPECT_EQ(Code(*run, 2, 2), c.code);
  }
}

TEST_F(CompletionTest, IsolatedFillCountsPiersAndBoundariesNotLandOrIsolated) {
  // (2, 2) has no computational neighbour and becomes isolated. Its
  // neighbours: an open boundary (CF 0), a pier (CF 0), land, and a closed
  // boundary that the first fill gave 4 from (3, 3).
  auto run = MakeRun({"0300", "-200", "0210", "0000"}, {4.0f});
  FillBoundaryKnots(*run, progress_);
  ASSERT_EQ(Code(*run, 2, 2), kIsolatedBoundary);
  EXPECT_EQ(Cf(*run, 3, 2), 4.0f);
  EXPECT_EQ(FillIsolatedKnots(*run, progress_), std::nullopt);
  // The open boundary, the pier and the closed boundary count, the land knot does not: (0 + 0 + 4)
  // / 3.
  EXPECT_EQ(Cf(*run, 2, 2), 4.0f / 3.0f);

  // Two isolated knots side by side with only land around them: neither
  // counts for the other, and the first one met is reported.
  run = MakeRun({"0000", "0220", "0000"});
  FillBoundaryKnots(*run, progress_);
  const std::optional<Knot> knot = FillIsolatedKnots(*run, progress_);
  ASSERT_TRUE(knot.has_value());
  // (2, 2) comes before (2, 3) in grid order, so it is the one returned.
  EXPECT_EQ(knot->i, 2);
  EXPECT_EQ(knot->j, 2);
}

TEST_F(CompletionTest, IsolatedCodePersistsIntoTheNextGroup) {
  // The only computational knot, (2, 4), is two steps from (2, 2), so its value 9 never enters the
  // mean there.
  auto run = MakeRun({"0300", "3231", "0300"}, {9.0f});
  FillBoundaryKnots(*run, progress_);
  ASSERT_EQ(Code(*run, 2, 2), kIsolatedBoundary);
  // Next group: spread again and fill; the knot is isolated again, its
  // neighbours unchanged.
  SpreadVector(*run);
  // The knot now enters the fill with the isolated code instead of 2; the fill must not skip it.
  FillBoundaryKnots(*run, progress_);
  EXPECT_EQ(Code(*run, 2, 2), kIsolatedBoundary);
  EXPECT_EQ(FillIsolatedKnots(*run, progress_), std::nullopt);
  EXPECT_EQ(Cf(*run, 2, 2), 0.0f);  // four code-3 neighbours, each CF 0
}

// OPBOVAL.AUX records of 20 open boundaries and a trace, then traces off the
// grid that would fail if they were read.
std::string TwentyFiveLines() {
  std::string text;
  for (int k = 1; k <= 19; ++k) {
    // The kind in the last column alternates between 2 and 1, so none of these 19 records is a
    // trace. Each still uses up one of the 20 records allowed.
    text += "1 3 1 0 1 1 0.5 " + std::to_string(1 + k % 2) + "\n";
  }
  // The twentieth record is a trace with N = 0, a single knot at (1, 3).
  text += "1 3 1 0 1 0 0.0 3\n";
  // On the small grid of the test, reading even one of these would raise an error for
  // TRACE(99,99).
  for (int k = 21; k <= 25; ++k) text += "99 99 1 0 1 0 0.0 3\n";
  return text;
}

TEST_F(CompletionTest, TracesDampEachKnotFromItsInwardNeighbour) {
  struct Value {
    int32_t i, j;
    float cf;
  };
  // In the first case the dampings 1, 0 and 3 give 8 / 2 = 4, 6 / 1 = 6 and 4 / 4 = 1; the 100
  // placed on land would show if that knot were used. In the STEP 2 case, 3 / 1 = 3 and 5 / 5 = 1,
  // and row 2 keeps its 0. In the last case the single damping record must go to the twentieth
  // line: 3 / 2 = 1.5.
  struct Case {
    const char* what;
    std::vector<std::string> mask;
    std::vector<Value> before;
    std::string opboval;
    std::string tragovi;
    std::vector<Value> after;
  } cases[] = {
      {"(5, 3) to (7, 3); (6, 4) is land, so (6, 2) is used",
       {"00000", "00000", "00000", "00000", "01210", "01200", "01210"},
       {{5, 4, 8.0f}, {6, 2, 6.0f}, {7, 4, 4.0f}, {6, 4, 100.0f}},
       "5 3 1 0 1 2 0.0 3\n",
       " .1000E+01 .0000E+00 .3000E+01\n",
       {{5, 3, 4.0f}, {6, 3, 6.0f}, {7, 3, 1.0f}}},
      {"DI = 1, DJ = -1: each knot's inward neighbour is the knot before it",
       {"00002", "00020", "00200", "02000"},
       {{1, 5, 16.0f}},
       "2 4 1 -1 1 2 0.0 3\n",
       " .1000E+01 .1000E+01 .3000E+01\n",
       {{2, 4, 8.0f}, {3, 3, 4.0f}, {4, 2, 1.0f}}},
      {"last column: (I, NY + 1) is off the grid, (I, NY - 1) is used; "
       "STEP 2 skips row 2",
       {"012", "012", "012"},
       {{1, 2, 3.0f}, {2, 2, 7.0f}, {3, 2, 5.0f}},
       "1 3 1 0 2 1 0.0 3\n",
       " .0000E+00 .4000E+01\n",
       {{1, 3, 3.0f}, {2, 3, 0.0f}, {3, 3, 1.0f}}},
      {"only 20 OPBOVAL.AUX records, TRAGOVI.AUX only for traces",
       {"012", "012"},
       {{1, 2, 3.0f}},
       TwentyFiveLines(),
       " .1000E+01\n",
       {{1, 3, 1.5f}, {2, 3, 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = MakeRun(c.mask);
    // Values are set straight in the field after the spread, so a case can also give one to a land
    // or boundary knot.
    for (const Value& v : c.before) Cf(*run, v.i, v.j) = v.cf;
    // The cases share one directory, so both files are written anew for each.
    WriteTraces(c.opboval, c.tragovi);
    ApplyTraces(*run, progress_);
    for (const Value& v : c.after) {
      EXPECT_EQ(Cf(*run, v.i, v.j), v.cf) << v.i << "," << v.j;
    }
  }
}

TEST_F(CompletionTest, OutletsTakeTheirGroupsInjectionTimesOnePlusR) {
  auto run = MakeRun({"1222"}, {2.0f});
  run->first_source = 2;  // a special record came first
  run->last_source = 3;
  // The entry reads: injection knot (1, 1), group 1, outlet (1, 3), R = 0.5. The outlet becomes
  // 1.5 * 2 = 3.
  run->sources(2) = {1, 1, 1, 1, 3, 0.5f};
  // Were the group not compared, this entry would put (1 + 9) * 2 = 20 into (1, 4).
  run->sources(3) = {1, 1, 2, 1, 4, 9.0f};  // another group
  SetOutlets(*run, 1);
  EXPECT_EQ(Cf(*run, 1, 3), 3.0f);
  EXPECT_EQ(Cf(*run, 1, 4), 0.0f);
}

TEST_F(CompletionTest, BackgroundReachesLandAndRangeIgnoresIt) {
  auto run = MakeRun({"012", "0-3"}, {-2.0f});
  // The two land values lie outside the range of the other knots on either side, so counting
  // either of them would change cmin or cmax.
  Cf(*run, 1, 1) = -50.0f;  // land
  Cf(*run, 2, 1) = 50.0f;   // land
  Cf(*run, 1, 3) = 4.0f;
  run->bg = 0.1f;
  AddBackground(*run);
  FindRange(*run);
  EXPECT_EQ(Cf(*run, 1, 1), -50.0f + 0.1f);
  EXPECT_EQ(Cf(*run, 2, 2), 0.1f);  // the pier
  // The expected values are written as the same float sums that AddBackground forms, so the exact
  // comparison meets the same rounding.
  EXPECT_EQ(run->cmin, -2.0f + 0.1f);
  EXPECT_EQ(run->cmax, 4.0f + 0.1f);

  auto land = MakeRun({"00", "00"});
  land->bg = 0.1f;
  AddBackground(*land);
  FindRange(*land);
  EXPECT_EQ(land->cmin, 1.0e20f);
  EXPECT_EQ(land->cmax, -1.0e20f);
}

TEST_F(CompletionTest, KnotsOffTheGridAreRunTimeErrors) {
  struct Case {
    const char* what;
    std::vector<std::string> mask;
    std::function<void(UnitFieldRun&)> act;
    // The array name and indices that the error must carry, which tells the checks apart although
    // all are of one kind.
    const char* statement;
  } cases[] = {
      {"pier",
       {"12", "12"},
       [this](UnitFieldRun& run) {
         // The first pier is on the grid of two rows; the second, in row 3, is not.
         dir_.Write("OPIER.AUX", "1 2\n3 1\n");
         MarkPiers(run);
       },
       "PIER(3,1)"},
      {"trace knot",
       {"12", "12"},
       [this](UnitFieldRun& run) {
         // With N = 2 the line visits rows 1, 2 and 3 of a grid with two, so the error comes only
         // at its last knot.
         WriteTraces("1 2 1 0 1 2 0.0 3\n", " .0000E+00 .0000E+00 .0000E+00\n");
         ApplyTraces(run, progress_);
       },
       "TRACE(3,2)"},
      {"inward neighbour",
       {"12"},
       [this](UnitFieldRun& run) {
         // Along the only row: (I + 1, J) and (I - 1, J) are both off.
         WriteTraces("1 1 0 1 1 0 0.0 3\n", "0\n");
         ApplyTraces(run, progress_);
       },
       "INWARD(0,1)"},
      {"injection",
       {"12"},
       [](UnitFieldRun& run) {
         run.last_source = 1;
         // Indices start at 1, so column 0 is off the grid. The outlet (1, 1) is valid, leaving
         // the injection knot as the only cause.
         run.sources(1) = {1, 0, 1, 1, 1, 0.0f};
         SetOutlets(run, 1);
       },
       "SOURCE(1,0)"},
      {"outlet",
       {"12"},
       [](UnitFieldRun& run) {
         run.last_source = 1;
         // The injection knot is valid here, so SetOutlets gets as far as the outlet's own check.
         run.sources(1) = {1, 1, 1, 2, 3, 0.0f};
         SetOutlets(run, 1);
       },
       "OUTLET(2,3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = MakeRun(c.mask);
    try {
      c.act(*run);
      // Reached only when the action returns normally, which is a failure for every case in this
      // table.
      ADD_FAILURE() << "no error";
    } catch (const common::RunTimeError& e) {
      EXPECT_EQ(e.kind(), common::ErrorKind::kIndexOutOfBounds);
      EXPECT_EQ(e.statement(), c.statement);
    }
  }
}

// ZATOX.AUX on the grid "12" with `special` special records among `ns`
// source records of group 1.
std::string ZatoxWithSources(int32_t ns, int32_t special) {
  std::string text = "1 2 1.0\n12\n1000. 2.E-5 0.1 10.\n";
  // NS counts the special records too: 150 with one special leaves 149 for the table.
  text +=
      "0 " + std::to_string(ns) + " 0 0 " + std::to_string(special) + " 1\n";
  for (int32_t k = 1; k <= ns; ++k) {
    // Special records come first and carry three values, the others nine, as ReadBatch reads them.
    text += k <= special ? "1 1 0.0\n" : "1 1 0.5 1 0.0 0.0 1 2 0.5\n";
  }
  return text;
}

TEST_F(CompletionTest, ArrayLimitsAreRunTimeErrorsNotOverruns) {
  struct Case {
    const char* what;
    std::function<void(UnitFieldRun&)> act;
    const char* statement;  // "" when the input fits
  } cases[] = {
      {"150 source records fill the table",
       [this](UnitFieldRun& run) {
         dir_.Write("ZATOX.AUX", ZatoxWithSources(150, 0));
         ReadBatch(run);
         EXPECT_EQ(run.last_source, 150);
       },
       ""},
      {"151 source records",
       [this](UnitFieldRun& run) {
         dir_.Write("ZATOX.AUX", ZatoxWithSources(151, 0));
         ReadBatch(run);
       },
       "SOURCE(151)"},
      {"a special record and 149 source records",
       [this](UnitFieldRun& run) {
         dir_.Write("ZATOX.AUX", ZatoxWithSources(150, 1));
         ReadBatch(run);
         EXPECT_EQ(run.first_source, 2);
         // One special record moves the start to entry 2, so 149 records end at 2 + 149 - 1 = 150.
         // One more would need entry 151.
         EXPECT_EQ(run.last_source, 150);
       },
       ""},
      {"a special record and 150 source records: the table starts at 2",
       [this](UnitFieldRun& run) {
         dir_.Write("ZATOX.AUX", ZatoxWithSources(151, 1));
         ReadBatch(run);
       },
       "SOURCE(151)"},
      {"more computational knots than the group vector holds",
       [this](UnitFieldRun& run) {
         run.ncomp = kMaxVector + 1;
         // The file is empty on purpose: the limit must be reported before anything is read,
         // otherwise the case would meet the end of the file instead.
         dir_.Write("ZAGA.AUX", "");
         common::RecordReader zaga = common::RecordReader::Open("ZAGA.AUX");
         ReadGroupVector(run, zaga);
       },
       "VEC(2501)"},
      {"a trace line longer than the damping values",
       [this](UnitFieldRun& run) {
         // N = 2500 means 2501 knots, one more than the vector holds. TRAGOVI.AUX is empty but
         // must exist, or ApplyTraces would return without reading the line.
         WriteTraces("1 1 0 1 1 2500 0.0 3\n", "");
         ApplyTraces(run, progress_);
       },
       "VEC(2501)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = MakeRun({"12"});
    try {
      c.act(*run);
      // Returning normally is right only for the cases with an empty statement; for the others
      // this comparison fails the test.
      EXPECT_STREQ(c.statement, "") << "no error";
    } catch (const common::RunTimeError& e) {
      EXPECT_EQ(e.kind(), common::ErrorKind::kIndexOutOfBounds);
      // An error in a case that should fit also fails here, since its expected statement is empty.
      EXPECT_EQ(e.statement(), c.statement);
    }
  }
}

}  // namespace
}  // namespace unitfld
