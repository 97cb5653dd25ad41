// Tests of the batch and side files of the concentration package: the
// records byte for byte, the list readers and where they stop.
#include "common/batch_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "common/tests/file_checks.h"
#include "testing/harness.h"

namespace common {
namespace {

using file_checks::ErrorOf;

// Round-trips the batch and side files through a harness working directory and feeds the same
// readers short, cut or malformed text from memory. Writers are closed before the bytes are
// compared, and the file is then read back through a fresh reader. The readers end in different
// ways, and the tests pin which does which: some report the end through their result or a shorter
// list, others raise a RunTimeError whose kind ErrorOf hands back for checking. A missing file is
// likewise an error for the plain readers but a false result for the IfReadable ones.
TEST(BatchFilesTest, DeferredRecordsRoundTrip) {
  harness::WorkDir dir;
  {
    RecordWriter w = RecordWriter::CreateNew(dir.PathOf("OPERAT.AUX"));
    // The values go out in the order of the braces, in columns of width 4, 4, 11, 4, 11, 11 and
    // 11. A real has four digits after a leading point, so 1.5 becomes .1500E+01.
    WriteDeferredRecord(w, {12, 7, 1.5f, 6, {0.25, -2.0}, 0.125f});
    WriteDeferredRecord(w, {3, 4, -0.5f, 7, {0.0, 0.0}, -1.0f});
    w.Close();
  }
  EXPECT_EQ(dir.Read("OPERAT.AUX"),
            "  12   7  .1500E+01   6  .2500E+00 -.2000E+01  .1250E+00\r\n"
            "   3   4 -.5000E+00   7  .0000E+00  .0000E+00 -.1000E+01\r\n");

  RecordReader in = RecordReader::Open(dir.PathOf("OPERAT.AUX"));
  DeferredRecord r;
  ASSERT_TRUE(ReadDeferredRecord(in, r));
  EXPECT_EQ(r.i, 12);
  EXPECT_EQ(r.group, 6);
  EXPECT_DOUBLE_EQ(r.carried[1], -2.0);
  EXPECT_FLOAT_EQ(r.ratio, 0.125f);
  ASSERT_TRUE(ReadDeferredRecord(in, r));
  EXPECT_EQ(r.group, 7);
  EXPECT_FALSE(ReadDeferredRecord(in, r));
  EXPECT_EQ(r.group, 7);  // untouched at the end
}

TEST(BatchFilesTest, DeferredListEnds) {
  struct Case {
    const char* what;
    std::string text;
    int records;  // read before the end
    bool malformed;
  };
  const std::vector<Case> cases = {
      {"empty file", "", 0, false},
      {"record cut short by the end", "1 2 3.0 6 0 0 0.5\n1 2 3.0\n", 1, false},
      {"blank lines at the end", "1 2 3.0 6 0 0 0.5\n\n\n", 1, false},
      {"letters in a value", "1 2 3.0 6 0 0 0.5\n1 2 x 6 0 0 0.5\n", 1, true},
  };
  for (const Case& c : cases) {
    RecordReader in = RecordReader::FromText(c.text, "OPERAT.AUX");
    DeferredRecord r;
    int read = 0;
    // The good first record has to be taken before the bad one can be reached. The continue then
    // keeps this case away from the counting loop below, where an error would escape ErrorOf and
    // end the test.
    if (c.malformed) {
      ASSERT_TRUE(ReadDeferredRecord(in, r));
      EXPECT_EQ(ErrorOf([&] { (void)ReadDeferredRecord(in, r); }).kind(),
                ErrorKind::kInvalidNumber)
          << c.what;
      continue;
    }
    while (ReadDeferredRecord(in, r)) ++read;
    EXPECT_EQ(read, c.records) << c.what;
  }
}

TEST(BatchFilesTest, GroupListIsOneRecordPerBPoint) {
  harness::WorkDir dir;
  const std::string name = dir.PathOf("PREGLED.AUX");
  const std::vector<int32_t> groups = {3, 0, 12, -1};
  WriteGroupList(name, groups);
  EXPECT_EQ(dir.Read("PREGLED.AUX"), "   3\r\n   0\r\n  12\r\n  -1\r\n");
  EXPECT_EQ(ReadGroupList(name, 4), groups);
  // The list is never written over an existing file; a second write to the same name fails.
  EXPECT_EQ(ErrorOf([&] { WriteGroupList(name, groups); }).kind(),
            ErrorKind::kFileExists);
  // The count passed in is a demand and not a limit: asking for 5 of the 4 records is an error,
  // not a shorter list. ReadBoundaryLineList treats its count the other way.
  EXPECT_EQ(ErrorOf([&] { (void)ReadGroupList(name, 5); }).kind(),
            ErrorKind::kEndOfFile);
  EXPECT_EQ(
      ErrorOf([&] { (void)ReadGroupList(dir.PathOf("NONE.AUX"), 1); }).kind(),
      ErrorKind::kFileNotFound);
}

TEST(BatchFilesTest, FlowPointsStopAtTwentyOrAtTheEnd) {
  std::string many;
  // Five records more than the reader takes, so the first case shows that the surplus is left
  // without an error.
  for (int k = 1; k <= 25; ++k) many += std::to_string(k) + " 2 -1.0\n";
  struct Case {
    const char* what;
    std::string text;
    size_t count;
  };
  for (const Case& c :
       std::vector<Case>{{"25 records", many, 20},
                         {"two records", "1 2 0.0\n3 4 -3\n", 2},
                         {"cut record", "1 2 0.0\n3 4\n", 1},
                         {"empty", "", 0}}) {
    RecordReader in = RecordReader::FromText(c.text, "FLOFLX.AUX");
    EXPECT_EQ(ReadFlowPoints(in).size(), c.count) << c.what;
  }
  RecordReader in = RecordReader::FromText("1 2 0.0\n3 4 -3\n", "FLOFLX.AUX");
  const std::vector<FlowPointRecord> points = ReadFlowPoints(in);
  EXPECT_TRUE(points[0].IsInflow());  // a discharge of 0 is an inflow
  EXPECT_FALSE(points[1].IsInflow());
  EXPECT_EQ(points[1].j, 4);
  // An unreadable file gives an empty result here, so a caller can go on without flow points and
  // needs no handler.
  EXPECT_FALSE(ReadFlowPointsIfReadable("NO\\SUCH\\FLOFLX.AUX"));
}

TEST(BatchFilesTest, InputFactorsComeOnePerRecord) {
  harness::WorkDir dir;
  const std::string name = dir.PathOf("ULAZ.AUX");
  const std::vector<float> factors = {2.5f, 0.001f};
  WriteInputFactorList(name, {7, 2}, factors);

  // ReadHeader and SkipHeader both move past the header, so each is tried on a list opened afresh.
  // The factors can only be read after one of them.
  InputFactorList header_reader = InputFactorList::Open(name);
  const InputFactorHeader header = header_reader.ReadHeader();
  EXPECT_EQ(header.first, 7);
  EXPECT_EQ(header.scale_records, 2);

  InputFactorList list = InputFactorList::Open(name);
  list.SkipHeader();
  EXPECT_FLOAT_EQ(list.NextFactor(), 2.5f);
  EXPECT_FLOAT_EQ(list.NextFactor(), 0.001f);
  // The header announces 2 scale records and both have been taken, so a third request runs off the
  // file and raises an error.
  EXPECT_EQ(ErrorOf([&] { (void)list.NextFactor(); }).kind(),
            ErrorKind::kEndOfFile);

  EXPECT_EQ(ErrorOf([&] {
              (void)InputFactorList::Open(dir.PathOf("NO.AUX"));
            }).kind(),
            ErrorKind::kFileNotFound);
  EXPECT_FALSE(InputFactorList::OpenIfReadable(dir.PathOf("NO.AUX")));
  // Skipping still needs a header to be there; an empty file fails at this step and not later at
  // the first factor.
  InputFactorList empty(RecordReader::FromText("", "ULAZ.AUX"));
  EXPECT_EQ(ErrorOf([&] { empty.SkipHeader(); }).kind(), ErrorKind::kEndOfFile);
}

TEST(BatchFilesTest, BoundaryLinesRoundTripUpToTheLimit) {
  harness::WorkDir dir;
  const std::string name = dir.PathOf("OPBOVAL.AUX");
  {
    RecordWriter w = RecordWriter::CreateNew(name);
    for (int k = 1; k <= 5; ++k) {
      // The last value, k % 3 + 1, runs through 2, 3, 1, 2, 3. The third line, k = 3, therefore
      // carries kind 1, which must come back as Advective.
      WriteBoundaryLine(w, {k, 2, 0, 1, 1, 3, 0.5f, k % 3 + 1});
    }
    w.Close();
  }
  const std::vector<BoundaryLineRecord> three = ReadBoundaryLineList(name, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2].i0, 3);
  EXPECT_EQ(three[2].dj, 1);
  EXPECT_EQ(three[2].n, 3);
  EXPECT_FLOAT_EQ(three[2].value, 0.5f);
  EXPECT_EQ(three[2].kind, BoundaryLineKind::Advective);
  // The count is an upper limit: 3 stops after three of the five lines, while 100 returns the five
  // that exist.
  EXPECT_EQ(ReadBoundaryLineList(name, 100).size(), 5u);
  EXPECT_EQ(ErrorOf([&] {
              (void)ReadBoundaryLineList(dir.PathOf("N.AUX"), 1);
            }).kind(),
            ErrorKind::kFileNotFound);
}

}  // namespace
}  // namespace common
