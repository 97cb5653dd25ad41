// Tests of the RJESE.AUX writer and reader.
#include "common/solution_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/run_time_error.h"
#include "testing/harness.h"

namespace common {
namespace {

// Checks the text form of solutions by writing them through WriteSolution and comparing the file's
// bytes, then reading them back with TryReadSolution. A solution is a header record followed by
// records of up to ten values, each value 10 characters wide, with CR LF after every record. The
// malformed case needs no file and feeds its text straight to ReadSolution.
TEST(SolutionFileTest, HeadersAndRecordSplits) {
  harness::WorkDir dir;
  // NRHS = 3 and NN = 25: headers 4, 5, 6, each followed by 10, 10, 5 values.
  std::vector<std::vector<float>> solutions(3, std::vector<float>(25));
  for (int l = 0; l < 3; ++l) {
    // Multiples of a quarter up to 9 in size fit the four printed digits exactly, which lets the
    // values read back be compared for equality. The first one is 0.25 * -12 * 1 = -3, printed as
    // -.3000E+01.
    for (int k = 0; k < 25; ++k) solutions[l][k] = 0.25f * (k - 12) * (l + 1);
  }
  {
    RecordWriter writer = RecordWriter::CreateNew(dir.PathOf("RJESE.AUX"));
    for (int l = 0; l < 3; ++l) WriteSolution(writer, 3 + l + 1, solutions[l]);
    writer.Close();
  }
  const std::string bytes = dir.Read("RJESE.AUX");
  std::vector<std::string> lines;
  RecordReader lines_reader = RecordReader::FromText(bytes, "RJESE.AUX");
  for (std::string line; lines_reader.ReadLine(line);) lines.push_back(line);
  // Three solutions of one header and three value records each.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "           4");
  EXPECT_EQ(lines[1].substr(0, 20), "-.3000E+01-.2750E+01");
  EXPECT_EQ(lines[1].size(), 100u);
  EXPECT_EQ(lines[2].size(), 100u);
  EXPECT_EQ(lines[3].size(), 50u);
  EXPECT_EQ(lines[4], "           5");
  EXPECT_EQ(lines[8], "           6");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

  RecordReader reader = RecordReader::FromText(bytes, "RJESE.AUX");
  for (int l = 0; l < 3; ++l) {
    int32_t header = 0;
    std::vector<float> back(25);
    ASSERT_EQ(TryReadSolution(reader, header, back), ReadStatus::kOk);
    EXPECT_EQ(header, 4 + l);
    EXPECT_EQ(back, solutions[l]);
  }
  // The loop has used up all three solutions, so one more read finds no header and must throw.
  std::vector<float> more(25);
  EXPECT_THROW(ReadSolution(reader, more), RunTimeError);
}

TEST(SolutionFileTest, OneValuePerSolution) {
  harness::WorkDir dir;
  {
    RecordWriter writer = RecordWriter::CreateNew(dir.PathOf("RJESE.AUX"));
    const float value = 0.0625f;
    WriteSolution(writer, 2, std::span<const float>(&value, 1));
    writer.Close();
  }
  EXPECT_EQ(dir.Read("RJESE.AUX"), "           2\r\n .6250E-01\r\n");
}

TEST(SolutionFileTest, MalformedValueIsARunTimeError) {
  RecordReader reader =
      RecordReader::FromText("           2\r\n .62x0E-01\r\n", "RJESE.AUX");
  float value = 0;
  try {
    ReadSolution(reader, std::span<float>(&value, 1));
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kInvalidNumber);
    EXPECT_EQ(e.statement(), "READ(RJESE.AUX)");
  }
}

}  // namespace
}  // namespace common
