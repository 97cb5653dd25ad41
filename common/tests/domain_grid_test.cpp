// Tests of the ADJUST.AUX reader and writer: the exact bytes written, the
// round trip, the piecewise reads the stages use, and grids that do not fit.
#include "common/domain_grid.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/run_time_error.h"
#include "testing/harness.h"

namespace common {
namespace {

// Checks the grid file from both sides. The fixture's tests write SmallGrid to a real file in a
// fresh current directory, compare the bytes and read it back whole. The later tests need no
// files: they feed text to one reader and call the piecewise functions in file order, header,
// counts, mask and then points, since each call continues where the last one stopped. They also
// pin when a grid is refused and what is stored in that case.
class DomainGridFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(old_dir_.c_str()), 0); }

  harness::WorkDir dir_;
  std::filesystem::path old_dir_;
};

// A 2 x 83 grid: each mask row runs over 80 digits onto a second line.
DomainGrid SmallGrid() {
  DomainGrid grid;
  grid.dims = {2, 83, 166};
  grid.x0 = 0.0f;
  grid.x1 = 12.5f;
  grid.y0 = -3.25f;
  for (int32_t i = 1; i <= 2; ++i) {
    // Gives digits from 0 to 3 that shift by one from row to row, so swapped rows or columns would
    // show. MaskRow repeats the formula, and the two must change together.
    for (int32_t j = 1; j <= 83; ++j) grid.Code(i, j) = (i + j) % 4;
  }
  // The counts at indexes 0, 3 and 10 announce one point each, matching g, c3 and f below. Point
  // records hold no type, so it can only be recovered from these counts, and the points must be
  // listed in the same order.
  grid.counts = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
  DomainPoint g;
  g.i = 2;
  g.j = 5;
  g.u = 12.5f;
  g.v = -0.5f;
  DomainPoint c3;
  c3.type = 3;
  c3.i = 1;
  c3.j = 80;
  c3.u = 1000.0f;
  c3.v = 0.0f;
  // Its v is never set; the expected file shows it as zero.
  DomainPoint f;
  f.type = PointType::FlowPoint;
  f.i = 1;
  f.j = 83;
  f.u = 0.125f;
  grid.points = {g, c3, f};
  return grid;
}

// Builds the expected digits of row i for columns from to to, both included, so a row of 83 can be
// split into 1 to 80 and 81 to 83.
std::string MaskRow(int32_t i, int32_t from, int32_t to) {
  std::string row;
  for (int32_t j = from; j <= to; ++j)
    row += static_cast<char>('0' + (i + j) % 4);
  return row;
}

TEST_F(DomainGridFileTest, WritesTheLayoutByteForByte) {
  WriteDomainGrid("ADJUST.AUX", SmallGrid());
  const std::string expected =
      "   2  83   .00000E+00   .12500E+02  -.32500E+01\r\n"
      "   1   0   0   1   0   0   0   0   0   0   1   0\r\n" +
      MaskRow(1, 1, 80) + "\r\n" + MaskRow(1, 81, 83) + "\r\n" +
      MaskRow(2, 1, 80) + "\r\n" + MaskRow(2, 81, 83) + "\r\n" +
      "   2   5   .12500E+02  -.50000E+00\r\n"
      "   1  80   .10000E+04   .00000E+00\r\n"
      "   1  83   .12500E+00   .00000E+00\r\n";
  EXPECT_EQ(dir_.Read("ADJUST.AUX"), expected);
}

TEST_F(DomainGridFileTest, ReadsBackWhatWasWritten) {
  const DomainGrid written = SmallGrid();
  WriteDomainGrid("ADJUST.AUX", written);
  const DomainGrid read = ReadDomainGrid("ADJUST.AUX");
  EXPECT_EQ(read.dims.nx, 2);
  EXPECT_EQ(read.dims.ny, 83);
  EXPECT_EQ(read.dims.nxy, 166);
  // Values such as 12.5 and -3.25 are exact both in binary and in the five digits written, so
  // plain equality is enough.
  EXPECT_EQ(read.x1, 12.5f);
  EXPECT_EQ(read.y0, -3.25f);
  EXPECT_EQ(read.counts, written.counts);
  EXPECT_EQ(read.code, written.code);
  ASSERT_EQ(read.points.size(), 3u);
  for (size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(read.points[n].type, written.points[n].type) << n;
    EXPECT_EQ(read.points[n].i, written.points[n].i) << n;
    EXPECT_EQ(read.points[n].j, written.points[n].j) << n;
    EXPECT_EQ(read.points[n].u, written.points[n].u) << n;
    EXPECT_EQ(read.points[n].v, written.points[n].v) << n;
  }
}

TEST_F(DomainGridFileTest, ExistingOrMissingFileIsARunTimeError) {
  dir_.Write("ADJUST.AUX", "old");
  try {
    WriteDomainGrid("ADJUST.AUX", SmallGrid());
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileExists);
  }
  // The refused write must leave the old content untouched.
  EXPECT_EQ(dir_.Read("ADJUST.AUX"), "old");
  try {
    (void)ReadDomainGrid("MISSING.AUX");
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
  }
}

TEST(DomainGridReadTest, StagesReadOnlyThePiecesTheyNeed) {
  // Record 1 with only NX and NY, record 2 with eleven counts and a comment.
  RecordReader reader = RecordReader::FromText(
      "   3   2\n 4 0 0 0 0 0 0 0 0 0 2 junk\n12\n30\n01\n 3 2 1.5 -2\n",
      "ADJUST.AUX");
  DomainGrid grid;
  // The nines show that reading eleven counts also clears the twelfth, which must be 0 below and
  // not 9.
  grid.counts.fill(9);
  // Without geometry only NX and NY are read, so a first record that ends after them is accepted.
  // NXY is worked out as 3 * 2 = 6.
  ReadDomainHeader(reader, grid, /*with_geometry=*/false);
  ReadDomainCounts(reader, grid, 11);
  ReadDomainMask(reader, grid);
  const DomainPoint point = ReadDomainPoint(reader, 0);
  EXPECT_EQ(grid.dims.nxy, 6);
  EXPECT_EQ(grid.counts[0], 4);
  EXPECT_EQ(grid.counts[10], 2);
  EXPECT_EQ(grid.counts[11], 0);
  EXPECT_EQ(grid.Code(1, 1), 1);
  EXPECT_EQ(grid.Code(2, 1), 3);
  EXPECT_EQ(grid.Code(3, 2), 1);
  EXPECT_EQ(point.i, 3);
  EXPECT_EQ(point.j, 2);
  EXPECT_EQ(point.u, 1.5f);
  EXPECT_EQ(point.v, -2.0f);
}

struct MaskCase {
  const char* name;
  const char* text;  // records 1 and 2, then the mask
  ErrorKind kind;
};

TEST(DomainGridReadTest, MaskThatCannotBeHeldOrReadIsARunTimeError) {
  // The header and counts of these cases read without an error; only the mask read may fail. 100 x
  // 51 is 5100 knots, and 100000 x 100000 is 10000000000, which must not wrap round in 32 bits to
  // a size that seems to fit.
  const MaskCase cases[] = {
      {"above MaxKnots", "100 51\n0\n", ErrorKind::kIndexOutOfBounds},
      {"product beyond 32 bits", "100000 100000\n0\n",
       ErrorKind::kIndexOutOfBounds},
      {"a letter in the mask", "2 2\n0\n11\n1x\n", ErrorKind::kInvalidNumber},
      {"too few rows", "3 2\n0\n11\n11\n", ErrorKind::kEndOfFile},
  };
  for (const MaskCase& c : cases) {
    RecordReader reader = RecordReader::FromText(c.text, "ADJUST.AUX");
    DomainGrid grid;
    ReadDomainHeader(reader, grid, false);
    SkipDomainCounts(reader);
    try {
      ReadDomainMask(reader, grid);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.name;
    }
    // The valid digits in these texts are 0 and 1, so a larger code would mean that a refused
    // character had been stored.
    for (int32_t code : grid.code) ASSERT_LE(code, 1) << c.name;
  }
}

TEST(DomainGridReadTest, GridWithoutRowsOrColumnsStoresNothing) {
  // NX = 0 reads no rows; NY = 0 still takes one record per row.
  RecordReader no_rows = RecordReader::FromText("0 5\n0\nP\n", "ADJUST.AUX");
  DomainGrid grid;
  ReadDomainHeader(no_rows, grid, false);
  SkipDomainCounts(no_rows);
  ReadDomainMask(no_rows, grid);
  // Only the header and the counts have been used, so the P record is still there for the next
  // read.
  EXPECT_EQ(no_rows.RecordNumber(), 2u);

  RecordReader no_columns =
      RecordReader::FromText("2 0\n0\n\n\nP\n", "ADJUST.AUX");
  ReadDomainHeader(no_columns, grid, false);
  SkipDomainCounts(no_columns);
  ReadDomainMask(no_columns, grid);
  // Two records for header and counts, plus one empty record for each of the two rows. Skipping
  // these would leave the point reads two records behind.
  EXPECT_EQ(no_columns.RecordNumber(), 4u);
  for (int32_t code : grid.code) ASSERT_EQ(code, 0);
  // An empty grid does not count as fitting, although the mask read above accepts it without an
  // error.
  EXPECT_FALSE(FitsDomainGrid(0, 5));
  // 100 x 50 is 5000 knots, the most that fits; one more column makes 5100 and is refused.
  EXPECT_TRUE(FitsDomainGrid(100, 50));
  EXPECT_FALSE(FitsDomainGrid(100, 51));
}

}  // namespace
}  // namespace common
