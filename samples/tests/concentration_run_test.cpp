// The main job end to end: run-sample takes the sample basin through the
// current chain and then through VESPRIN's concentration chain with the
// source-load cycle, and the loads it finds are the ones the sample's
// B-point values were made from; the zero-current road, the boundary-
// concentration step and a retry run on the same sample.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "common/computational_knots.h"
#include "common/concentration_field.h"
#include "common/group_solutions.h"
#include "common/knot_code_grid.h"
#include "common/records.h"
#include "outside/tests/xml_check.h"
#include "samples/tests/sample_run.h"
#include "testing/harness.h"

namespace {

using sample_run::Calls;
using sample_run::EveryLineEndsWithCrLf;
using sample_run::InOrder;
using sample_run::Records;
using sample_run::Start;
using ::testing::HasSubstr;
using ::testing::Not;

// Every program the two packages start on the sample, and the drivers.
const std::vector<std::string> kChainPrograms = [] {
  std::vector<std::string> programs = sample_run::kCurrentChainPrograms;
  programs.insert(programs.end(),
                  {"VESPRIN", "BCONDRV", "LOADFIT", "CONCSOLV", "UNITFLD",
                   "PELIX0", "PELXFI", "PELIX3", "PELIX4", "LUMPEX", "TOLVIK",
                   "NUBEX", "PELXVA", "TELAVA"});
  return programs;
}();

// The loads (kg/day) of the B-point groups 1 to 3 that the measured values
// of samples/DOC/SAMPLE.CON were made from (samples/README.md).
constexpr double kTwinLoads[] = {45.0, 20.0, 12.0};

// The source-load cycle as the exit log shows it: a program started by
// another ends, and is logged, before it.
const std::vector<std::string> kLoadCycle = {
    "PELIX3|",  "UNITFLD|",  "LOADFIT|", "CONCSOLV|", "GRID|2",
    "UNITFLD|", "CONCSOLV|", "UNITFLD|", "LOADFIT|",  "PELIX4|"};

// A B-point record of INFORM5.AUX: its group, knot and load.
struct LoadRecord {
  int32_t group = 0;
  int32_t i = 0;
  int32_t j = 0;
  float load = 0;
};

// The B-point records of INFORM5.AUX, each read in its layout.
std::vector<LoadRecord> LoadRecords(const std::vector<std::string>& report) {
  std::vector<LoadRecord> records;
  for (size_t next = 0; next < report.size(); ++next) {
    if (!report[next].starts_with(" B-point:")) continue;
    EXPECT_EQ(report[next].size(), 62u) << report[next];
    EXPECT_TRUE(report[next].ends_with(" kg/day")) << report[next];
    LoadRecord record;
    size_t at = next;
    EXPECT_EQ(
        common::ParseRecords("(23X,I3,11X,2I4,E10.2)", report, at,
                             {record.group, record.i, record.j, record.load}),
        common::ReadStatus::kOk)
        << report[next];
    records.push_back(record);
  }
  return records;
}

class ConcentrationRunTest : public sample_run::ChainRunTest {
 protected:
  ConcentrationRunTest() : ChainRunTest(kChainPrograms) {}

  void RunMainJob() {
    main_job_ = sample_run::RunSample(aux_, work_, "");
    ASSERT_FALSE(main_job_.timed_out) << main_job_.out << main_job_.err;
    ASSERT_EQ(main_job_.exit_code, 0) << main_job_.out << main_job_.err;
  }

  // The records of a product, which must end with CR LF.
  std::vector<std::string> Product(std::string_view name) const {
    const std::string bytes = work_.Read(name);
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_TRUE(EveryLineEndsWithCrLf(bytes)) << name;
    return Records(bytes);
  }

  // The grid and mask of VESPRIN's concentration input.
  void ReadModelGrid(common::GridDims& dims, std::vector<int32_t>& codes) {
    auto zaton = common::RecordReader::FromText(work_.Read("ZATON.AUX"), "Z");
    float h = 0;
    common::ReadKnotCodeHeader(zaton, dims, h);
    codes.assign(static_cast<size_t>(dims.nxy), 0);
    common::ReadKnotCodeMask(zaton, dims, std::span<int32_t>(codes));
  }
};

TEST_F(ConcentrationRunTest, MainJobRunsBothPackagesInChainOrder) {
  RunMainJob();
  EXPECT_THAT(main_job_.err, Not(HasSubstr("run-time error")));
  for (const char* product :
       {"DRAGA.AUX", "CRTEZ.SVG", "REZUL.AUX", "KONC.SVG", "INFORM5.AUX"}) {
    EXPECT_THAT(main_job_.out, HasSubstr("  " + std::string(product)));
  }
  EXPECT_THAT(main_job_.out, HasSubstr(" kg/day"));

  const std::vector<Start> starts = TakeExitLog();
  sample_run::ExpectEveryExitZero(starts);
  std::vector<std::string> chain = {
      "KURO0|00", "KURO4|",  "MARELTO|",  "PELIX1|3",  "KURO5|", "PIKTA1|-s",
      "VENDUS|2", "PELIX0|", "PELIX1|00", "CONCSOLV|", "GRID|2"};
  chain.insert(chain.end(), kLoadCycle.begin(), kLoadCycle.end());
  chain.insert(chain.end(), {"PELIXP|", "PIKTA2|", "PELIXB|", "RUHELA|01",
                             "LATTEX|", "PELXVA|", "VESPRIN|"});
  EXPECT_TRUE(InOrder(Calls(starts), chain))
      << ::testing::PrintToString(Calls(starts));
}

// ZAGA.AUX, REZUL.AUX, INFORM5.AUX, IZLAZ.AUX, TEZINE.AUX and KONC.SVG read
// back in their layouts, on the grid of the concentration input.
TEST_F(ConcentrationRunTest, ProductsReadBackInTheirLayouts) {
  RunMainJob();
  common::GridDims dims;
  std::vector<int32_t> codes;
  ReadModelGrid(dims, codes);
  ASSERT_EQ(dims.nx, 30);
  ASSERT_EQ(dims.ny, 20);

  {
    // The last batch's solutions: one vector per group of its ZATOX.AUX, in
    // the equation order of that file's mask.
    auto zatox = common::RecordReader::FromText(work_.Read("ZATOX.AUX"), "X");
    common::GridDims batch_dims;
    float h = 0;
    common::ReadKnotCodeHeader(zatox, batch_dims, h);
    std::vector<int32_t> batch_codes(static_cast<size_t>(batch_dims.nxy));
    common::ReadKnotCodeMask(zatox, batch_dims, std::span(batch_codes));
    std::vector<int32_t> numbers(batch_codes.size());
    const int32_t ncomp = common::NumberComputationalKnots(
        batch_dims, std::span<const int32_t>(batch_codes), numbers);
    common::ReadModelParameters(zatox);
    const common::ModelCounts counts = common::ReadModelCounts(zatox, 6);

    Product("ZAGA.AUX");
    auto zaga = common::RecordReader::FromText(work_.Read("ZAGA.AUX"), "ZAGA");
    common::GroupSolutionsHeader header;
    common::ReadGroupSolutionsHeader(zaga, header);
    EXPECT_EQ(header.ng, counts.values[5]);
    EXPECT_EQ(header.ng, 3);
    std::vector<float> solution(static_cast<size_t>(ncomp));
    for (int32_t g = 1; g <= header.ng; ++g) {
      common::ReadGroupSolution(zaga, solution);
      EXPECT_GT(*std::max_element(solution.begin(), solution.end()), 0.0f);
    }
    EXPECT_TRUE(zaga.AtEnd());
  }
  {
    // The optimised field: one block over the whole grid, background C0
    // (0.05) or more wherever there is water.
    Product("REZUL.AUX");
    auto rezul = common::RecordReader::FromText(work_.Read("REZUL.AUX"), "R");
    common::ConcentrationHeader header;
    std::vector<float> field(static_cast<size_t>(dims.nxy));
    ASSERT_EQ(common::TryReadConcentrationBlock(
                  rezul, dims, common::HeaderValues::kFour, header, field),
              common::ReadStatus::kOk);
    EXPECT_TRUE(rezul.AtEnd());
    EXPECT_FLOAT_EQ(header.cmin, 0.05f);
    EXPECT_GT(header.cmax, header.cmin);
    EXPECT_FLOAT_EQ(header.decay, 1.0e-5f);
  }
  {
    const std::vector<LoadRecord> loads = LoadRecords(Product("INFORM5.AUX"));
    // The river's B-point belongs to no B-point group.
    EXPECT_EQ(loads.size(), 7u);
    for (const LoadRecord& record : loads) {
      EXPECT_GE(record.group, 1);
      EXPECT_LE(record.group, 3);
      EXPECT_GT(record.load, 0.0f);
    }
  }
  {
    const std::vector<std::string> izlaz = Product("IZLAZ.AUX");
    ASSERT_EQ(izlaz.size(), 1u);  // the point sources' total is only 1 kg/day
    EXPECT_EQ(izlaz[0].size(), 15u);
  }
  {
    const std::vector<std::string> weights = Product("TEZINE.AUX");
    ASSERT_EQ(weights.size(), 2u);
    size_t next = 0;
    int32_t nw = 0, ng = 0;
    float c0 = 0;
    float x[3] = {};
    ASSERT_EQ(common::ParseRecords("(2I4,E11.4)", weights, next, {nw, ng, c0}),
              common::ReadStatus::kOk);
    EXPECT_EQ(nw, 3);  // REZUL0.AUX holds the known loads' field
    EXPECT_EQ(ng, 3);
    EXPECT_FLOAT_EQ(c0, 0.05f);
    ASSERT_EQ(
        common::ParseRecords("(10E10.4)", weights, next, {x[0], x[1], x[2]}),
        common::ReadStatus::kOk);
    for (float coefficient : x) EXPECT_GT(coefficient, 0.0f);
  }
  {
    const std::string picture = work_.Read("KONC.SVG");
    const xml_check::Result xml = xml_check::Check(picture);
    ASSERT_TRUE(xml.well_formed) << xml.error;
    EXPECT_EQ(xml.root, "svg");
    size_t knots = 0;
    for (size_t at = picture.find("<rect class=\"knot"); at != picture.npos;
         at = picture.find("<rect class=\"knot", at + 1)) {
      ++knots;
    }
    EXPECT_EQ(knots, static_cast<size_t>(dims.nxy));
    EXPECT_EQ(xml.elements.at("circle"), 8 + 1);  // the B-points and legend
    EXPECT_THAT(picture, HasSubstr("Concentration field: Sample bay"));
  }
}

// The sample's measured values are what the loads of samples/README.md give
// with the suite's own unit-load fields, so the decomposition finds those
// loads again: each group's load is the sum of its B-points' records, whose
// two printed digits keep it within 5 %, and IZLAZ.AUX holds their total to
// six digits.
TEST_F(ConcentrationRunTest, FindsTheLoadsTheTwinSampleWasMadeFrom) {
  RunMainJob();
  std::map<int32_t, double> found;
  for (const LoadRecord& record : LoadRecords(Product("INFORM5.AUX"))) {
    found[record.group] += record.load;
  }
  ASSERT_EQ(found.size(), std::size(kTwinLoads));
  double total = 0;
  for (size_t g = 0; g < std::size(kTwinLoads); ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    EXPECT_NEAR(found[static_cast<int32_t>(g + 1)], kTwinLoads[g],
                0.05 * kTwinLoads[g]);
    total += kTwinLoads[g];
  }
  const std::vector<std::string> izlaz = Product("IZLAZ.AUX");
  ASSERT_FALSE(izlaz.empty());
  size_t next = 0;
  float tot = 0;
  ASSERT_EQ(common::ParseRecords("(E15.6)", izlaz, next, {tot}),
            common::ReadStatus::kOk);
  EXPECT_NEAR(tot, total, 0.05 * total);
}

// A retry of option 1 after the complete run deletes nothing of the chain
// but REZUL0.AUX, skips the drawing of the currents and, since ZATON.AUX is
// there, goes straight to the final part, where the optimised field exists:
// only its drawing (whose file every start of VESPRIN clears), the picture
// and the end of the run are left to do. ZATON.AUX is VESPRIN's own again
// after the load cycle.
TEST_F(ConcentrationRunTest, RetryOfOption1GoesStraightToTheFinalPart) {
  RunMainJob();
  TakeExitLog();
  const std::string loads = work_.Read("INFORM5.AUX");
  EXPECT_EQ(work_.Read("ZATON.AUX"), work_.Read("ZATOM.AUX"));

  const harness::RunResult retry =
      harness::RunInDir(work_, "VESPRIN", std::nullopt, "1Y", 300);

  EXPECT_EQ(retry.exit_code, 0) << retry.out << retry.err;
  const std::vector<Start> starts = TakeExitLog();
  sample_run::ExpectEveryExitZero(starts);
  EXPECT_THAT(Calls(starts),
              ::testing::ElementsAre(
                  "PELIX1|3", "PROBIX|", "STRETCH|", "PELIXP|", "PIKTA2|",
                  "PELIXB|", "RUHELA|01", "LATTEX|", "PELXVA|", "VESPRIN|"));
  EXPECT_FALSE(work_.Exists("REZUL0.AUX"));
  EXPECT_EQ(work_.Read("INFORM5.AUX"), loads);
  EXPECT_TRUE(work_.Exists("KONC.SVG"));
}

// With BOUNCON.AUX present, message 05 carries out the boundary-concentration
// step: BCONDRV draws the domain, runs LUMPEX, TOLVIK and NUBEX "2" (which
// leave CENTRE.AUX and CONFLX.AUX), checks the input and solves it, and
// removes BOUNCON.AUX; VESPRIN then goes on with its own grid step and the
// load cycle.
TEST_F(ConcentrationRunTest, BoundaryConcentrationStepGoesThroughBcondrv) {
  RunMainJob();
  TakeExitLog();
  work_.Write("BOUNCON.AUX", "");

  const harness::RunResult run =
      harness::RunInDir(work_, "VESPRIN", std::nullopt,
                        "1NCurrents before the boundary step\nY\n", 300);

  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::vector<Start> starts = TakeExitLog();
  sample_run::ExpectEveryExitZero(starts);
  std::vector<std::string> chain = {
      "PELIX1|00", "KURO5|",    "LUMPEX|",   "TOLVIK|", "NUBEX|2",
      "TOLVIK|",   "PELIX1|0",  "CONCSOLV|", "GRID|2",  "BCONDRV|",
      "RUHELA|05", "CONCSOLV|", "GRID|2"};
  chain.insert(chain.end(), kLoadCycle.begin(), kLoadCycle.end());
  chain.push_back("VESPRIN|");
  EXPECT_TRUE(InOrder(Calls(starts), chain))
      << ::testing::PrintToString(Calls(starts));
  EXPECT_FALSE(work_.Exists("BOUNCON.AUX"));
  EXPECT_TRUE(work_.Exists("CENTRE.AUX"));
  EXPECT_TRUE(work_.Exists("CONFLX.AUX"));
  EXPECT_TRUE(work_.Exists("INFORM5.AUX"));
}

// run-sample --concentration runs VESPRIN alone in a fresh working
// directory: option 2, the concentration field with zero currents, from the
// basin data through the station step to the loads.
TEST_F(ConcentrationRunTest,
       ZeroCurrentOptionRunsTheConcentrationPackageAlone) {
  const harness::RunResult run =
      sample_run::RunSample(aux_, work_, "--concentration");

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("run-time error")));
  for (const char* product : {"REZUL.AUX", "KONC.SVG", "INFORM5.AUX"}) {
    EXPECT_THAT(run.out, HasSubstr("  " + std::string(product)));
  }
  const std::vector<Start> starts = TakeExitLog();
  sample_run::ExpectEveryExitZero(starts);
  std::vector<std::string> chain = {"POSITION|", "TOVEN|",  "VENTIK|",
                                    "VENDUS|2",  "PELIX0|", "PELIX1|00",
                                    "CONCSOLV|", "GRID|2"};
  chain.insert(chain.end(), kLoadCycle.begin(), kLoadCycle.end());
  chain.insert(chain.end(), {"PELIXP|", "PIKTA2|", "VESPRIN|"});
  EXPECT_TRUE(InOrder(Calls(starts), chain))
      << ::testing::PrintToString(Calls(starts));
  EXPECT_THAT(sample_run::Names(starts), Not(::testing::Contains("MARELTO")));
  EXPECT_FALSE(work_.Exists("DRAGA.AUX"));
  EXPECT_THAT(work_.Read("INFORM5.AUX"), HasSubstr(" B-point:"));
}

}  // namespace
