// Tests of the TEMEL1.AUX record 1, PARAM.AUX and DESNA.AUX readers and
// writers.
#include "common/station_files.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "common/run_time_error.h"
#include "testing/harness.h"

namespace common {
namespace {

// Writes records through `write` into a file of a fresh directory and
// returns the bytes.
template <class F>
std::string Written(const harness::WorkDir& dir, F write) {
  RecordWriter writer = RecordWriter::CreateOrReplace(dir.PathOf("OUT.AUX"));
  write(writer);
  // The file is closed before it is read back, so the bytes returned are those of a finished file.
  writer.Close();
  return dir.Read("OUT.AUX");
}

TEST(StationFilesTest, SmearRadiusTruncatesReachPlusATenth) {
  struct Case {
    float reach;
    int32_t radius;
  };
  // 1.95 plus 0.1 is 2.05, which truncates to 2 and triples to 6, while 0.85 only reaches 0.95 and
  // gives 0.
  for (const Case& c : std::vector<Case>{
           {2.0f, 6}, {1.95f, 6}, {0.85f, 0}, {0.0f, 0}, {3.0f, 9}}) {
    EXPECT_EQ(SmearRadius(c.reach), c.radius) << c.reach;
  }
}

TEST(StationFilesTest, SmearRadiusBeyondThirtyTwoBitsIsARunTimeError) {
  // 1e9 truncates but triples past the range; the others do not truncate.
  for (float reach : {1e9f, 3e9f, -3e9f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    try {
      SmearRadius(reach);
      // ADD_FAILURE does not leave the test, so the remaining reaches are still tried after one
      // fails to throw.
      ADD_FAILURE() << "no error for " << reach;
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kIntegerOverflow) << reach;
    }
  }
  // The largest case that must still pass: three times 7e8 is 2100000000, just under the 32-bit
  // limit of 2147483647, and the added tenth is lost in float precision.
  EXPECT_EQ(SmearRadius(7e8f), 2100000000);
}

TEST(StationFilesTest, BellParametersSkipTheRestOfRecordOne) {
  // The first record mixes a comma and blanks as separators and holds two values more than the
  // three that are read.
  RecordReader reader = RecordReader::FromText(
      "  1.5, 2.0 2.0 9.9 8.8\n  7.0 7.0\n", "TEMEL1.AUX");
  const BellParameters bell = ReadBellParameters(reader);
  EXPECT_EQ(bell.width_i, 1.5f);
  EXPECT_EQ(bell.width_j, 2.0f);
  EXPECT_EQ(bell.smear_reach, 2.0f);
  // Still at record 1: the surplus 9.9 and 8.8 are dropped without the second line being consumed.
  EXPECT_EQ(reader.RecordNumber(), 1u);
}

TEST(StationFilesTest, BellParametersMissingIsARunTimeError) {
  RecordReader reader = RecordReader::FromText("", "TEMEL1.AUX");
  try {
    ReadBellParameters(reader);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kEndOfFile);
    // The statement carries the name given to FromText, so the error tells which file ran out.
    EXPECT_EQ(e.statement(), "READ(TEMEL1.AUX)");
  }
}

TEST(StationFilesTest, ParamFileIsWrittenInItsFixedWidths) {
  harness::WorkDir dir;
  const GroupCounts counts = {1, 0, 1, 0, 0, 0, 0, 0, 0, 12};
  const std::string bytes = Written(dir, [&](RecordWriter& w) {
    WriteGroupCounts(w, counts);
    // 12.5 and -3.25 lie exactly halfway between two-digit values, which pins the rounding: they
    // are written as .13E+02 and -.33E+01, away from zero.
    WriteStationRecord(w, {12, 7, 12.5f, -3.25f});
    WriteStationRecord(w, {3, 104, 0.0f, 0.044f});
  });
  EXPECT_EQ(bytes,
            "   1   0   1   0   0   0   0   0   0  12\r\n"
            "   12    7   .13E+02  -.33E+01\r\n"
            "    3  104   .00E+00   .44E-01\r\n");

  // Both readers of record 1 and the station reader take it back.
  RecordReader free_reader = RecordReader::FromText(bytes, "PARAM.AUX");
  EXPECT_EQ(ReadGroupCountsFree(free_reader), counts);
  Station s;
  ASSERT_EQ(TryReadStationRecord(free_reader, s), ReadStatus::kOk);
  EXPECT_EQ(s.i, 12);
  EXPECT_EQ(s.j, 7);
  // The file keeps two significant digits, so the station comes back as 13.0 and -3.3, not as the
  // 12.5 and -3.25 that were written.
  EXPECT_EQ(s.u, 13.0f);
  EXPECT_EQ(s.v, -3.3f);
  ASSERT_EQ(TryReadStationRecord(free_reader, s), ReadStatus::kOk);
  EXPECT_EQ(s.j, 104);
  // Running out of stations is reported as a status, not thrown, so a caller can loop until the
  // end of the file.
  EXPECT_EQ(TryReadStationRecord(free_reader, s), ReadStatus::kEndOfFile);

  // The first reader has consumed the text, so the fixed-format check starts again from a new one.
  RecordReader fixed_reader = RecordReader::FromText(bytes, "PARAM.AUX");
  EXPECT_EQ(ReadGroupCountsFixed(fixed_reader), counts);
}

TEST(StationFilesTest, ShortCountRecordReadsInBothWays) {
  // KURO1's record with the counts 1, 0, 1 and seven blank fields.
  RecordReader fixed = RecordReader::FromText("   1   0   1\n", "PARAM.AUX");
  EXPECT_EQ(ReadGroupCountsFixed(fixed),
            (GroupCounts{1, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  // Free format needs all ten values and runs into the end of the file.
  RecordReader free = RecordReader::FromText("   1   0   1\n", "PARAM.AUX");
  EXPECT_THROW(ReadGroupCountsFree(free), RunTimeError);
}

TEST(StationFilesTest, GroupVectorCountChecksOverflow) {
  // The count is the sum over the ten groups: 1 + 1 + 3 = 5. In the next case 2147483647 + 1 no
  // longer fits and must throw.
  EXPECT_EQ(GroupVectorCount({1, 0, 1, 0, 0, 0, 0, 0, 0, 3}), 5);
  EXPECT_THROW(GroupVectorCount({2147483647, 1, 0, 0, 0, 0, 0, 0, 0, 0}),
               RunTimeError);
}

TEST(StationFilesTest, VectorOfTwentyFiveValuesTakesThreeRecords) {
  harness::WorkDir dir;
  std::vector<float> values(25);
  for (int k = 0; k < 25; ++k) values[k] = 0.5f * static_cast<float>(k + 1);
  // A negative value with a two-digit integer part fills its ten-character field completely, so in
  // the expected line it touches the value before it with no blank between.
  values[3] = -12.5f;
  const int32_t station_header[3] = {1, 12, 7};
  const int32_t kept_header = 3;
  const std::string bytes = Written(dir, [&](RecordWriter& w) {
    WriteVectorHeader(w, std::span<const int32_t>(&kept_header, 1));
    WriteVectorValues(w, values);
    WriteVectorHeader(w, station_header);
    WriteVectorValues(w, values);
  });
  std::vector<std::string> lines;
  RecordReader lines_reader = RecordReader::FromText(bytes, "DESNA.AUX");
  for (std::string line; lines_reader.ReadLine(line);) lines.push_back(line);
  // Each vector takes one header and three value records of 10, 10 and 5 values, so two vectors
  // make 8 lines.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "   3");
  EXPECT_EQ(lines[1],
            " .5000E+00 .1000E+01 .1500E+01-.1250E+02 .2500E+01"
            " .3000E+01 .3500E+01 .4000E+01 .4500E+01 .5000E+01");
  // The last record is not padded: five values of ten characters each.
  EXPECT_EQ(lines[3].size(), 50u);
  EXPECT_EQ(lines[4], "   1  12   7");

  RecordReader reader = RecordReader::FromText(bytes, "DESNA.AUX");
  // The second header was written as 1, 12, 7, and only its 1 is returned. The values compare
  // exactly because each of them, from 0.5 to 12.5, fits in four significant digits.
  for (int32_t expected_header : {3, 1}) {
    int32_t header = 0;
    std::vector<float> back(25);
    ASSERT_EQ(TryReadVectorHeader(reader, header), ReadStatus::kOk);
    EXPECT_EQ(header, expected_header);
    ASSERT_EQ(TryReadVectorValues(reader, back), ReadStatus::kOk);
    EXPECT_EQ(back, values);
  }
  int32_t header = 0;
  EXPECT_EQ(TryReadVectorHeader(reader, header), ReadStatus::kEndOfFile);
}

TEST(StationFilesTest, VectorHeaderTakesOnlyTheFirstInteger) {
  RecordReader reader =
      RecordReader::FromText("   3  17  40\n .1000E+01\n", "DESNA.AUX");
  int32_t header = 0;
  ASSERT_EQ(TryReadVectorHeader(reader, header), ReadStatus::kOk);
  EXPECT_EQ(header, 3);
  float value = 0;
  // Had the rest of the header record been left unread, this would deliver 17 instead of 1.0.
  ASSERT_EQ(TryReadVectorValues(reader, std::span<float>(&value, 1)),
            ReadStatus::kOk);
  EXPECT_EQ(value, 1.0f);
}

TEST(StationFilesTest, VectorCutShortEndsTheFile) {
  RecordReader reader = RecordReader::FromText(
      "   1\n .1000E+01 .2000E+01 .3000E+01 .4000E+01 .5000E+01"
      " .6000E+01 .7000E+01 .8000E+01 .9000E+01 .1000E+02\n",
      "DESNA.AUX");
  int32_t header = 0;
  ASSERT_EQ(TryReadVectorHeader(reader, header), ReadStatus::kOk);
  // Twelve values need a second record, but the text ends after the first ten.
  std::vector<float> values(12);
  EXPECT_EQ(TryReadVectorValues(reader, values), ReadStatus::kEndOfFile);
  RecordReader again = RecordReader::FromText("   1\n", "DESNA.AUX");
  ASSERT_EQ(TryReadVectorHeader(again, header), ReadStatus::kOk);
  // The same shortage is a status from TryReadVectorValues and an exception from ReadVectorValues.
  EXPECT_THROW(ReadVectorValues(again, values), RunTimeError);
}

}  // namespace
}  // namespace common
