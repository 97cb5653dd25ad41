// Tests of LOADFIT's decomposition run as a program: the fit cases and the
// load reports byte for byte, the resolution error, and the ends on bad
// input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "concentration/loadfit/tests/decomposition_fixture.h"

namespace loadfit {
namespace {

using harness::CrLfRecords;
using testing::Basin;
using testing::Block;
using testing::Bumps;
using testing::Field;

// The basin of these tests: 4 x 4 knots, interior knots (2..3, 2..3). With
// H = 0.5, DECAY = 1e-5 and DREF = 10 a field whose excess is 1 at one
// interior knot has the input 4 * 0.25 * 0.25 * 1e-5 * 86400 * 10 = 2.16
// kg/day.
const std::vector<std::string> kMask = {"3333", "2112", "2112", "2222"};
constexpr float kC0 = 1.0f;

Field Unit(const common::GridDims& g, std::vector<testing::Excess> bumps) {
  return Bumps(g, kC0, bumps);
}

// The headings of INFORM5.AUX after its optional first record.
std::vector<std::string> Headings(bool title) {
  std::vector<std::string> lines;
  if (title) {
    lines = {"", "", " DETERMINATION OF SOURCES AT Bi-POINTS", ""};
  }
  lines.insert(lines.end(),
               {"",
                " Grid coordinates and values of the input from boundary "
                "points:",
                "", "",
                std::string(18, ' ') + "number of groups" +
                    std::string(17, ' ') + "values",
                ""});
  return lines;
}

std::string BPointLine(const char* number, const char* knot, const char* load) {
  return std::string(" B-point:              ") + number +
         std::string(11, ' ') + knot + load + " kg/day";
}

struct ReportCase {
  const char* name;
  std::vector<common::BPointRecord> bpoints;
  std::vector<common::PointSourceRecord> sources;
  // REZULd.AUX by digit: the blocks, all of decay 1e-5.
  std::vector<std::pair<int, std::vector<Field>>> files;
  bool inform4;                    // INFORM4.AUX present: no title
  std::vector<std::string> first;  // INFORM5.AUX before the headings
  std::vector<std::string> loads;  // INFORM5.AUX after the headings
  std::vector<std::string> izlaz;
  std::vector<std::string> tezine;
  std::string console;
};

class LoadReportsTest : public testing::InWorkDir {
 protected:
  void WriteBasin(const std::vector<common::BPointRecord>& bpoints,
                  const std::vector<common::PointSourceRecord>& sources) {
    Basin basin;
    basin.mask = kMask;
    basin.bpoints = bpoints;
    basin.sources = sources;
    basin.Write();
  }
  void WriteFiles(
      const std::vector<std::pair<int, std::vector<Field>>>& files) {
    const common::GridDims g{4, 4, 16};
    for (const auto& [digit, fields] : files) {
      std::vector<Block> blocks;
      for (const Field& f : fields) blocks.push_back({1.0e-5f, f});
      testing::WriteFieldFile("REZUL" + std::to_string(digit) + ".AUX", g,
                              blocks);
    }
  }
};

TEST_F(LoadReportsTest, ReportsOfEachFit) {
  const common::GridDims g{4, 4, 16};
  const Field f22 = Unit(g, {{2, 2, 1.0f}});
  const Field f23 = Unit(g, {{2, 3, 1.0f}});
  const Field f32 = Unit(g, {{3, 2, 1.0f}});
  const Field both = Unit(g, {{2, 2, 1.0f}, {2, 3, 1.0f}});
  const Field lower = Unit(g, {{3, 2, 1.0f}, {3, 3, 1.0f}});
  const Field point_field = Unit(g, {{2, 2, 0.5f}, {2, 3, 0.5f}});
  const std::vector<ReportCase> cases = {
      // One field per B-point: B-point K gets the load of field K whatever
      // its group, and the negative third coefficient is fixed at 0.
      {"square",
       {{2, 2, 2.0f, 2, {}}, {2, 3, 3.0f, 3, {}}, {3, 2, -0.5f, 1, {}}},
       {},
       {{1, {f22, f23, f32}}},
       false,
       {},
       {BPointLine("  1", "   2   2", "   .43E+01"),
        BPointLine("  2", "   2   3", "   .65E+01"),
        BPointLine("  3", "   3   2", "   .00E+00")},
       {"    .108000E+02"},
       {"   3   3  .1000E+01", " .2000E+01 .3000E+01 .0000E+00"},
       ""},
      // Group 1 fits (1 + 3) / 2 = 2 and its load 2 * 4.32 = 8.64 is shared
      // 1 : 3; group 2 fits 0.5. The B-point of group 0 is an equation of
      // the fit but gets no record.
      {"normal equations, two B-points per group",
       {{2, 2, 1.0f, 1, {}},
        {2, 3, 3.0f, 1, {}},
        {3, 2, 0.5f, 2, {}},
        {3, 3, 0.5f, 2, {}},
        {1, 2, 0.0f, 0, {}}},
       {},
       {{1, {both, lower}}},
       false,
       {},
       {BPointLine("  1", "   2   2", "   .22E+01"),
        BPointLine("  1", "   2   3", "   .65E+01"),
        BPointLine("  2", "   3   2", "   .11E+01"),
        BPointLine("  2", "   3   3", "   .11E+01")},
       {"    .108000E+02"},
       {"   2   2  .1000E+01", " .2000E+01 .5000E+00"},
       ""},
      {"more fields than B-points",
       {{2, 2, 1.0f, 1, {}}, {2, 3, 1.0f, 2, {}}},
       {},
       {{1, {f22, f23, f32}}},
       false,
       {},
       {},
       {"    .000000E+00"},
       {"   3   3  .1000E+01", " .0000E+00 .0000E+00 .0000E+00"},
       ""},
      // The first block is the point-source field: 0.5 is taken off both
      // B-point values, its input 2.16 goes to IZLAZ.AUX and its weight 1.0
      // leads TEZINE.AUX.
      {"point sources",
       {{2, 2, 2.5f, 1, {}}, {2, 3, 3.5f, 2, {}}},
       {{3, 3, 5.0f, -1}},
       {{1, {point_field, f22, f23}}},
       false,
       {"",
        " The number of point sources is  1 and their total input is .50E+01 "
        "kg/day.",
        ""},
       {BPointLine("  1", "   2   2", "   .43E+01"),
        BPointLine("  2", "   2   3", "   .65E+01")},
       {"    .216000E+01", "    .108000E+02"},
       {"   3   2  .1000E+01", " .1000E+01 .2000E+01 .3000E+01"},
       "\nThe number of point sources is  1 and their total input is .50E+01 "
       "kg/day.\n\n"},
      // Point sources of no input: no first record, weight 0.0.
      {"point sources without input",
       {{2, 2, 2.5f, 1, {}}, {2, 3, 3.5f, 2, {}}},
       {{3, 3, 0.0f, -1}},
       {{1, {point_field, f22, f23}}},
       false,
       {},
       {BPointLine("  1", "   2   2", "   .43E+01"),
        BPointLine("  2", "   2   3", "   .65E+01")},
       {"    .108000E+02"},
       {"   3   2  .1000E+01", " .0000E+00 .2000E+01 .3000E+01"},
       "\nThe number of point sources is  1 and their total input is .00E+00 "
       "kg/day.\n\n"},
      // A total of exactly 1.0 has no first record and no input in IZLAZ.AUX;
      // with REZUL0.AUX there is no point-source weight; with INFORM4.AUX no
      // title.
      {"point-source field of REZUL0.AUX",
       {{2, 2, 2.5f, 1, {}}, {2, 3, 3.5f, 2, {}}},
       {{3, 3, 1.0f, -1}},
       {{0, {point_field}}, {1, {f22, f23}}},
       true,
       {},
       {BPointLine("  1", "   2   2", "   .43E+01"),
        BPointLine("  2", "   2   3", "   .65E+01")},
       {"    .108000E+02"},
       {"   2   2  .1000E+01", " .2000E+01 .3000E+01"},
       ""},
      // Group 1's values add up to 0: no share records, a message.
      {"group values adding up to 0",
       {{2, 2, 1.0f, 1, {}}, {2, 3, -1.0f, 1, {}}, {3, 2, 2.0f, 2, {}}},
       {},
       {{1, {both, f32}}},
       false,
       {},
       {BPointLine("  2", "   3   2", "   .43E+01")},
       {"    .432000E+01"},
       {"   2   2  .1000E+01", " .0000E+00 .2000E+01"},
       "The B-point values of group  1 add up to 0: its load is not shared."},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    WriteBasin(c.bpoints, c.sources);
    WriteFiles(c.files);
    if (c.inform4) dir_.Write("INFORM4.AUX", "");
    const harness::RunResult result = RunLoadfit();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> inform5 = c.first;
    for (const std::string& line : Headings(!c.inform4))
      inform5.push_back(line);
    inform5.insert(inform5.end(), c.loads.begin(), c.loads.end());
    EXPECT_EQ(dir_.Read("INFORM5.AUX"), CrLfRecords(inform5));
    EXPECT_EQ(dir_.Read("IZLAZ.AUX"), CrLfRecords(c.izlaz));
    EXPECT_EQ(dir_.Read("TEZINE.AUX"), CrLfRecords(c.tezine));
    EXPECT_NE(result.out.find(c.console), std::string::npos) << result.out;
  }
}

// The distributed input of INPUT.AUX took the first source slot when there
// is no point source and no inflow: its field is the first block, taken off
// the B-point values, and pairs with no group.
TEST_F(LoadReportsTest, DistributedInputFieldPairsWithNoGroup) {
  const common::GridDims g{4, 4, 16};
  struct SlotCase {
    const char* name;
    std::vector<common::FlowPointRecord> flows;  // FLOFLX.AUX when not empty
    std::vector<std::string> loads;
    std::vector<std::string> tezine;
  };
  const std::vector<SlotCase> cases = {
      {"no flow points",
       {},
       {BPointLine("  1", "   2   2", "   .43E+01"),
        BPointLine("  2", "   2   3", "   .65E+01")},
       {"   3   2  .1000E+01", " .1000E+01 .2000E+01 .3000E+01"}},
      {"outflow only",
       {{1, 1, -1.0f}},
       {BPointLine("  1", "   2   2", "   .43E+01"),
        BPointLine("  2", "   2   3", "   .65E+01")},
       {"   3   2  .1000E+01", " .1000E+01 .2000E+01 .3000E+01"}},
      // With an inflow the first run used no slot: all three fields are
      // group fields, more than the B-points.
      {"an inflow",
       {{1, 1, 2.0f}},
       {},
       {"   3   3  .1000E+01", " .0000E+00 .0000E+00 .0000E+00"}},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    WriteBasin({{2, 2, 2.5f, 1, {}}, {2, 3, 3.5f, 2, {}}}, {});
    WriteFiles({{1,
                 {Unit(g, {{2, 2, 0.5f}, {2, 3, 0.5f}}),
                  Unit(g, {{2, 2, 1.0f}}), Unit(g, {{2, 3, 1.0f}})}}});
    dir_.Write("INPUT.AUX", "0 0\r\n");
    if (!c.flows.empty()) testing::WriteFlowPoints(c.flows);
    const harness::RunResult result = RunLoadfit();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> inform5 = Headings(true);
    inform5.insert(inform5.end(), c.loads.begin(), c.loads.end());
    EXPECT_EQ(dir_.Read("INFORM5.AUX"), CrLfRecords(inform5));
    EXPECT_EQ(dir_.Read("TEZINE.AUX"), CrLfRecords(c.tezine));
  }
}

TEST_F(LoadReportsTest, UnresolvableSystemsWriteNoReport) {
  const common::GridDims g{4, 4, 16};
  const Field f22 = Unit(g, {{2, 2, 1.0f}});
  struct ErrorCase {
    const char* name;
    std::vector<common::PointSourceRecord> sources;
    std::vector<std::pair<int, std::vector<Field>>> files;
  };
  const std::vector<ErrorCase> cases = {
      {"no field", {}, {}},
      {"point sources and no field", {{3, 3, 5.0f, -1}}, {}},
      // Two equal fields at two B-points: a zero pivot.
      {"singular square system", {}, {{1, {f22, f22}}}},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    WriteBasin({{2, 2, 1.0f, 1, {}}, {2, 3, 1.0f, 2, {}}}, c.sources);
    WriteFiles(c.files);
    const harness::RunResult result = RunLoadfit();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("\nResolution error because of too close "
                              "B-points.\n"),
              std::string::npos)
        << result.out;
    EXPECT_FALSE(dir_.Exists("INFORM5.AUX"));
    EXPECT_FALSE(dir_.Exists("IZLAZ.AUX"));
    EXPECT_FALSE(dir_.Exists("TEZINE.AUX"));
  }
}

// A report that exists already is the run-time error of its creation; an old
// IZLAZ.AUX is never written to without being created by the run.
TEST_F(LoadReportsTest, ExistingReportIsARunTimeError) {
  const common::GridDims g{4, 4, 16};
  for (const char* name : {"INFORM5.AUX", "IZLAZ.AUX", "TEZINE.AUX"}) {
    SCOPED_TRACE(name);
    Clear();
    WriteBasin({{2, 2, 2.0f, 1, {}}}, {});
    WriteFiles({{1, {Unit(g, {{2, 2, 1.0f}})}}});
    dir_.Write(name, "old\r\n");
    const harness::RunResult result = RunLoadfit();
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(std::string("run-time error F")),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(std::string("OPEN(") + name + ")"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(dir_.Read(name), "old\r\n");
  }
}

}  // namespace
}  // namespace loadfit
