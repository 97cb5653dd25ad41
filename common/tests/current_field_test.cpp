// Tests of the current-field file: its records byte for byte, reading it
// back, and its ends.
#include "common/current_field.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/run_time_error.h"
#include "testing/harness.h"

namespace common {
namespace {

// Each test runs in a fresh working directory.
class CurrentFieldTest : public ::testing::Test {
 protected:
  // The current directory belongs to the whole process, so the old one is kept for TearDown to
  // restore.
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  // Runs before dir_ is destroyed, so the process is no longer inside the directory when its owner
  // goes.
  void TearDown() override { std::filesystem::current_path(old_); }
  harness::WorkDir dir_;
  std::filesystem::path old_;
};

TEST_F(CurrentFieldTest, GroupsStartOnNewRecordsTenValuesEach) {
  // NX = 2, NY = 12: each group is a record of 10 values and one of 2.
  const GridDims dims{2, 12, 24};
  // The array holds all 24 values of U and then all 24 of V. V(i, j) is therefore at 24 + (i - 1)
  // * 12 + (j - 1), which is 36 for V(2, 1).
  std::vector<float> fields(2 * 24, 0.0f);
  fields[0] = 12.0f;         // U(1, 1)
  fields[1] = -3.5f;         // U(1, 2)
  fields[11] = -0.004f;      // U(1, 12)
  fields[24] = 0.125f;       // V(1, 1)
  fields[24 + 12] = 250.0f;  // V(2, 1)
  {
    RecordWriter out = RecordWriter::CreateNew("DRAGA.AUX");
    WriteCurrentField(out, dims, fields.data());
    out.Close();
  }
  const std::string z = " .00E+00";
  std::string zeros8;
  for (int k = 0; k < 8; ++k) zeros8 += z;
  // The file alternates U and V row by row, unlike the array, where V follows the whole of U. Only
  // two digits are kept, and the tie in 0.125 is rounded up to .13E+00.
  const std::string expected =
      " .12E+02-.35E+01" + zeros8 + "\r\n" + z + "-.40E-02\r\n" +  // U(1)
      " .13E+00" + zeros8 + z + "\r\n" + z + z + "\r\n" +          // V(1)
      zeros8 + z + z + "\r\n" + z + z + "\r\n" +                   // U(2)
      " .25E+03" + zeros8 + z + "\r\n" + z + z + "\r\n";           // V(2)
  EXPECT_EQ(dir_.Read("DRAGA.AUX"), expected);

  std::vector<float> back(2 * 24, 9.0f);
  ASSERT_TRUE(ReadCurrentField("DRAGA.AUX", dims, back.data()));
  EXPECT_FLOAT_EQ(back[0], 12.0f);
  EXPECT_FLOAT_EQ(back[1], -3.5f);
  EXPECT_FLOAT_EQ(back[11], -0.004f);
  EXPECT_FLOAT_EQ(back[24], 0.13f);  // two significant digits were written
  EXPECT_FLOAT_EQ(back[36], 250.0f);
  EXPECT_FLOAT_EQ(back[47], 0.0f);
}

TEST_F(CurrentFieldTest, RowsReadOneAtATimeInTheirPlaces) {
  dir_.Write("GLOBAL.AUX",
             " .10E+01 .20E+01\r\n .30E+01 .40E+01\r\n"
             " .50E+01 .60E+01\r\n .70E+01 .80E+01\r\n");
  RecordReader in = RecordReader::Open("GLOBAL.AUX");
  std::vector<float> u(2), v(2);
  // One call takes the U row and then the V row of the same i, each as long as its array. The
  // reader keeps its place, so the next call gets the following row.
  ReadCurrentFieldRow(in, u, v);
  EXPECT_EQ(u, (std::vector<float>{1, 2}));
  EXPECT_EQ(v, (std::vector<float>{3, 4}));
  EXPECT_EQ(TryReadCurrentFieldRow(in, u, v), ReadStatus::kOk);
  EXPECT_EQ(v, (std::vector<float>{7, 8}));
  // The Try form reports the end as a status, which lets a caller loop over rows without knowing
  // their number.
  EXPECT_EQ(TryReadCurrentFieldRow(in, u, v), ReadStatus::kEndOfFile);
}

TEST_F(CurrentFieldTest, MissingFileShortFileAndBadNumber) {
  const GridDims dims{2, 2, 4};
  std::vector<float> fields(8, 5.0f);
  // A missing file is an ordinary result: false, with the array left as it was.
  EXPECT_FALSE(ReadCurrentField("DRAGA.AUX", dims, fields.data()));
  EXPECT_EQ(fields, std::vector<float>(8, 5.0f));

  // Holds U and V of the first row only. Once the file has been opened, running short is an error
  // and no longer a false result.
  dir_.Write("DRAGA.AUX", " .10E+01 .20E+01\r\n .30E+01 .40E+01\r\n");
  try {
    (void)ReadCurrentField("DRAGA.AUX", dims, fields.data());
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kEndOfFile);
  }
  dir_.Write("DRAGA.AUX", " .10E+01 .2xE+01\r\n");
  EXPECT_THROW((void)ReadCurrentField("DRAGA.AUX", dims, fields.data()),
               RunTimeError);
}

TEST_F(CurrentFieldTest, GridWithoutRowsHoldsNoValues) {
  // NY < 1: nothing is read or written, only whether the file opens counts.
  for (const int32_t ny : {0, -3}) {
    SCOPED_TRACE(ny);
    const GridDims dims{2, ny, 2 * ny};
    std::vector<float> fields(4, 5.0f);
    // The pass with ny = 0 leaves its file behind, and the check for a missing file would fail on
    // the next pass without this.
    std::filesystem::remove("DRAGA.AUX");
    EXPECT_FALSE(ReadCurrentField("DRAGA.AUX", dims, fields.data()));
    {
      RecordWriter out = RecordWriter::CreateNew("DRAGA.AUX");
      WriteCurrentField(out, dims, fields.data());
      out.Close();
    }
    EXPECT_EQ(dir_.Read("DRAGA.AUX"), "");
    // The file is empty, yet the read succeeds, because a grid without rows asks for no values and
    // so never meets the end.
    EXPECT_TRUE(ReadCurrentField("DRAGA.AUX", dims, fields.data()));
    EXPECT_EQ(fields, std::vector<float>(4, 5.0f));
  }
}

}  // namespace
}  // namespace common
