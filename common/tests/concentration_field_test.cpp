// Tests of the concentration-field blocks and of TRAGOVI.AUX: their records
// byte for byte, reading them back, and their ends.
#include "common/concentration_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "common/tests/file_checks.h"
#include "testing/harness.h"

namespace common {
namespace {

using file_checks::ErrorOf;

// Each test runs in a fresh working directory.
class ConcentrationFieldTest : public ::testing::Test {
 protected:
  // The tests open files by bare name and compare them through dir_, so both must refer to the
  // same directory.
  harness::CurrentWorkDir dir_;
};

TEST_F(ConcentrationFieldTest, BlockRowsSplitInFivesAndNegativesFillField) {
  // NX = 2, NY = 12: each row takes records of 5, 5 and 2 values.
  const GridDims dims{2, 12, 24};
  // Knot (i, j) lies at (i - 1) * 12 + (j - 1), which puts (2, 1) at index 12.
  std::vector<float> field(24, 0.0f);
  field[0] = -1.23456f;  // (1, 1)
  field[1] = 25.0f;      // (1, 2)
  field[2] = -0.5f;      // (1, 3) touches (1, 2)
  field[11] = 0.1f;      // (1, 12)
  field[12] = 3.0f;      // (2, 1)
  {
    RecordWriter out = RecordWriter::CreateNew("REZUL1.AUX");
    WriteConcentrationBlock(out, dims, {0.1f, 25.0f, 0.00002f, 7}, field);
    out.Close();
  }
  const std::string z = " .000000E+00";
  // Each value takes 12 columns. A negative one fills them all and leaves no blank before it, so
  // the read below must also part values that touch, as in .250000E+02-.500000E+00.
  const std::string expected =
      "   .1000E+00   .2500E+02   .2000E-04   7\r\n"
      "-.123456E+01 .250000E+02-.500000E+00" +
      z + z + "\r\n" + z + z + z + z + z + "\r\n" + z + " .100000E+00\r\n" +
      " .300000E+01" + z + z + z + z + "\r\n" + z + z + z + z + z + "\r\n" + z +
      z + "\r\n";
  EXPECT_EQ(dir_.Read("REZUL1.AUX"), expected);

  RecordReader in = RecordReader::Open("REZUL1.AUX");
  ConcentrationHeader header;
  // Filled with 9 so that a zero found later was really stored by the read.
  std::vector<float> back(24, 9.0f);
  ASSERT_EQ(
      TryReadConcentrationBlock(in, dims, HeaderValues::kFour, header, back),
      ReadStatus::kOk);
  EXPECT_FLOAT_EQ(header.cmin, 0.1f);
  EXPECT_FLOAT_EQ(header.cmax, 25.0f);
  EXPECT_FLOAT_EQ(header.decay, 0.00002f);
  EXPECT_EQ(header.index, 7);
  // Exact equality holds because no value has more than the six significant digits written.
  EXPECT_EQ(back, field);
  // The end of the file before a header is a status, not an error, so a caller can read block
  // after block until it appears.
  EXPECT_EQ(
      TryReadConcentrationBlock(in, dims, HeaderValues::kFour, header, back),
      ReadStatus::kEndOfFile);
}

TEST_F(ConcentrationFieldTest, ThreeValueHeaderSkipsTheRestOfItsRecord) {
  // An outside REZUL.AUX: only the decay rate of the header matters.
  const GridDims dims{1, 2, 2};
  // The word after the third value would be malformed as an index. With kThree it is never
  // examined, and the next read starts on the following record.
  dir_.Write("REZUL.AUX", "0 5 .3E-04 junk\n .100000E+01 .200000E+01\n");
  RecordReader in = RecordReader::Open("REZUL.AUX");
  ConcentrationHeader header;
  header.index = 42;
  std::vector<float> field(2);
  ASSERT_EQ(
      TryReadConcentrationBlock(in, dims, HeaderValues::kThree, header, field),
      ReadStatus::kOk);
  EXPECT_FLOAT_EQ(header.decay, 0.00003f);
  // A three-value header leaves the index as the caller set it.
  EXPECT_EQ(header.index, 42);
  EXPECT_EQ(field, (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(ConcentrationFieldTest, HeaderAndRowFailures) {
  const GridDims dims{2, 1, 2};
  struct Case {
    const char* text;
    ReadStatus status;  // of the header read
    bool row_error;     // a run-time error while the rows are read
  };
  const Case cases[] = {
      {"", ReadStatus::kEndOfFile, false},
      {"1 2 3 x\n", ReadStatus::kMalformed, false},
      {"1 2 3 4.0\n", ReadStatus::kMalformed, false},  // index is an integer
      {"1 2 3 4\n .1E+01\n", ReadStatus::kOk, true},   // second row missing
      {"1 2 3 4\n .1E+01\n  abc\n", ReadStatus::kOk, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dir_.Write("REZUL2.AUX", c.text);
    RecordReader in = RecordReader::Open("REZUL2.AUX");
    ConcentrationHeader header;
    std::vector<float> field(2);
    // The header decides how a failure is reported: a missing or malformed one comes back as a
    // status, but once it has been accepted, a missing or bad row is thrown as a RunTimeError.
    if (c.row_error) {
      EXPECT_THROW((void)TryReadConcentrationBlock(
                       in, dims, HeaderValues::kFour, header, field),
                   RunTimeError);
    } else {
      EXPECT_EQ(TryReadConcentrationBlock(in, dims, HeaderValues::kFour, header,
                                          field),
                c.status);
    }
  }
}

TEST_F(ConcentrationFieldTest, FieldShorterThanGridIsRunTimeError) {
  const GridDims dims{2, 3, 6};
  // One value fewer than the 2 x 3 grid needs, so the writer must refuse the array and not read
  // past its end.
  std::vector<float> field(5);
  RecordWriter out = RecordWriter::CreateNew("REZUL3.AUX");
  EXPECT_EQ(
      ErrorOf([&] { WriteConcentrationBlock(out, dims, {}, field); }).kind(),
      ErrorKind::kIndexOutOfBounds);
}

TEST_F(ConcentrationFieldTest, TraceDampingLinesStartOnNewRecords) {
  std::vector<float> first(12);
  // Whole numbers up to 11 fit the four digits written, so the arrays can be compared exactly
  // after the round trip.
  for (int k = 0; k < 12; ++k) first[k] = static_cast<float>(k);
  const std::vector<float> second = {0.5f};
  {
    RecordWriter out = RecordWriter::CreateNew("TRAGOVI.AUX");
    WriteTraceDamping(out, first);
    WriteTraceDamping(out, second);
    out.Close();
  }
  // Ten values fill a record. The 12 values of the first line take records of 10 and 2, and the
  // second line does not continue the half-empty one.
  EXPECT_EQ(dir_.Read("TRAGOVI.AUX"),
            " .0000E+00 .1000E+01 .2000E+01 .3000E+01 .4000E+01"
            " .5000E+01 .6000E+01 .7000E+01 .8000E+01 .9000E+01\r\n"
            " .1000E+02 .1100E+02\r\n"
            " .5000E+00\r\n");
  RecordReader in = RecordReader::Open("TRAGOVI.AUX");
  // The size of each array tells the reader how many values to take. Reading 12 uses up both
  // records of the first line and leaves the reader at the second; another size would put later
  // reads out of step.
  std::vector<float> a(12), b(1), c(1);
  ReadTraceDamping(in, a);
  ReadTraceDamping(in, b);
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
  // This reader has no status to return, so running out of lines is an error that names the file.
  const RunTimeError e = ErrorOf([&] { ReadTraceDamping(in, c); });
  EXPECT_EQ(e.kind(), ErrorKind::kEndOfFile);
  EXPECT_EQ(e.statement(), "READ(TRAGOVI.AUX)");
}

}  // namespace
}  // namespace common
