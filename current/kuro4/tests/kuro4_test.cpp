// Whole-program tests of KURO4: its quiet ends and run-time errors, the start
// field, the island fit, the edits of REARR.AUX, the station fit and the
// products DRAGA.AUX and DOPUN1.AUX with the list of accepted data.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "common/records.h"
#include "testing/harness.h"

namespace {

std::string DataFile(const std::string& name) {
  return harness::ReadFile(std::string(KURO4_TEST_DATA) + "/" + name);
}

std::string Records(const std::vector<std::string>& lines) {
  return harness::CrLfRecords(lines);
}

struct Point {
  int i, j;
  float u, v;
};

// ADJUST.AUX of the test bay: NX x NY knots, a closed boundary around water
// (or the mask given), N0 G points and the current posts by class.
struct Bay {
  int nx = 7;
  int ny = 7;
  std::vector<std::string> mask;  // empty: closed boundary around water
  std::vector<Point> g_points;
  std::array<std::vector<Point>, 10> posts;  // [1..9] by class

  std::string AdjustText() const {
    std::vector<std::string> lines;
    lines.push_back(
        common::FormatRecords("(2I4,3E13.5)", {nx, ny, 0.0f, 6.0f, 0.0f})[0]);
    std::vector<int32_t> counts = {static_cast<int32_t>(g_points.size())};
    for (int k = 1; k <= 9; ++k) {
      counts.push_back(static_cast<int32_t>(posts[k].size()));
    }
    counts.push_back(0);
    counts.push_back(0);
    lines.push_back(common::FormatRecords("(20I4)", {counts})[0]);
    for (int i = 1; i <= nx; ++i) {
      if (!mask.empty()) {
        lines.push_back(mask[i - 1]);
      } else if (i == 1 || i == nx) {
        lines.push_back(std::string(ny, '2'));
      } else {
        lines.push_back("2" + std::string(ny - 2, '1') + "2");
      }
    }
    auto add = [&](const Point& p) {
      lines.push_back(
          common::FormatRecords("(2I4,3E13.5)", {p.i, p.j, p.u, p.v})[0]);
    };
    for (const Point& p : g_points) add(p);
    for (int k = 1; k <= 9; ++k) {
      for (const Point& p : posts[k]) add(p);
    }
    return Records(lines);
  }
};

// PARAM.AUX: the ten counts in (10I4) and one free-format record per station.
std::string ParamText(const std::array<int32_t, 10>& counts,
                      const std::vector<Point>& stations) {
  std::vector<std::string> lines = {common::FormatRecords(
      "(10I4)", {std::span<const int32_t>(counts.data(), 10)})[0]};
  for (const Point& s : stations) {
    lines.push_back(
        common::FormatRecords("(2I5,2E10.2)", {s.i, s.j, s.u, s.v})[0]);
  }
  return Records(lines);
}

// RJESE.AUX: per solution a free-format header and its values in (10E10.4).
std::string SolutionsText(const std::vector<std::vector<float>>& solutions) {
  std::vector<std::string> lines;
  int32_t header = 0;
  for (const std::vector<float>& values : solutions) {
    ++header;
    lines.push_back(common::FormatFree({header})[0]);
    for (const std::string& r : common::FormatRecords("(10E10.4)", {values})) {
      lines.push_back(r);
    }
  }
  return Records(lines);
}

// The 9 unknowns of the 7 x 7 bay are the knots I, J = 3..5, numbered with
// J inner. A solution whose value at knot (I, J) is f(I, J).
template <class F>
std::vector<float> OnUnknowns(F f) {
  std::vector<float> values;
  for (int i = 3; i <= 5; ++i) {
    for (int j = 3; j <= 5; ++j) values.push_back(f(i, j));
  }
  return values;
}

// A whole field in the current-field layout, U and V the same at every knot.
std::string UniformField(int nx, int ny, float u, float v) {
  std::vector<std::string> lines;
  const std::vector<float> us(ny, u), vs(ny, v);
  for (int i = 1; i <= nx; ++i) {
    for (const std::string& r : common::FormatRecords("(10E8.2)", {us})) {
      lines.push_back(r);
    }
    for (const std::string& r : common::FormatRecords("(10E8.2)", {vs})) {
      lines.push_back(r);
    }
  }
  return Records(lines);
}

// The eight characters of U (component 0) or V (1) of knot (I, J) in a
// DRAGA.AUX with NY <= 10.
std::string FieldValue(const std::string& draga, int i, int j, int component) {
  std::istringstream in(draga);
  std::string line;
  const int wanted = 2 * (i - 1) + component;
  for (int k = 0; k <= wanted; ++k) std::getline(in, line);
  return line.substr(static_cast<size_t>(8 * (j - 1)), 8);
}

harness::RunResult RunKuro4(const harness::WorkDir& dir,
                            std::string_view input = {}) {
  return harness::Run(dir, harness::BuiltProgram("KURO4"), std::nullopt, input,
                      30);
}

const std::array<int32_t, 10> kNoGroups = {};

// ---- Quiet ends ----

struct QuietCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  const char* message;  // expected on the console, or nullptr
};

TEST(Kuro4Test, QuietEndsWriteNothing) {
  Bay bay;
  const std::string adjust = bay.AdjustText();
  const std::string one_station = ParamText(kNoGroups, {{4, 4, 1.0f, 2.0f}});
  const std::string two_solutions =
      SolutionsText({std::vector<float>(9, 0.0f), std::vector<float>(9, 0.0f)});
  std::string depths = " 0.0 0.0\r\n";
  for (int i = 1; i <= 7; ++i) {
    depths +=
        common::FormatRecords("(10E10.4)", {std::vector<float>(7, 10.0f)})[0] +
        "\r\n";
  }
  std::string zero_at_4_4 = " 0.0 0.0\r\n";
  for (int i = 1; i <= 7; ++i) {
    std::vector<float> row(7, 10.0f);
    if (i == 4) row[3] = 0.0f;
    zero_at_4_4 += common::FormatRecords("(10E10.4)", {row})[0] + "\r\n";
  }
  const QuietCase cases[] = {
      {"PARAM.AUX missing", {{"ADJUST.AUX", adjust}}, nullptr},
      {"no right-hand sides and no GLOBAL.AUX",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", ParamText(kNoGroups, {})},
        {"RJESE.AUX", two_solutions}},
       nullptr},
      {"TOPOGH.AUX without SLOJ.AUX",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", one_station},
        {"TOPOGH.AUX", depths},
        {"RJESE.AUX", two_solutions}},
       nullptr},
      {"RJESE.AUX missing",
       {{"ADJUST.AUX", adjust}, {"PARAM.AUX", one_station}},
       nullptr},
      {"TEMEL1.AUX missing while G1 is not 0",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", ParamText({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {})},
        {"RJESE.AUX", two_solutions}},
       nullptr},
      {"mean depth 0",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", one_station},
        {"TOPOGH.AUX", depths},
        {"SLOJ.AUX", " 0.0\r\n"},
        {"RJESE.AUX", two_solutions}},
       "The mean depth in SLOJ.AUX is 0: no current field is formed."},
      {"depth 0 at a knot where a velocity is formed",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", one_station},
        {"TOPOGH.AUX", zero_at_4_4},
        {"SLOJ.AUX", " 10.0\r\n"},
        {"RJESE.AUX", two_solutions}},
       "The depth at the knot    4    4 is 0: no current field is formed."},
  };
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    for (const auto& [name, text] : c.files) dir.Write(name, text);
    const std::vector<std::string> before = dir.List();
    const harness::RunResult r = RunKuro4(dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.List(), before);
    // The closing steps end with a progress line of 15 blanks.
    EXPECT_NE(r.out.find(std::string(15, ' ') + "\n"), std::string::npos);
    if (c.message != nullptr) {
      EXPECT_NE(r.out.find(std::string("\n") + c.message + "\r"),
                std::string::npos)
          << r.out;
    }
  }
}

TEST(Kuro4Test, ParamMissingGivesOnlyTheBlankProgressLine) {
  harness::WorkDir dir;
  const harness::RunResult r = RunKuro4(dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(15, ' ') + "\n");
  EXPECT_TRUE(dir.List().empty());
}

// ---- Run-time errors ----

// One OTOK.AUX block of the 7 x 7 bay: row I holds the digit I.
std::string IslandBlock(int id) {
  std::vector<std::string> lines = {" " + std::to_string(id)};
  for (int i = 1; i <= 7; ++i) lines.push_back(std::string(7, '0' + i));
  return Records(lines);
}

struct ErrorCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  const char* statement;
};

TEST(Kuro4Test, RunTimeErrors) {
  Bay bay;
  const std::string adjust = bay.AdjustText();
  const std::string one_station = ParamText(kNoGroups, {{4, 4, 1.0f, 2.0f}});
  const std::string two_solutions =
      SolutionsText({std::vector<float>(9, 0.0f), std::vector<float>(9, 0.0f)});
  const std::string fitting_solutions =
      SolutionsText({OnUnknowns([](int, int j) { return -1.0f * j; }),
                     OnUnknowns([](int i, int) { return 1.0f * i; })});
  Bay many_posts;
  for (int n = 0; n < 31; ++n)
    many_posts.posts[1 + n % 9].push_back({4, 4, 0, 0});
  // 25 G points and 6 posts fit their tables, but not the 31 stations of
  // their REARR.AUX records.
  Bay many_points;
  many_points.g_points.assign(25, {2, 2, 0, 0});
  many_points.posts[1].assign(6, {4, 4, 0, 0});
  // Knots whose index cannot be formed in 32 bits: a station, and a current
  // post of class 1 with island 1 to fit (its record replaced by hand, since
  // (2I4) cannot hold the number).
  auto far_station = [](const char* record) {
    return Records({"   0   0   0   0   0   0   0   0   0   0", record});
  };
  Bay one_post;
  one_post.posts[1] = {{4, 4, 2.0f, 3.0f}};
  std::string far_post = one_post.AdjustText();
  far_post.replace(far_post.rfind("   4   4"), 8, "2147483647 4");
  const ErrorCase cases[] = {
      {"ADJUST.AUX missing", {{"PARAM.AUX", one_station}}, "OPEN(ADJUST.AUX)"},
      {"station far beyond the last row",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", far_station(" 2147483647 4 1.0 2.0")},
        {"RJESE.AUX", two_solutions}},
       "INTEGER(*)"},
      {"station far before the first row",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", far_station(" -2147483648 4 1.0 2.0")},
        {"RJESE.AUX", two_solutions}},
       "INTEGER(-)"},
      {"station far beyond the last column",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", far_station(" 4 2147483647 1.0 2.0")},
        {"RJESE.AUX", two_solutions}},
       "INTEGER(+)"},
      {"island post far off the grid",
       {{"ADJUST.AUX", far_post},
        {"PARAM.AUX", ParamText({0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {})},
        {"RJESE.AUX", SolutionsText({std::vector<float>(9, 0.0f)})},
        {"OTOK.AUX", IslandBlock(1)}},
       "INTEGER(*)"},
      {"malformed station record",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", Records({"   0   0   0   0   0   0   0   0   0   0",
                               "    4    4  x.0  1.0"})}},
       "READ(PARAM.AUX)"},
      {"RJESE.AUX shorter than the representers",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", one_station},
        {"RJESE.AUX", SolutionsText({std::vector<float>(9, 0.0f)})}},
       "READ(RJESE.AUX)"},
      {"OTOK.AUX missing while an island count is not 0",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", ParamText({0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {})},
        {"RJESE.AUX", two_solutions}},
       "OPEN(OTOK.AUX)"},
      {"GLOBAL.AUX shorter than the grid",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", ParamText(kNoGroups, {})},
        {"GLOBAL.AUX", Records({" .10E+01"})}},
       "READ(GLOBAL.AUX)"},
      {"REARR.AUX shorter than the points",
       {{"ADJUST.AUX",
         Bay{7, 7, {}, {{2, 2, 0, 0}, {2, 3, 0, 0}}, {}}.AdjustText()},
        {"PARAM.AUX", one_station},
        {"REARR.AUX", Records({" 1 0 0.0 0.0 0.0 0.0"})}},
       "READ(REARR.AUX)"},
      {"more than 30 current posts",
       {{"ADJUST.AUX", many_posts.AdjustText()}, {"PARAM.AUX", one_station}},
       "POST"},
      {"N0 + NPT above 30 with REARR.AUX",
       {{"ADJUST.AUX", many_points.AdjustText()},
        {"PARAM.AUX", one_station},
        {"REARR.AUX",
         Records(std::vector<std::string>(31, " 1 0 0.0 0.0 0.0 0.0"))}},
       "STATION"},
      {"DRAGA.AUX already there",
       {{"ADJUST.AUX", adjust},
        {"PARAM.AUX", one_station},
        {"RJESE.AUX", fitting_solutions},
        {"DRAGA.AUX", ""}},
       "OPEN(DRAGA.AUX)"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    for (const auto& [name, text] : c.files) dir.Write(name, text);
    const std::vector<std::string> before = dir.List();
    const harness::RunResult r = RunKuro4(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("run-time error F"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.statement), std::string::npos) << r.err;
    // The line begins with the position of the statement in the source.
    EXPECT_NE(r.err.find(".cpp("), std::string::npos) << r.err;
    EXPECT_EQ(dir.List(), before);
  }
}

// ---- Start field ----

TEST(Kuro4Test, StartFieldWithoutRightHandSidesIsWrittenAgain) {
  harness::WorkDir dir;
  Bay bay;
  bay.nx = 2;
  bay.ny = 12;
  bay.mask = {"111111111111", "111111111111"};
  dir.Write("ADJUST.AUX", bay.AdjustText());
  dir.Write("PARAM.AUX", ParamText(kNoGroups, {}));
  dir.Write("GLOBAL.AUX", DataFile("GLOBAL.AUX"));
  const harness::RunResult r = RunKuro4(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(dir.Read("DRAGA.AUX"), DataFile("DRAGA.expected"));
  EXPECT_FALSE(dir.Exists("DOPUN1.AUX"));
  EXPECT_EQ(r.out.find("Accepted data"), std::string::npos);
  EXPECT_NE(r.out.find("\n\nA sliding free current field has been read out.\n"),
            std::string::npos)
      << r.out;
}

// ---- Island fit ----

// Island 1 with one post of class 1 at (4, 4) measuring (2, 3). Its pattern
// is the digit I of OTOK.AUX plus the solution 0.5 J at the unknowns, so
// around the post f = I + 0.5 J and its velocity is (-0.5, 1). No base field,
// no start field: the residual is the measurement, S1 = 2 (-0.5) + 3 = 2,
// S2 = 0.25 + 1 = 1.25, C = 1.6, and the current at the post C (-0.5, 1).
void WriteIslandBay(const harness::WorkDir& dir, int island_class) {
  Bay bay;
  bay.g_points = {{2, 2, 0.0f, 0.0f}};
  bay.posts[island_class] = {{4, 4, 2.0f, 3.0f}};
  dir.Write("ADJUST.AUX", bay.AdjustText());
  std::array<int32_t, 10> counts = {};
  counts[island_class] = 1;
  dir.Write("PARAM.AUX", ParamText(counts, {}));
  dir.Write("RJESE.AUX",
            SolutionsText({OnUnknowns([](int, int j) { return 0.5f * j; })}));
}

struct EditCase {
  const char* name;
  const char* post_edit;  // REARR.AUX record of the post, or nullptr
  const char* u;
  const char* v;
};

TEST(Kuro4Test, IslandCoefficientAndTheEditsOfThePost) {
  const EditCase cases[] = {
      {"no REARR.AUX", nullptr, "-.80E+00", " .16E+01"},
      {"post kept, not changed", " 1 0 9.0 9.0 50.0 50.0", "-.80E+00",
       " .16E+01"},
      // (4, 6): S1 = -2 + 6 = 4, C = 3.2.
      {"post changed", " 1 1 9.0 9.0 4.0 6.0", "-.16E+01", " .32E+01"},
      {"post disabled, change ignored", " 0 1 9.0 9.0 4.0 6.0", " .00E+00",
       " .00E+00"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    WriteIslandBay(dir, 1);
    dir.Write("OTOK.AUX", IslandBlock(1));
    if (c.post_edit != nullptr) {
      dir.Write("REARR.AUX", Records({" 1 0 0.0 0.0 0.0 0.0", c.post_edit}));
    }
    const harness::RunResult r = RunKuro4(dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string draga = dir.Read("DRAGA.AUX");
    EXPECT_EQ(FieldValue(draga, 4, 4, 0), c.u);
    EXPECT_EQ(FieldValue(draga, 4, 4, 1), c.v);
    // Closed-boundary knots keep the start field.
    EXPECT_EQ(FieldValue(draga, 1, 4, 1), " .00E+00");
    EXPECT_FALSE(dir.Exists("DOPUN1.AUX"));
    EXPECT_TRUE(dir.Exists("REARR.AUX") == (c.post_edit != nullptr));
  }
}

TEST(Kuro4Test, IslandBlocksAreTakenInOrder) {
  // Island 2 only: block 1 is passed over, block 2 used, block 3 (cut
  // short) never read.
  harness::WorkDir dir;
  WriteIslandBay(dir, 2);
  dir.Write("OTOK.AUX", IslandBlock(1) + IslandBlock(2) + Records({" 3"}));
  harness::RunResult r = RunKuro4(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(FieldValue(dir.Read("DRAGA.AUX"), 4, 4, 1), " .16E+01");

  // Blocks 1 and 3: block 3 comes before island 2's block.
  harness::WorkDir gap;
  WriteIslandBay(gap, 2);
  gap.Write("OTOK.AUX", IslandBlock(1) + IslandBlock(3));
  const std::vector<std::string> before = gap.List();
  r = RunKuro4(gap);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(gap.List(), before);
  const std::string tail = "\nReturn code 2\n";
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
}

// A group counted G in PARAM.AUX has G solutions in RJESE.AUX (one per
// right-hand side, as BANDSOLV writes them); the group takes the first and
// the rest are passed over, so every later group and the station
// representers are read in their places. The solutions passed over are
// constant fields: taken as an island pattern they would give another
// coefficient, taken as a representer they have no velocity and the fit
// matrix would be singular (LOSE.AUX, no DRAGA.AUX).
struct GroupCase {
  const char* name;
  std::array<int32_t, 10> counts;
  int post_class;               // class of the post at (4, 4), 0: none
  std::vector<Point> stations;  // PARAM.AUX stations
  const char* u;                // expected current at (4, 4)
  const char* v;
};

TEST(Kuro4Test, EveryGroupSolutionIsReadAndOnlyTheFirstTaken) {
  const std::vector<float> decoy(9, 7.0f);
  const auto island_solution = OnUnknowns([](int, int j) { return 0.5f * j; });
  const auto rep_u = OnUnknowns([](int, int j) { return -1.0f * j; });
  const auto rep_v = OnUnknowns([](int i, int) { return 1.0f * i; });
  const std::vector<Point> station = {{4, 4, 12.0f, -3.5f}};
  const GroupCase cases[] = {
      // Island 1 (no posts) counted 2, island 2 fitted as in the island
      // test: C = 1.6. Had island 2 taken the constant, its pattern I + 7
      // would give C = 3 and the current (0, 3).
      {"island counted 2 before a fitted island",
       {0, 2, 1, 0, 0, 0, 0, 0, 0, 0},
       2,
       {},
       "-.80E+00",
       " .16E+01"},
      {"base field counted 2 before a station",
       {2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       0,
       station,
       " .12E+02",
       "-.35E+01"},
      {"island counted 3 before a station",
       {0, 3, 0, 0, 0, 0, 0, 0, 0, 0},
       1,
       station,
       " .12E+02",
       "-.35E+01"},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    Bay bay;
    if (c.post_class != 0) bay.posts[c.post_class] = {{4, 4, 2.0f, 3.0f}};
    dir.Write("ADJUST.AUX", bay.AdjustText());
    dir.Write("PARAM.AUX", ParamText(c.counts, c.stations));
    std::vector<std::vector<float>> solutions;
    std::string otok;
    for (int group = 0; group < 10; ++group) {
      if (c.counts[group] == 0) continue;
      solutions.push_back(group == 0 ? std::vector<float>(9, 0.0f)
                                     : island_solution);
      for (int k = 2; k <= c.counts[group]; ++k) solutions.push_back(decoy);
      if (group != 0) otok += IslandBlock(group);
    }
    for (size_t s = 0; s < c.stations.size(); ++s) {
      solutions.push_back(rep_u);
      solutions.push_back(rep_v);
    }
    dir.Write("RJESE.AUX", SolutionsText(solutions));
    if (!otok.empty()) dir.Write("OTOK.AUX", otok);
    if (c.counts[0] != 0) dir.Write("TEMEL1.AUX", Records({" 1.0 1.0 0.0"}));
    const harness::RunResult r = RunKuro4(dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(dir.Exists("LOSE.AUX"));
    ASSERT_TRUE(dir.Exists("DRAGA.AUX")) << r.out;
    const std::string draga = dir.Read("DRAGA.AUX");
    EXPECT_EQ(FieldValue(draga, 4, 4, 0), c.u);
    EXPECT_EQ(FieldValue(draga, 4, 4, 1), c.v);
  }

  // A file without the group's further solutions is too short.
  harness::WorkDir dir;
  dir.Write("ADJUST.AUX", Bay{}.AdjustText());
  dir.Write("PARAM.AUX", ParamText({0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, {}));
  dir.Write("OTOK.AUX", IslandBlock(1));
  dir.Write("RJESE.AUX", SolutionsText({island_solution}));
  const harness::RunResult r = RunKuro4(dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("READ(RJESE.AUX)"), std::string::npos) << r.err;
  EXPECT_FALSE(dir.Exists("DRAGA.AUX"));
}

// ---- Station fit ----

// One station at (4, 4) measuring (12, -3.5) over a start field (2, 1). The
// representers are -J and I at the unknowns: at the station their
// velocities are (1, 0) and (0, 1), so the weights are the misfits (10,
// -4.5) and the fitted current at the station is the measured one.
TEST(Kuro4Test, SingleStationGetsItsMeasuredCurrent) {
  harness::WorkDir dir;
  dir.Write("ADJUST.AUX",
            Bay{7, 7, {}, {{4, 4, 12.0f, -3.5f}}, {}}.AdjustText());
  dir.Write("PARAM.AUX", ParamText(kNoGroups, {{4, 4, 12.0f, -3.5f}}));
  dir.Write("GLOBAL.AUX", UniformField(7, 7, 2.0f, 1.0f));
  dir.Write("RJESE.AUX",
            SolutionsText({OnUnknowns([](int, int j) { return -1.0f * j; }),
                           OnUnknowns([](int i, int) { return 1.0f * i; })}));
  const harness::RunResult r = RunKuro4(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string draga = dir.Read("DRAGA.AUX");
  EXPECT_EQ(FieldValue(draga, 4, 4, 0), " .12E+02");
  EXPECT_EQ(FieldValue(draga, 4, 4, 1), "-.35E+01");
  // The edge keeps the start field.
  EXPECT_EQ(FieldValue(draga, 1, 1, 0), " .20E+01");
  EXPECT_EQ(dir.Read("DOPUN1.AUX"), "   .30\r\n  3.00  3.00\r\n");
  EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  EXPECT_NE(r.out.find("\n\n\nAccepted data on currents:\n\n"
                       "          Vx      Vy\n\n"
                       "   1   12.00   -3.50\n\n\r"),
            std::string::npos)
      << r.out;
}

// Station 2 is the post of class 1 (record N0 + 1 of REARR.AUX): the edit
// that changes the post's measurement to (4, 6) changes the station's too,
// and the fit takes it. Station 1, the G point (2, 2), carries no unknown:
// it is listed but has no record in DOPUN1.AUX.
TEST(Kuro4Test, PostEditReachesItsStation) {
  harness::WorkDir dir;
  Bay bay;
  bay.g_points = {{2, 2, 1.0f, 1.0f}};
  bay.posts[1] = {{4, 4, 2.0f, 3.0f}};
  dir.Write("ADJUST.AUX", bay.AdjustText());
  dir.Write("PARAM.AUX",
            ParamText(kNoGroups, {{2, 2, 1.0f, 1.0f}, {4, 4, 2.0f, 3.0f}}));
  dir.Write("REARR.AUX",
            Records({" 1 0 0.0 0.0 0.0 0.0", " 1 1 3.0 3.0 4.0 6.0"}));
  const std::vector<float> zeros(9, 0.0f);
  dir.Write("RJESE.AUX",
            SolutionsText({zeros, zeros,
                           OnUnknowns([](int, int j) { return -1.0f * j; }),
                           OnUnknowns([](int i, int) { return 1.0f * i; })}));
  const harness::RunResult r = RunKuro4(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string draga = dir.Read("DRAGA.AUX");
  EXPECT_EQ(FieldValue(draga, 4, 4, 0), " .40E+01");
  EXPECT_EQ(FieldValue(draga, 4, 4, 1), " .60E+01");
  EXPECT_NE(r.out.find("\n   1    1.00    1.00\n   2    4.00    6.00\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.Read("DOPUN1.AUX"), "   .30\r\n  3.00  3.00\r\n");
}

TEST(Kuro4Test, ZeroPivotLeavesLoseAuxAndNoField) {
  // Two stations on the same knot: the fit matrix has rank 2 of 4.
  harness::WorkDir dir;
  dir.Write("ADJUST.AUX", Bay{}.AdjustText());
  dir.Write("PARAM.AUX",
            ParamText(kNoGroups, {{4, 4, 12.0f, -3.5f}, {4, 4, 11.0f, -3.0f}}));
  const auto rep_u = OnUnknowns([](int, int j) { return -1.0f * j; });
  const auto rep_v = OnUnknowns([](int i, int) { return 1.0f * i; });
  dir.Write("RJESE.AUX", SolutionsText({rep_u, rep_v, rep_u, rep_v}));
  harness::RunResult r = RunKuro4(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find(
                "\nResolution error because of too close mesuring stations.\r"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(dir.Exists("LOSE.AUX"));
  EXPECT_EQ(dir.Read("LOSE.AUX"), "");
  EXPECT_FALSE(dir.Exists("DRAGA.AUX"));
  EXPECT_FALSE(dir.Exists("DOPUN1.AUX"));

  // A LOSE.AUX already there is a run-time error.
  dir.Remove("LOSE.AUX");
  dir.Write("LOSE.AUX", "x");
  r = RunKuro4(dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("OPEN(LOSE.AUX)"), std::string::npos) << r.err;
  EXPECT_FALSE(dir.Exists("DRAGA.AUX"));
}

// ---- Station list ----

// Twelve stations on knots without unknowns (I = 2 and I = 6): the fit
// matrix is the identity and every weight 0.
std::vector<Point> TwelveStations() {
  std::vector<Point> stations;
  for (int i : {2, 6}) {
    for (int j = 2; j <= 7; ++j) {
      stations.push_back({i, j, static_cast<float>(j), -1.0f * i});
    }
  }
  return stations;
}

std::string StationLine(int s, const Point& p) {
  return common::FormatRecords("(I5,2F8.2)", {s, p.u, p.v})[0].substr(1);
}

TEST(Kuro4Test, StationListPausesAfterTenLines) {
  const std::vector<Point> stations = TwelveStations();
  struct ListCase {
    const char* name;
    int disabled;  // station disabled through REARR.AUX, 0: none
  };
  for (const ListCase& c :
       {ListCase{"none disabled", 0}, ListCase{"station 11 disabled", 11}}) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    dir.Write("ADJUST.AUX", Bay{7, 7, {}, stations, {}}.AdjustText());
    dir.Write("PARAM.AUX", ParamText(kNoGroups, stations));
    dir.Write("RJESE.AUX", SolutionsText(std::vector<std::vector<float>>(
                               24, std::vector<float>(9, 1.0f))));
    if (c.disabled != 0) {
      std::vector<std::string> edits(12, " 1 0 0.0 0.0 0.0 0.0");
      edits[c.disabled - 1] = " 0 0 0.0 0.0 0.0 0.0";
      dir.Write("REARR.AUX", Records(edits));
    }
    const harness::RunResult r = RunKuro4(dir, "\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string heads =
        "Accepted data on currents:\n\n          Vx      Vy\n\n";
    const size_t first_heads = r.out.find(heads);
    const size_t pause = r.out.find("\nPress ENTER to continue \n");
    ASSERT_NE(first_heads, std::string::npos) << r.out;
    ASSERT_NE(pause, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Press ENTER", pause + 2), std::string::npos);
    const size_t second_heads = r.out.find(heads, pause);
    ASSERT_NE(second_heads, std::string::npos) << r.out;
    // Ten lines, an empty record, the pause; then the rest.
    std::string listed;
    for (int s = 1; s <= 10; ++s)
      listed += StationLine(s, stations[s - 1]) + "\n";
    EXPECT_NE(r.out.find(heads + listed + "\n\nPress ENTER"), std::string::npos)
        << r.out;
    std::string rest;
    for (int s = 11; s <= 12; ++s) {
      if (s != c.disabled) rest += StationLine(s, stations[s - 1]) + "\n";
    }
    EXPECT_EQ(r.out.find(StationLine(11, stations[10])) != std::string::npos,
              c.disabled != 11);
    EXPECT_NE(r.out.find(heads + rest + "\n\r", second_heads),
              std::string::npos)
        << r.out;
    // No station carries an unknown: only the first record.
    EXPECT_EQ(dir.Read("DOPUN1.AUX"), "   .30\r\n");
    // Stations off the unknowns get no weight: the field is the start field.
    EXPECT_EQ(FieldValue(dir.Read("DRAGA.AUX"), 4, 4, 0), " .00E+00");
  }
}

TEST(Kuro4Test, TwentyStationsReadAndFifteenKeptForTheFit) {
  // 25 station records: the last five are not numbers and are never read.
  std::vector<Point> stations;
  for (int s = 0; s < 20; ++s) stations.push_back({2, 2 + s % 6, 1.0f, 1.0f});
  std::string param = ParamText(kNoGroups, stations);
  for (int s = 0; s < 5; ++s) param += "not a station\r\n";
  harness::WorkDir dir;
  dir.Write("ADJUST.AUX", Bay{}.AdjustText());
  dir.Write("PARAM.AUX", param);
  dir.Write("RJESE.AUX", SolutionsText(std::vector<std::vector<float>>(
                             30, std::vector<float>(9, 0.0f))));
  const harness::RunResult r = RunKuro4(dir, "\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("\nThe number of velocity measuring points is "
                       "reduced to: 15\nbecause of the memory "
                       "requirements.\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n  15    1.00    1.00\n"), std::string::npos);
  EXPECT_EQ(r.out.find("\n  16 "), std::string::npos);
  EXPECT_TRUE(dir.Exists("DRAGA.AUX"));
}

}  // namespace
