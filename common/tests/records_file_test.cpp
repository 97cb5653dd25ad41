// Tests of record files: reading records and free-format values, and the
// modes in which files are created, rewritten and appended.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "common/records.h"
#include "common/run_time_error.h"
#include "common/tests/file_checks.h"
#include "testing/harness.h"

namespace common {
namespace {

// A test run inside a fresh working directory.
class RecordFileTest : public ::testing::Test {
 protected:
  // The working directory belongs to the whole process, so the old one is remembered for TearDown.
  // The tests can then use bare names such as PARAM.AUX, as the stages do.
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    old_dir_ = buf;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  // Runs before dir_ is destroyed, so the process has left the directory by then.
  void TearDown() override { ASSERT_EQ(chdir(old_dir_.c_str()), 0); }

  harness::WorkDir dir_;
  std::string old_dir_;
};

using file_checks::ErrorOf;

// Reads from the present position to the end, where ReadLine returns false.
std::vector<std::string> AllLines(RecordReader& r) {
  std::vector<std::string> lines;
  std::string line;
  while (r.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(RecordReaderTest, LinesEndWithCrLfOrLf) {
  // Text behind the last line end is a record, but a final line end does not begin another, empty
  // one. A CR inside a line stays, as do NULs and trailing blanks; the explicit lengths keep the
  // NUL from cutting the literals short.
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\rb\n", {"a\rb"}},
      {std::string("x\0 \t \r\n", 7), {std::string("x\0 \t ", 5)}},
  };
  for (const auto& c : cases) {
    RecordReader r = RecordReader::FromText(c.text, "T.AUX");
    EXPECT_EQ(AllLines(r), c.lines);
  }
}

TEST(RecordReaderTest, ReadLineOrThrowAtEndAndRewind) {
  RecordReader r = RecordReader::FromText("one\n", "SLOJ.AUX");
  EXPECT_EQ(r.ReadLineOrThrow(), "one");
  // The end is known as soon as the last record is taken, before a read fails.
  EXPECT_TRUE(r.AtEnd());
  const RunTimeError e = ErrorOf([&] { (void)r.ReadLineOrThrow(); });
  EXPECT_EQ(e.kind(), ErrorKind::kEndOfFile);
  EXPECT_EQ(e.statement(), "READ(SLOJ.AUX)");
  // Rewinding must work after a failed read too: the record number is 0 again and the one record
  // can be skipped once more.
  r.Rewind();
  EXPECT_EQ(r.RecordNumber(), 0u);
  EXPECT_TRUE(r.SkipRecord());
  EXPECT_FALSE(r.SkipRecord());
}

TEST(FreeReadTest, ValuesSpanRecordsAndTheRestIsSkipped) {
  RecordReader r =
      RecordReader::FromText("  12, 7\n\n  -3 4.5 extra\n8 9\n", "A.AUX");
  int32_t a = 0, b = 0, c = 0;
  float x = 0;
  // The four values come from three records: 12 and 7 from the first, none from the empty second,
  // -3 and 4.5 from the third.
  ASSERT_EQ(r.TryReadFree({a, b, c, x}), ReadStatus::kOk);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(c, -3);
  EXPECT_EQ(x, 4.5f);
  EXPECT_EQ(r.RecordNumber(), 3u);  // "extra" went with its record
  // A new read starts with a new record, so it gets 8 and not "extra".
  ASSERT_EQ(r.TryReadFree({a}), ReadStatus::kOk);
  EXPECT_EQ(a, 8);
  EXPECT_TRUE(r.AtEnd());  // the 9 was skipped
}

TEST(FreeReadTest, ThreeOutcomes) {
  // Values before the failing one stay stored. Two commas in a row do not make an empty value:
  // "1,2,,3" gives 1, 2, 3. An integer item refuses "1.0", "3e0" and a number beyond 32 bits. A
  // malformed record counts as consumed.
  const struct {
    const char* text;
    ReadStatus status;
    std::vector<int32_t> stored;  // the three values afterwards
    size_t next;                  // records consumed
  } cases[] = {
      {"1 2 3\n", ReadStatus::kOk, {1, 2, 3}, 1},
      {"1,2,,3\n", ReadStatus::kOk, {1, 2, 3}, 1},
      {"1\n2\n3 4\n5\n", ReadStatus::kOk, {1, 2, 3}, 3},
      {"1 2\n", ReadStatus::kEndOfFile, {1, 2, -9}, 1},
      {"", ReadStatus::kEndOfFile, {-9, -9, -9}, 0},
      {"   \n\n", ReadStatus::kEndOfFile, {-9, -9, -9}, 2},
      {"1 1.0 3\n4 5 6\n", ReadStatus::kMalformed, {1, -9, -9}, 1},
      {"1\n2 x\n3\n", ReadStatus::kMalformed, {1, 2, -9}, 2},
      {"1 2 3e0\n", ReadStatus::kMalformed, {1, 2, -9}, 1},
      {"1 2 99999999999\n", ReadStatus::kMalformed, {1, 2, -9}, 1},
  };
  for (const auto& c : cases) {
    RecordReader r = RecordReader::FromText(c.text, "A.AUX");
    // -9 occurs in none of the texts, so it marks the items that the read left alone.
    std::vector<int32_t> v(3, -9);
    // The vector is one item of the list but stands for three values.
    EXPECT_EQ(r.TryReadFree({v}), c.status) << c.text;
    EXPECT_EQ(v, c.stored) << c.text;
    EXPECT_EQ(r.RecordNumber(), c.next) << c.text;
  }
}

TEST(FreeReadTest, RealsAndTexts) {
  // A real item accepts an integer text and an exponent with D: 1.25D2 is 125. In a quoted text
  // two apostrophes stand for one.
  RecordReader r =
      RecordReader::FromText("5 -.5e1 1.25D2 0.1\n'it''s' plain\n", "A.AUX");
  float f = 0, g = 0;
  double d = 0, e = 0;
  ASSERT_EQ(r.TryReadFree({f, g, d, e}), ReadStatus::kOk);
  EXPECT_EQ(f, 5.0f);
  EXPECT_EQ(g, -5.0f);
  EXPECT_EQ(d, 125.0);
  // Exact comparison: a double read by way of a float would differ from 0.1.
  EXPECT_EQ(e, 0.1);
  std::string s, t;
  ASSERT_EQ(r.TryReadFree({s, t}), ReadStatus::kOk);
  EXPECT_EQ(s, "it's");
  EXPECT_EQ(t, "plain");
}

TEST(FreeReadTest, AReadWithoutValuesSkipsOneRecord) {
  RecordReader r = RecordReader::FromText("1\n2\n", "A.AUX");
  // The empty read uses up "1", so the next value is 2; at the end it reports the end of the file
  // like other reads.
  ASSERT_EQ(r.TryReadFree({}), ReadStatus::kOk);
  int32_t a = 0;
  r.ReadFree({a});
  EXPECT_EQ(a, 2);
  EXPECT_EQ(r.TryReadFree({}), ReadStatus::kEndOfFile);
}

TEST(FreeReadTest, ReadFreeAndReadRaiseRunTimeErrors) {
  RecordReader r = RecordReader::FromText("1 x\n", "PARAM.AUX");
  int32_t a = 0, b = 0;
  RunTimeError e = ErrorOf([&] { r.ReadFree({a, b}); });
  EXPECT_EQ(e.kind(), ErrorKind::kInvalidNumber);
  EXPECT_EQ(e.statement(), "READ(PARAM.AUX)");
  // The failed read has consumed the only record, so a retry finds the end of the file and not the
  // same bad text again.
  e = ErrorOf([&] { r.ReadFree({a}); });
  EXPECT_EQ(e.kind(), ErrorKind::kEndOfFile);
  EXPECT_EQ(e.statement(), "READ(PARAM.AUX)");

  // The x stands in column 4, inside the I4 field, so the field is malformed and not just followed
  // by surplus text.
  RecordReader f = RecordReader::FromText("  1x\n", "DESNA.AUX");
  e = ErrorOf([&] { f.Read("(I4)", {a}); });
  EXPECT_EQ(e.kind(), ErrorKind::kInvalidNumber);
  e = ErrorOf([&] { f.Read("(I4)", {a}); });
  EXPECT_EQ(e.kind(), ErrorKind::kEndOfFile);
  EXPECT_EQ(e.statement(), "READ(DESNA.AUX)");
}

TEST_F(RecordFileTest, OpenReadsDosNamesAndReportsMissingFiles) {
  dir_.MakeDir("DOC");
  dir_.Write("DOC/BASIN.BAY", "title\r\n 3 4\r\n");
  // The file was written with a slash; opening it by its DOS name shows that the backslash is
  // translated, while name() keeps the spelling given.
  RecordReader r = RecordReader::Open("DOC\\BASIN.BAY");
  EXPECT_EQ(r.name(), "DOC\\BASIN.BAY");
  EXPECT_EQ(r.ReadLineOrThrow(), "title");
  int32_t nx = 0, ny = 0;
  r.ReadFree({nx, ny});
  // One number checks both values and their order: 3 * 10 + 4.
  EXPECT_EQ(nx * 10 + ny, 34);

  const RunTimeError e = ErrorOf([] { (void)RecordReader::Open("PARAM.AUX"); });
  EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
  EXPECT_EQ(e.statement(), "OPEN(PARAM.AUX)");
  EXPECT_FALSE(RecordReader::OpenIfReadable("PARAM.AUX").has_value());
  // DOC exists but is a directory, which does not count as readable.
  EXPECT_FALSE(RecordReader::OpenIfReadable("DOC").has_value());
  EXPECT_TRUE(RecordReader::OpenIfReadable("DOC\\BASIN.BAY").has_value());
}

// A pipe or a device in place of an input file is a file that cannot be
// opened: the stage ends at once instead of blocking or reading without end.
TEST_F(RecordFileTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(mkfifo("PARAM.AUX", 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", "DESNA.AUX"), 0);
  for (const char* name : {"PARAM.AUX", "DESNA.AUX"}) {
    SCOPED_TRACE(name);
    const RunTimeError e = ErrorOf([&] { (void)RecordReader::Open(name); });
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
    EXPECT_FALSE(RecordReader::OpenIfReadable(name).has_value());
  }
}

// A pipe or a device in place of a file to write is refused at the open with
// the open's own error: a stage neither blocks on a pipe without a reader nor
// writes its records into a device; the pipe stays as it was.
TEST_F(RecordFileTest, OnlyRegularFilesAreWritten) {
  ASSERT_EQ(mkfifo("DESNA.AUX", 0644), 0);
  ASSERT_EQ(symlink("/dev/null", "USERF.AUX"), 0);
  struct Case {
    const char* how;
    // The source location must be passed in the calls below, because default arguments are not
    // part of a function pointer's type.
    RecordWriter (*open)(std::string_view, std::source_location);
    ErrorKind kind;
  };
  // CreateNew reports that the name is taken, whatever stands there. The other three accept an
  // existing file, so for them the refusal is a failed creation.
  const Case cases[] = {
      {"CreateNew", &RecordWriter::CreateNew, ErrorKind::kFileExists},
      {"CreateOrReplace", &RecordWriter::CreateOrReplace,
       ErrorKind::kCreateFailed},
      {"Rewrite", &RecordWriter::Rewrite, ErrorKind::kCreateFailed},
      {"Append", &RecordWriter::Append, ErrorKind::kCreateFailed},
  };
  for (const char* name : {"DESNA.AUX", "USERF.AUX"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + c.how);
      const RunTimeError e =
          ErrorOf([&] { (void)c.open(name, std::source_location::current()); });
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.statement(), "OPEN(" + std::string(name) + ")");
    }
  }
  struct stat status {};
  // lstat looks at the name itself. A writer that had removed the pipe and put a regular file in
  // its place would fail the check below.
  ASSERT_EQ(lstat("DESNA.AUX", &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(RecordFileTest, WriterEndsRecordsWithCrLf) {
  RecordWriter w = RecordWriter::CreateNew("OUT.AUX");
  // The slash ends the record with the 5 and begins another, which stays empty: one call, two line
  // ends.
  w.Write("(I4,/)", {int32_t{5}});
  w.WriteFree({int32_t{7}});
  w.WriteLine("text");
  // Raw text gets no line end, so the file stops right after the N.
  w.WriteRaw("N");
  w.Close();
  EXPECT_EQ(dir_.Read("OUT.AUX"), "   5\r\n\r\n           7\r\ntext\r\nN");
}

TEST_F(RecordFileTest, CreateNewRefusesAnExistingFile) {
  dir_.Write("DRAGA.AUX", "old");
  const RunTimeError e =
      ErrorOf([] { (void)RecordWriter::CreateNew("DRAGA.AUX"); });
  EXPECT_EQ(e.kind(), ErrorKind::kFileExists);
  EXPECT_EQ(e.statement(), "OPEN(DRAGA.AUX)");
  // The refusal must come before anything is truncated.
  EXPECT_EQ(dir_.Read("DRAGA.AUX"), "old");
}

TEST_F(RecordFileTest, CreateOrReplaceAndRewriteEndAfterTheLastRecord) {
  // Longer than what is written next, so that leftovers of the old text behind the new record
  // would show.
  dir_.Write("PARAM.AUX", "a long first line\r\nsecond\r\n");
  {
    RecordWriter w = RecordWriter::Rewrite("PARAM.AUX");
    w.WriteLine("new");
    w.Close();
  }
  EXPECT_EQ(dir_.Read("PARAM.AUX"), "new\r\n");
  {
    RecordWriter w = RecordWriter::CreateOrReplace("PARAM.AUX");
    // No Close here: the destructor has to flush the buffered record and close the file.
    w.WriteLine("x");
  }  // closed by the destructor
  EXPECT_EQ(dir_.Read("PARAM.AUX"), "x\r\n");

  // Rewrite needs an existing file, unlike Append and CreateOrReplace, and a failed call must not
  // leave an empty one behind.
  const RunTimeError e =
      ErrorOf([] { (void)RecordWriter::Rewrite("DESNA.AUX"); });
  EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
  EXPECT_FALSE(dir_.Exists("DESNA.AUX"));
}

TEST_F(RecordFileTest, AppendAddsBehindTheLastRecord) {
  {
    RecordWriter w = RecordWriter::Append("DESNA.AUX");  // created
    w.WriteLine("1");
    w.Close();
  }
  {
    // The file now ends with a complete record, so no extra line end may come between "1" and "2".
    RecordWriter w = RecordWriter::Append("DESNA.AUX");
    w.WriteLine("2");
    w.Close();
  }
  EXPECT_EQ(dir_.Read("DESNA.AUX"), "1\r\n2\r\n");
  // A last record without line end is ended before the new ones.
  dir_.Write("B.AUX", "x");
  RecordWriter w = RecordWriter::Append("B.AUX");
  w.WriteLine("y");
  w.Close();
  EXPECT_EQ(dir_.Read("B.AUX"), "x\r\ny\r\n");
}

TEST_F(RecordFileTest, CloseAndDeleteRemovesTheFile) {
  RecordWriter w = RecordWriter::CreateNew("TMP.AUX");
  w.WriteLine("x");
  // The open file passes to `moved`, which can then close and delete it under the name given at
  // creation.
  RecordWriter moved = std::move(w);
  moved.CloseAndDelete();
  EXPECT_FALSE(dir_.Exists("TMP.AUX"));
}

TEST_F(RecordFileTest, FailingWriteIsReportedAtClose) {
  {
    // A file size limit of one byte: the buffered record fails when it is
    // flushed at the close (EFBIG once SIGXFSZ is ignored).
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit limit = old_limit;
    // Only the soft limit is lowered; a process may raise that again up to the hard limit without
    // special rights.
    limit.rlim_cur = 1;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    RecordWriter w = RecordWriter::CreateOrReplace("FULL.AUX");
    // "x" with its line end is three bytes, over the limit, but it stays in the buffer, so this
    // call does not fail yet.
    w.WriteLine("x");
    const RunTimeError e = ErrorOf([&] { w.Close(); });
    // Limit and handler apply to the whole process, so they are restored before the checks and the
    // later tests write anything.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    // A failed write shares its kind with a failed creation; only the statement, WRITE instead of
    // OPEN, tells them apart.
    EXPECT_EQ(e.kind(), ErrorKind::kCreateFailed);
    EXPECT_EQ(e.statement(), "WRITE(FULL.AUX)");
  }

  // A missing directory is a failed creation here, not a file that was not found.
  const RunTimeError missing_dir =
      ErrorOf([] { (void)RecordWriter::CreateNew("NODIR\\X.AUX"); });
  EXPECT_EQ(missing_dir.kind(), ErrorKind::kCreateFailed);
}

TEST_F(RecordFileTest, WrittenValuesReadBackWithTheirLayout) {
  // Two significant digits hold each value, so the E8.2 fields lose nothing: -0.004 is -.40E-02
  // and 1e-30 is .10E-29.
  const std::vector<float> u = {12.0f, -3.5f, 0.0f, -0.004f, 1e-30f};
  {
    RecordWriter w = RecordWriter::CreateNew("DRAGA.AUX");
    w.Write("(10E8.2)", {u});
    w.Close();
  }
  EXPECT_EQ(dir_.Read("DRAGA.AUX"),
            " .12E+02-.35E+01 .00E+00-.40E-02 .10E-29\r\n");
  RecordReader r = RecordReader::Open("DRAGA.AUX");
  std::vector<float> back(5);
  // The sign of -3.5 touches the field before it, so this record can only be split by its columns
  // of eight, not by blanks.
  r.Read("(10E8.2)", {back});
  EXPECT_EQ(back, (std::vector<float>{12.0f, -3.5f, 0.0f, -0.004f, 1e-30f}));
}

}  // namespace
}  // namespace common
