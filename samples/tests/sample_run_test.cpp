// The current package end to end: run-sample --current takes the sample
// basin through the whole current chain, and a retry of option 2 re-enters
// at the base fields.
#include "samples/tests/sample_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/current_field.h"
#include "common/domain_grid.h"
#include "common/records.h"
#include "common/station_files.h"
#include "common/unknown_knots.h"
#include "outside/tests/xml_check.h"
#include "testing/harness.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

const std::vector<std::string>& kChainPrograms =
    sample_run::kCurrentChainPrograms;

using sample_run::EveryLineEndsWithCrLf;
using sample_run::InOrder;
using sample_run::Names;
using sample_run::Records;
using sample_run::Start;

std::string TwoDigits(float value) {
  return common::FormatExponent(value, 8, 2, true);
}

class SampleRunTest : public sample_run::ChainRunTest {
 protected:
  SampleRunTest() : ChainRunTest(kChainPrograms) {}

  void SetUp() override {
    ChainRunTest::SetUp();
    if (IsSkipped()) return;
    main_job_ = sample_run::RunSample(aux_, work_, "--current");
    ASSERT_FALSE(main_job_.timed_out) << main_job_.out << main_job_.err;
  }

  std::unique_ptr<common::DomainGrid> ReadGrid() const {
    auto grid = std::make_unique<common::DomainGrid>();
    *grid = common::ReadDomainGrid(work_.PathOf("ADJUST.AUX"));
    return grid;
  }

  // U and V of every knot from DRAGA.AUX, which must hold the NX row pairs
  // and nothing else.
  std::vector<float> ReadField(const common::GridDims& dims) const {
    const std::string bytes = work_.Read("DRAGA.AUX");
    EXPECT_TRUE(EveryLineEndsWithCrLf(bytes));
    auto file = common::RecordReader::FromText(bytes, "DRAGA.AUX");
    std::vector<float> fields(static_cast<size_t>(2 * dims.nxy), -99.0f);
    std::vector<float> u(static_cast<size_t>(dims.ny));
    std::vector<float> v(static_cast<size_t>(dims.ny));
    for (int32_t i = 1; i <= dims.nx; ++i) {
      EXPECT_EQ(common::TryReadCurrentFieldRow(file, u, v),
                common::ReadStatus::kOk)
          << "row " << i;
      for (int32_t j = 1; j <= dims.ny; ++j) {
        const int32_t k = common::KnotIndex(dims, i, j) - 1;
        fields[static_cast<size_t>(k)] = u[static_cast<size_t>(j - 1)];
        fields[static_cast<size_t>(dims.nxy + k)] =
            v[static_cast<size_t>(j - 1)];
      }
    }
    EXPECT_TRUE(file.AtEnd()) << "DRAGA.AUX goes on after its last row";
    return fields;
  }
};

TEST_F(SampleRunTest, EveryProgramOfTheChainRunsAndExitsZero) {
  EXPECT_EQ(main_job_.exit_code, 0) << main_job_.out << main_job_.err;
  EXPECT_THAT(main_job_.err, Not(HasSubstr("run-time error")));
  for (const char* product : {"DRAGA.AUX", "CRTEZ.AUX", "CRTEZ.SVG"}) {
    EXPECT_THAT(main_job_.out, HasSubstr(product));
  }
  const std::vector<Start> starts = TakeExitLog();
  sample_run::ExpectEveryExitZero(starts);
  EXPECT_TRUE(InOrder(
      Names(starts),
      {"POSITION", "TOVEN",   "STRETCH",  "VENTIK",  "KURO0",   "GRID",
       "OMITTER",  "TELAMO0", "TELAMO1",  "TELAMO2", "TELAMO3", "RUHELA",
       "KURO1",    "KURO2",   "BANDSOLV", "KURO4",   "KURO5",   "PIKTA1",
       "KURO9",    "VURO1",   "KURO6",    "LATTEX",  "KUROVA",  "MARELTO"}))
      << ::testing::PrintToString(Names(starts));
}

TEST_F(SampleRunTest, ProductsAreWellFormed) {
  ASSERT_EQ(main_job_.exit_code, 0) << main_job_.out << main_job_.err;
  const auto grid = ReadGrid();
  const common::GridDims dims = grid->dims;
  ReadField(dims);

  // The water knots of the mask, each of which gets one arrow.
  auto mask = common::RecordReader::FromText(work_.Read("IZVOR.AUX"), "IZVOR");
  int32_t nx = 0, ny = 0, unused = 0;
  float x0 = 0, x1 = 0, y0 = 0;
  mask.ReadFree({nx, ny, unused, x0, x1, y0});
  std::string sources;
  ASSERT_TRUE(mask.ReadLine(sources));
  ASSERT_EQ(nx, dims.nx);
  ASSERT_EQ(ny, dims.ny);
  size_t water = 0;
  std::vector<int32_t> row(static_cast<size_t>(ny));
  for (int32_t i = 1; i <= nx; ++i) {
    mask.Read("(80I1)", {row});
    water += static_cast<size_t>(
        std::count_if(row.begin(), row.end(), [](int32_t d) { return d; }));
  }

  const std::string drawing_bytes = work_.Read("CRTEZ.AUX");
  EXPECT_TRUE(EveryLineEndsWithCrLf(drawing_bytes));
  const std::vector<std::string> drawing = Records(drawing_bytes);
  ASSERT_GE(drawing.size(), 2u);
  ASSERT_EQ(drawing[0].size(), 60u);
  EXPECT_EQ(drawing[0].front(), ' ');
  EXPECT_EQ(drawing[0].back(), '\0');
  size_t next = 1;
  float limits[6] = {};
  ASSERT_EQ(common::ParseRecords("(4F7.2,2E12.4)", drawing, next,
                                 {limits[0], limits[1], limits[2], limits[3],
                                  limits[4], limits[5]}),
            common::ReadStatus::kOk);
  EXPECT_EQ(limits[2], static_cast<float>(dims.nx - 1));
  EXPECT_EQ(limits[3], static_cast<float>(dims.ny - 1));
  EXPECT_GT(limits[4], 0.0f);
  size_t arrows = 0, resting = 0, lines = 0;
  for (; next < drawing.size();) {
    ASSERT_EQ(drawing[next].size(), 30u) << drawing[next];
    float x1s = 0, y1s = 0, x2s = 0, y2s = 0;
    int32_t kind = -1;
    ASSERT_EQ(common::ParseRecords("(4F7.2,I2)", drawing, next,
                                   {x1s, y1s, x2s, y2s, kind}),
              common::ReadStatus::kOk);
    ASSERT_TRUE(kind == 0 || kind == 1);
    if (kind == 1) {
      EXPECT_EQ(lines, 0u) << "an arrow after the coast lines";
      ++arrows;
      if (x1s == x2s && y1s == y2s) ++resting;
    } else {
      ++lines;
    }
  }
  EXPECT_EQ(arrows, water);
  EXPECT_GT(lines, 0u);

  const std::string picture = work_.Read("CRTEZ.SVG");
  const xml_check::Result xml = xml_check::Check(picture);
  ASSERT_TRUE(xml.well_formed) << xml.error;
  EXPECT_EQ(xml.root, "svg");
  // A knot at rest (an arrow of length 0) is not drawn.
  EXPECT_EQ(static_cast<size_t>(xml.elements.at("line")),
            arrows - resting + lines);
  EXPECT_THAT(picture, HasSubstr("Residual currents of the sample bay"));
}

// Every measured current of the basin file lies on the knot that holds its
// position (POSITION places the basin without turn or scale, so that knot is
// I = INT((x - X0) / DX) + 1, J = INT((y - Y0) / DX) + 1). PARAM.AUX lists a
// station there with the measured current, and where the knot carries an
// unknown DRAGA.AUX holds that current to the printed precision.
TEST_F(SampleRunTest, CurrentAtEveryStationOnAnUnknownKnotIsTheMeasuredOne) {
  ASSERT_EQ(main_job_.exit_code, 0) << main_job_.out << main_job_.err;
  const auto grid = ReadGrid();
  const common::GridDims dims = grid->dims;
  const std::vector<float> fields = ReadField(dims);
  std::vector<int32_t> numbers(static_cast<size_t>(dims.nxy));
  common::NumberUnknownKnots(
      dims,
      std::span<const int32_t>(grid->code.data() + 1,
                               static_cast<size_t>(dims.nxy)),
      numbers, work_.Exists("OPIER.AUX"));

  auto param = common::RecordReader::FromText(work_.Read("PARAM.AUX"), "P");
  common::ReadGroupCountsFixed(param);
  std::map<std::pair<int32_t, int32_t>, common::Station> stations;
  common::Station station;
  while (common::TryReadStationRecord(param, station) ==
         common::ReadStatus::kOk) {
    stations[{station.i, station.j}] = station;
  }

  const float dx = (grid->x1 - grid->x0) / static_cast<float>(dims.nx - 1);
  size_t measured = 0;
  int on_unknowns = 0;
  auto basin =
      common::RecordReader::FromText(work_.Read("DOC\\SAMPLE.BAY"), "BAY");
  std::string line;
  while (basin.ReadLine(line)) {
    size_t kind = 0;
    if (line.starts_with("G,")) kind = 2;
    if (line.size() > 2 && line[0] == 'C' && line[2] == ',') kind = 3;
    if (kind == 0) continue;
    SCOPED_TRACE(line);
    ++measured;
    float x = 0, y = 0, u = 0, v = 0;
    auto values = common::RecordReader::FromText(line.substr(kind), "BAY");
    ASSERT_EQ(values.TryReadFree({x, y, u, v}), common::ReadStatus::kOk);
    const int32_t i = static_cast<int32_t>((x - grid->x0) / dx) + 1;
    const int32_t j = static_cast<int32_t>((y - grid->y0) / dx) + 1;
    const auto listed = stations.find({i, j});
    ASSERT_NE(listed, stations.end()) << "no station at " << i << ", " << j;
    EXPECT_EQ(TwoDigits(listed->second.u), TwoDigits(u));
    EXPECT_EQ(TwoDigits(listed->second.v), TwoDigits(v));
    const int32_t k = common::KnotIndex(dims, i, j) - 1;
    if (numbers[static_cast<size_t>(k)] == 0) continue;
    ++on_unknowns;
    EXPECT_EQ(TwoDigits(fields[static_cast<size_t>(k)]), TwoDigits(u));
    EXPECT_EQ(TwoDigits(fields[static_cast<size_t>(dims.nxy + k)]),
              TwoDigits(v));
  }
  EXPECT_EQ(stations.size(), measured);
  EXPECT_GE(on_unknowns, 3);
}

// Two retries of option 2 after the complete run, one after the other. A
// retry re-enters at the base-field step since ADJUST.AUX is there, and from
// there on every step whose product exists is skipped. Right after a complete
// run that leaves only the drawing and the end of the run to do: the field is
// not computed again, so the plain retry shows the re-entry, not that the
// field can be reproduced. To recompute the field on the same grid a user
// removes the base fields and everything made from them (TEMEL1.AUX to
// DRAGA.AUX; the chain itself clears DOPUN1.AUX, STRFUN.AUX and CRTEZ.AUX
// before it makes them again), and that retry must give the same DRAGA.AUX
// byte for byte.
TEST_F(SampleRunTest, RetryReentersAtTheBaseFieldsAndReproducesTheField) {
  ASSERT_EQ(main_job_.exit_code, 0) << main_job_.out << main_job_.err;
  const std::string field = work_.Read("DRAGA.AUX");
  ASSERT_FALSE(field.empty());
  TakeExitLog();

  // Programs started as "NAME|tail".
  const std::vector<std::string> drawing_and_end = {
      "KURO5|",  "PIKTA1|", "KURO9|",  "VURO1|01",
      "KURO6|0", "LATTEX|", "KUROVA|", "MARELTO|"};
  std::vector<std::string> from_base_fields = {
      "TELAMO0|", "TELAMO1|", "TELAMO2|",  "TELAMO3|00", "RUHELA|14",
      "KURO1|",   "KURO2|",   "BANDSOLV|", "KURO4|"};
  from_base_fields.insert(from_base_fields.end(), drawing_and_end.begin(),
                          drawing_and_end.end());
  struct Case {
    const char* what;
    std::vector<std::string> removed;
    std::vector<std::string> started;  // after PELIX1 "3" and PROBIX
  };
  const Case cases[] = {
      {"plain retry", {}, drawing_and_end},
      {"retry without the base fields and their products",
       {"TEMEL1.AUX", "TEMEL2.AUX", "PARAM.AUX", "DESNA.AUX", "RJESE.AUX",
        "DRAGA.AUX"},
       from_base_fields},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : c.removed) work_.Remove(name);
    const std::string title = std::string("Retried: ") + c.what;
    const harness::RunResult retry = harness::RunInDir(
        work_, "MARELTO", std::nullopt, "2Y" + title + "\n", 300);

    EXPECT_EQ(retry.exit_code, 0) << retry.out << retry.err;
    EXPECT_THAT(retry.err, Not(HasSubstr("run-time error")));
    const std::vector<Start> starts = TakeExitLog();
    std::vector<std::string> started;
    for (const Start& start : starts) {
      EXPECT_EQ(start.code, 0) << start.name << " " << start.tail;
      started.push_back(start.name + "|" + start.tail);
    }
    std::vector<std::string> expected = {"PELIX1|3", "PROBIX|"};
    expected.insert(expected.end(), c.started.begin(), c.started.end());
    EXPECT_THAT(started, ElementsAreArray(expected));
    EXPECT_EQ(work_.Read("DRAGA.AUX"), field);
    // The drawing was made again, with the title typed on this retry.
    EXPECT_THAT(work_.Read("CRTEZ.AUX"), ::testing::StartsWith(" " + title));
    EXPECT_THAT(work_.Read("CRTEZ.SVG"), HasSubstr(title));
  }
}

}  // namespace
