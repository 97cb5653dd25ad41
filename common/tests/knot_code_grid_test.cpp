// Tests of the concentration model input records: the writers byte for byte,
// the readers on the same records, and their ends.
#include "common/knot_code_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "common/tests/file_checks.h"
#include "testing/harness.h"

namespace common {
namespace {

using file_checks::ErrorOf;
using file_checks::Written;

// A mask row of NY = 100 whose digits run 0, 1, 2, 3, 4, 0, 1, ...
std::vector<int8_t> CountingRow() {
  std::vector<int8_t> row(100);
  for (int j = 0; j < 100; ++j) row[j] = static_cast<int8_t>(j % 5);
  return row;
}
// Zero-based columns `from` to `from + count - 1` of CountingRow as record text.
// CountingDigits(80, 20) starts at '0' again, because 80 % 5 is 0, and ends in '4'.
std::string CountingDigits(int from, int count) {
  std::string digits;
  for (int j = from; j < from + count; ++j) digits += char('0' + j % 5);
  return digits;
}

TEST(KnotCodeGridTest, WritersLayOutEveryRecordKind) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below can capture nothing and each case builds its
    // own values. The inner lambdas may capture, because Written takes a callable of whatever
    // type.
    std::string (*write)();
    std::string expected;
  };
  const std::string blanks77(77, ' ');
  const std::vector<Case> cases = {
      {"header",
       [] {
         // NXY = 1000 is part of the dimensions but not of the record: only NX, NY and the spacing
         // are written.
         return Written([](RecordWriter& w) {
           WriteKnotCodeHeader(w, {10, 100, 1000}, 0.25f);
         });
       },
       "  10 100  .2500E+00\r\n"},
      {"ZATOX.AUX counts",
       [] {
         // The 6 behind the list is the number of counts in use, so all six are written, four
         // columns each.
         return Written([](RecordWriter& w) {
           WriteModelCounts(w, {{0, 3, 0, 0, 1, 2}, 6});
         });
       },
       "   0   3   0   0   1   2\r\n"},
      {"ZATON.BAU counts",
       [] {
         // With five counts in use the sixth value, 99, must not reach the record.
         return Written([](RecordWriter& w) {
           WriteModelCounts(w, {{12, 2, 7, 7, 7, 99}, 5});
         });
       },
       "  12   2   7   7   7\r\n"},
      {"parameters",
       [] {
         // The parameters have a layout of their own, 15 columns with six decimals, where the
         // other records here use four decimals.
         return Written([](RecordWriter& w) {
           WriteModelParameters(w, {1.5f, 2.0e-5f, 0.1f, 10.0f});
         });
       },
       "    .150000E+01    .200000E-04    .100000E+00    .100000E+02\r\n"},
      {"group source record",
       [] {
         // Nine fields. A real takes eleven columns, so a negative one still has a blank before
         // its sign and the record stays readable in free format: -1.5 gives " -.1500E+01".
         return Written([](RecordWriter& w) {
           WriteGroupSourceRecord(w, {.source_i = 3,
                                      .source_j = 4,
                                      .value = 0.5f,
                                      .group = 2,
                                      .carried = {0.25, -1.5},
                                      .bpoint_i = 3,
                                      .bpoint_j = 5,
                                      .ratio = -0.125f});
         });
       },
       "   3   4  .5000E+00   2  .2500E+00 -.1500E+01   3   5 -.1250E+00\r\n"},
      {"B-point record",
       [] {
         return Written([](RecordWriter& w) {
           WriteBPointRecord(w, {7, 8, 12.5f, 6, {0.0, 1.0e-3}});
         });
       },
       "   7   8  .1250E+02   6  .0000E+00  .1000E-02\r\n"},
      {"point source in the B-point layout",
       [] {
         // A point source has no carried values. The writer adds two zeros, so the record gets the
         // six fields of a B-point record, with the type in the place of the group.
         return Written([](RecordWriter& w) {
           WritePointSourceRecord(w, {2, 9, -3.0f, 0});
         });
       },
       "   2   9 -.3000E+01   0  .0000E+00  .0000E+00\r\n"},
      {"mask of NY = 100 over two records per row",
       [] {
         // The row is built inside the case because `write` cannot capture. 100 digits make one
         // full record of 80 and one of 20, which is not padded with blanks.
         const std::vector<int8_t> row = CountingRow();
         return Written([&](RecordWriter& w) {
           WriteKnotCodeMask(w, {1, 100, 100}, row);
         });
       },
       CountingDigits(0, 80) + "\r\n" + CountingDigits(80, 20) + "\r\n"},
      {"short line copied to 80 columns",
       [] {
         return Written([](RecordWriter& w) { WriteCopiedLine(w, "abc"); });
       },
       "abc" + blanks77 + "\r\n"},
      {"long line copied as its first 80 columns",
       [] {
         // The four characters behind column 80 are dropped; they do not go on to a second record.
         return Written([](RecordWriter& w) {
           WriteCopiedLine(w, std::string(80, 'x') + "tail");
         });
       },
       std::string(80, 'x') + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.write(), c.expected) << c.what;
}

TEST(KnotCodeGridTest, MaskRowsTakeOneRecordPerEightyDigits) {
  struct Case {
    int32_t nx;
    int32_t ny;
    int32_t records;
  };
  // The count is NX times NY / 80 rounded up: 3 rows of 81 digits take 3 * 2 = 6 records. A row
  // without digits still takes one, so NX = 4, NY = 0 gives 4, while NX = 0 gives none.
  for (const Case& c : std::vector<Case>{{3, 80, 3},
                                         {3, 81, 6},
                                         {2, 100, 4},
                                         {1, 160, 2},
                                         {1, 161, 3},
                                         {4, 0, 4},
                                         {0, 50, 0}}) {
    EXPECT_EQ(MaskRecordCount({c.nx, c.ny, c.nx * c.ny}), c.records)
        << c.nx << "x" << c.ny;
  }
}

TEST(KnotCodeGridTest, ReadersTakeBackWhatTheWritersWrote) {
  // NX = 2, NY = 100: every row takes two records; the parameter record
  // follows the fourth mask record.
  const std::vector<int8_t> row = CountingRow();
  // The mask lies row after row: the digit of row i and column j, both from zero, is at i * 100 +
  // j.
  std::vector<int8_t> mask(200);
  for (int j = 0; j < 100; ++j) {
    mask[j] = row[j];
    // The two rows must differ, or a reader that stored the first row twice would pass: mask[0] is
    // 0 while mask[100] is row[99], which is 4.
    mask[100 + j] = row[99 - j];  // the second row runs backwards
  }
  // The readers below depend on this order of records; none of them searches for its record.
  const std::string text = Written([&](RecordWriter& w) {
    WriteKnotCodeHeader(w, {2, 100, 200}, 0.5f);
    WriteKnotCodeMask(w, {2, 100, 200}, mask);
    WriteModelParameters(w, {1.5f, 2.0e-5f, 0.1f, 10.0f});
    WriteModelCounts(w, {{0, 2, 0, 0, 1, 2}, 6});
    WriteGroupSourceRecord(w, {4, 5, 0.75f, 1, {0.0, 0.0}, 1, 1, 0.0f});
    WriteGroupSourceRecord(w, {6, 7, 0.25f, 2, {1.5, -2.0}, 6, 8, -0.5f});
  });

  RecordReader in = RecordReader::FromText(text, "ZATOX.AUX");
  GridDims dims;
  float h = 0;
  ReadKnotCodeHeader(in, dims, h);
  EXPECT_EQ(dims.nx, 2);
  EXPECT_EQ(dims.ny, 100);
  EXPECT_EQ(dims.nxy, 200);
  EXPECT_FLOAT_EQ(h, 0.5f);
  // Larger than the grid and filled with -1, a value no digit gives, so that a write behind the
  // 200 codes of the grid would show.
  std::vector<int8_t> codes(5000, -1);
  ReadKnotCodeMask(in, dims, codes);
  EXPECT_EQ(std::vector<int8_t>(codes.begin(), codes.begin() + 200), mask);
  EXPECT_EQ(codes[200], -1);
  const ModelParameters p = ReadModelParameters(in);
  EXPECT_FLOAT_EQ(p.dk, 1.5f);
  EXPECT_FLOAT_EQ(p.decay, 2.0e-5f);
  EXPECT_FLOAT_EQ(p.c0, 0.1f);
  EXPECT_FLOAT_EQ(p.dref, 10.0f);
  // The caller has to say how many counts to read; the record itself does not tell.
  const ModelCounts counts = ReadModelCounts(in, 6);
  EXPECT_EQ(counts.size, 6);
  EXPECT_EQ(counts.values[1], 2);
  EXPECT_EQ(counts.values[5], 2);
  // UNITFLD's special record: three values, the rest of the record skipped.
  const GroupSourceRecord special = ReadGroupSourceRecord(in, 3);
  EXPECT_EQ(special.source_i, 4);
  EXPECT_FLOAT_EQ(special.value, 0.75f);
  // The record holds group 1. The 0 shows that reading stopped after three values and that the
  // group kept its default.
  EXPECT_EQ(special.group, 0);
  // Nine values are the whole record: two source indices, value, group, two carried values, two
  // B-point indices and the ratio. That this read finds it proves that the short read before it
  // used up its record.
  const GroupSourceRecord r = ReadGroupSourceRecord(in, 9);
  EXPECT_EQ(r.source_i, 6);
  EXPECT_EQ(r.source_j, 7);
  EXPECT_FLOAT_EQ(r.value, 0.25f);
  EXPECT_EQ(r.group, 2);
  EXPECT_DOUBLE_EQ(r.carried[0], 1.5);
  EXPECT_DOUBLE_EQ(r.carried[1], -2.0);
  EXPECT_EQ(r.bpoint_i, 6);
  EXPECT_EQ(r.bpoint_j, 8);
  EXPECT_FLOAT_EQ(r.ratio, -0.5f);
  EXPECT_TRUE(in.AtEnd());

  // The same file read the way the second pass over ZATOM.AUX does: the mask
  // skipped as text.
  RecordReader again = RecordReader::FromText(text, "ZATOX.AUX");
  // The spacing is left unread, but the dimensions are still needed: the skip below works out its
  // number of records from them.
  ReadKnotCodeHeader(again, dims, h, /*with_spacing=*/false);
  // Two rows of two records each: four records must go, or the parameter read would start on mask
  // digits.
  SkipKnotCodeMask(again, dims);
  // Only the first two parameters are asked for, and the decay is the second of them.
  EXPECT_FLOAT_EQ(ReadModelParameters(again, 2).decay, 2.0e-5f);
}

TEST(KnotCodeGridTest, SourceRecordsReadFreeFormat) {
  // The three records differ on purpose: surplus text behind the sixth value, commas as
  // separators, and a record that ends after the group.
  RecordReader in = RecordReader::FromText(
      "3 4 1.25 2 0.5 -0.5 junk\n5,6,7.5,-1\n1 2 3.0 4\n", "ZATOM.AUX");
  const BPointRecord b = ReadBPointRecord(in);
  EXPECT_EQ(b.i, 3);
  EXPECT_EQ(b.group, 2);
  EXPECT_DOUBLE_EQ(b.carried[1], -0.5);
  const PointSourceRecord p = ReadPointSourceRecord(in);
  EXPECT_EQ(p.j, 6);
  EXPECT_FLOAT_EQ(p.value, 7.5f);
  EXPECT_EQ(p.type, -1);
  // Without the carried values the record may end after the group.
  const BPointRecord short_b = ReadBPointRecord(in, /*with_carried=*/false);
  EXPECT_EQ(short_b.group, 4);
  EXPECT_TRUE(in.AtEnd());
}

TEST(KnotCodeGridTest, DamagedMasksAreRunTimeErrors) {
  struct Case {
    const char* what;
    GridDims dims;
    std::string text;
    // The size of the array handed to the reader, apart from the grid size in `dims`.
    size_t room;
    ErrorKind kind;
  };
  // The first case has no records at all, yet expects the index error: the grid size must be
  // checked against the array before the first read, which would otherwise report the end of the
  // file.
  const std::vector<Case> cases = {
      {"grid larger than the array",
       {100, 60, 6000},
       "",
       5000,
       ErrorKind::kIndexOutOfBounds},
      {"letter in a row",
       {2, 3, 6},
       "121\n1x1\n",
       5000,
       ErrorKind::kInvalidNumber},
      {"missing row", {3, 3, 9}, "121\n111\n", 5000, ErrorKind::kEndOfFile},
  };
  for (const Case& c : cases) {
    std::vector<int8_t> codes(c.room);
    RecordReader in = RecordReader::FromText(c.text, "ZATOM.AUX");
    EXPECT_EQ(ErrorOf([&] { ReadKnotCodeMask(in, c.dims, codes); }).kind(),
              c.kind)
        << c.what;
  }
  // Skipping does not interpret digits, but it still counts records: three rows of one digit need
  // three, and the text has two.
  RecordReader in = RecordReader::FromText("1\n1\n", "ZATON.BAU");
  EXPECT_EQ(ErrorOf([&] {
              SkipKnotCodeMask(in, {3, 1, 3});
            }).kind(),
            ErrorKind::kEndOfFile);
}

TEST(KnotCodeGridTest, HeaderOfAnOverflowingGridHasNoKnotCount) {
  // 70000 * 70000 is 4,900,000,000, more than a signed 32-bit integer holds. The header read does
  // not fail on it; it keeps NX and reports 0 knots.
  RecordReader in = RecordReader::FromText("70000 70000 1.0\n", "ZATOM.AUX");
  GridDims dims;
  float h = 0;
  ReadKnotCodeHeader(in, dims, h);
  EXPECT_EQ(dims.nx, 70000);
  EXPECT_EQ(dims.nxy, 0);
}

}  // namespace
}  // namespace common
