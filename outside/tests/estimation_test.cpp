// The stand-ins of the pattern estimation (MIXAL3, KURO8, MELDAN) and the
// water mask TOVEN leaves for the tracer option, run as built programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/concentration_field.h"
#include "common/current_field.h"
#include "common/records.h"
#include "outside/tests/standin_run.h"
#include "testing/harness.h"

namespace {

using standin_run::RunStandIn;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// A grid of 2 x 2 knots: (1,1) water, (1,2) closed boundary, (2,1) outside,
// (2,2) open boundary.
const std::string kAdjust =
    "   2   2  0.00000E+00  1.00000E+00  0.00000E+00\r\n"
    "   0   0   0   0   0   0   0   0   0   0   0   0\r\n"
    "12\r\n"
    "03\r\n";
const common::GridDims kDims{.nx = 2, .ny = 2, .nxy = 4};

struct Knot {
  int32_t i, j;
  float u, v;
};

// A current field of the grid with the given knots set, the others at rest.
std::vector<float> Field(const std::vector<Knot>& knots) {
  std::vector<float> fields(static_cast<size_t>(2 * kDims.nxy), 0.0f);
  for (const Knot& k : knots) {
    const size_t at =
        static_cast<size_t>(common::KnotIndex(kDims, k.i, k.j) - 1);
    fields[at] = k.u;
    fields[static_cast<size_t>(kDims.nxy) + at] = k.v;
  }
  return fields;
}

void WriteField(std::string_view name, const std::vector<float>& fields) {
  auto out = common::RecordWriter::CreateOrReplace(name);
  common::WriteCurrentField(out, kDims, fields.data());
  out.Close();
}

// Two patterns whose mean is (3, 4) at (1,1), (1, 1) at (1,2) and (-5, 0) at
// (2,2); DRAGA2.AUX is missing and so not taken.
void WritePatterns() {
  WriteField("DRAGA1.AUX", Field({{1, 1, 2, 4}, {1, 2, 1, 0}, {2, 2, -4, 0}}));
  WriteField("DRAGA3.AUX", Field({{1, 1, 4, 4}, {1, 2, 1, 2}, {2, 2, -6, 0}}));
}

TEST(Mixal3Test, ComposesTheMeanOfThePatternsThatExist) {
  harness::CurrentWorkDir dir;
  dir.Write("ADJUST.AUX", kAdjust);
  WritePatterns();
  const harness::RunResult result = RunStandIn(dir, "MIXAL3");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.out, HasSubstr("DRAGA1.AUX, DRAGA3.AUX"));
  std::vector<float> composed(static_cast<size_t>(2 * kDims.nxy), -1.0f);
  ASSERT_TRUE(common::ReadCurrentField("DRAGA.AUX", kDims, composed.data()));
  EXPECT_THAT(
      composed,
      ElementsAreArray(Field({{1, 1, 3, 4}, {1, 2, 1, 1}, {2, 2, -5, 0}})));
}

// One arrow per knot of the domain (the outside knot has none), the fastest
// one grid interval long; the picture program takes the drawing.
TEST(Kuro8Test, DrawsTheComposedFieldForThePictureProgram) {
  harness::CurrentWorkDir dir;
  dir.Write("ADJUST.AUX", kAdjust);
  WritePatterns();
  const harness::RunResult result = RunStandIn(dir, "KURO8");
  EXPECT_EQ(result.exit_code, 0);

  auto drawing =
      common::RecordReader::FromText(dir.Read("CRTEZ.AUX"), "CRTEZ.AUX");
  std::string title;
  ASSERT_TRUE(drawing.ReadLine(title));
  EXPECT_EQ(title.size(), 60u);
  EXPECT_EQ(title.back(), '\0');
  float limits[6] = {};
  ASSERT_EQ(drawing.TryRead("(4F7.2,2E12.4)", {std::span<float>(limits)}),
            common::ReadStatus::kOk);
  EXPECT_THAT(limits, ElementsAreArray({0.0f, 0.0f, 1.0f, 1.0f, 5.0f, 1.0f}));
  struct Arrow {
    float x1, y1, x2, y2;
  };
  const Arrow expected[] = {
      {0, 0, 0.6f, 0.8f}, {0, 1, 0.2f, 1.2f}, {1, 1, 0, 1}};
  for (const Arrow& arrow : expected) {
    float xy[4] = {};
    int32_t kind = 0;
    ASSERT_EQ(drawing.TryRead("(4F7.2,I2)", {std::span<float>(xy), kind}),
              common::ReadStatus::kOk);
    EXPECT_THAT(xy, ElementsAreArray({arrow.x1, arrow.y1, arrow.x2, arrow.y2}));
    EXPECT_EQ(kind, 1);
  }
  EXPECT_TRUE(drawing.AtEnd());

  RunStandIn(dir, "PIKTA1");
  EXPECT_THAT(dir.Read("CRTEZ.SVG"), HasSubstr("<line"));
}

// Every knot of the domain takes the inverse-square-distance mean of the
// tracer values, a knot on a point that point's value; the outside knot 0.
TEST(MeldanTest, SpreadsTheTracerValuesOverTheDomain) {
  harness::CurrentWorkDir dir;
  dir.Write("ADJUST.AUX", kAdjust);
  dir.Write("TRACON.AUX",
            "   0.000000E+00   0.000000E+00   3.000000E+00\r\n"
            "   1.000000E+00   1.000000E+00   1.000000E+00\r\n");
  const harness::RunResult result = RunStandIn(dir, "MELDAN");
  EXPECT_EQ(result.exit_code, 0);
  auto rezul = common::RecordReader::Open("REZUL.AUX");
  common::ConcentrationHeader header;
  std::vector<float> field(static_cast<size_t>(kDims.nxy), -1.0f);
  ASSERT_EQ(common::TryReadConcentrationBlock(
                rezul, kDims, common::HeaderValues::kFour, header, field),
            common::ReadStatus::kOk);
  EXPECT_EQ(header.cmin, 1.0f);
  EXPECT_EQ(header.cmax, 3.0f);
  EXPECT_EQ(header.index, 1);
  auto at = [&](int32_t i, int32_t j) {
    return field[static_cast<size_t>(common::KnotIndex(kDims, i, j) - 1)];
  };
  EXPECT_EQ(at(1, 1), 3.0f);
  EXPECT_EQ(at(1, 2), 2.0f);
  EXPECT_EQ(at(2, 1), 0.0f);
  EXPECT_EQ(at(2, 2), 1.0f);
}

// Without the grid, or without the patterns or tracer points to work on, a
// stand-in of the estimation says so and leaves no product.
TEST(EstimationTest, LeavesNoProductWithoutItsInputs) {
  struct Case {
    const char* name;
    const char* program;
    bool grid;
    bool patterns;
    const char* tracon;  // TRACON.AUX; nullptr: none
    const char* says;
    const char* product;
  };
  const Case cases[] = {
      {"MIXAL3, no pattern", "MIXAL3", true, false, nullptr, "no DRAGA.AUX",
       "DRAGA.AUX"},
      {"MIXAL3, no grid", "MIXAL3", false, true, nullptr, "no DRAGA.AUX",
       "DRAGA.AUX"},
      {"KURO8, no pattern", "KURO8", true, false, nullptr, "nothing to draw",
       "CRTEZ.AUX"},
      {"MELDAN, empty TRACON.AUX", "MELDAN", true, false, "", "no REZUL.AUX",
       "REZUL.AUX"},
      {"MELDAN, malformed TRACON.AUX", "MELDAN", true, false,
       "not a number\r\n", "no REZUL.AUX", "REZUL.AUX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::CurrentWorkDir dir;
    if (c.grid) dir.Write("ADJUST.AUX", kAdjust);
    if (c.patterns) WritePatterns();
    if (c.tracon) dir.Write("TRACON.AUX", c.tracon);
    const harness::RunResult result = RunStandIn(dir, c.program);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.out, HasSubstr(c.says));
    EXPECT_FALSE(dir.Exists(c.product));
  }
}

// The tracer option's passes make IZVOR.AUX from POMOC.AUX: TOVEN leaves the
// same mask there for a basin with data on a tracer.
TEST(TovenTest, LeavesPomocForABasinWithTracerRecords) {
  const std::string kMask =
      "  3  4  0  0.0  1.0  0.0\r\n   0\r\n0110\r\n1111\r\n0110\r\n";
  struct Case {
    const char* basin;
    bool pomoc;
  };
  const Case cases[] = {
      {"Bay\r\nG, 1, 2, 3, 4\r\nT, 5.2, 5.2, 3.0\r\n", true},
      {"Bay\r\nG, 1, 2, 3, 4\r\n", false},
      {"T, the title only\r\nt, 1, 2, 3\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.basin);
    harness::WorkDir dir;
    dir.Write("DOMAIN.AUX", "DOC\\SMALL.BAY\r\n");
    dir.Write("DOC\\SMALL.BAY", c.basin);
    dir.Write("DOC\\SMALL.MSK", kMask);
    const harness::RunResult result = RunStandIn(dir, "TOVEN");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(dir.Read("IZVOR.AUX"), kMask);
    EXPECT_EQ(dir.Exists("POMOC.AUX"), c.pomoc);
    EXPECT_EQ(dir.Read("POMOC.AUX"), c.pomoc ? kMask : "");
  }
}

}  // namespace
