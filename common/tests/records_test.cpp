// Tests of the record rendering, formatted writing and formatted reading.
#include "common/records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace common {
namespace {

using Records = std::vector<std::string>;

struct RealCase {
  char kind;  // 'F' or 'E'
  double value;
  bool single;
  int width;
  int decimals;
  const char* expected;
};

TEST(FormatRealTest, RendersFieldsAsDocumented) {
  const double inf = std::numeric_limits<double>::infinity();
  const RealCase cases[] = {
      // Exponent fields: no digit before the point, signed two-digit exponent.
      {'E', 12.5, true, 10, 4, " .1250E+02"},
      {'E', 0.0, true, 10, 4, " .0000E+00"},
      {'E', -0.0, true, 10, 4, " .0000E+00"},
      {'E', -12.5, true, 10, 4, "-.1250E+02"},
      {'E', 12.0, true, 8, 2, " .12E+02"},
      {'E', -3.5, true, 8, 2, "-.35E+01"},
      {'E', 0.0, true, 8, 2, " .00E+00"},
      {'E', -0.004f, true, 8, 2, "-.40E-02"},
      {'E', 0.1f, true, 12, 4, "   .1000E+00"},
      {'E', 0.00002f, true, 12, 4, "   .2000E-04"},
      {'E', -1.23456f, true, 12, 6, "-.123456E+01"},
      // Beyond 99 the letter E goes and three exponent digits are written.
      {'E', 1e-99, false, 8, 2, " .10E-98"},
      {'E', 1e-100, false, 8, 2, " .10E-99"},
      {'E', 1e-120, false, 8, 2, " .10-119"},
      {'E', 1e200, false, 8, 2, " .10+201"},
      {'E', 5e-324, false, 8, 2, " .49-323"},
      // Rounding carries into the exponent.
      {'E', 9.99996, false, 10, 4, " .1000E+02"},
      {'E', 0.99995, false, 10, 4, " .1000E+01"},
      // Fixed fields: no digit before the point below one.
      {'F', 0.5, true, 7, 2, "    .50"},
      {'F', 0.3f, true, 6, 2, "   .30"},
      {'F', 4.0, true, 6, 2, "  4.00"},
      {'F', -0.25, true, 8, 2, "    -.25"},
      {'F', 9.96, false, 5, 1, " 10.0"},
      {'F', 0.0, true, 5, 0, "   0."},
      {'F', 2.0, true, 4, 0, "  2."},
      // A negative value that rounds to zero has no sign.
      {'F', -0.01, true, 5, 1, "   .0"},
      {'F', -0.04, false, 4, 1, "  .0"},
      {'F', -0.05, false, 4, 1, " -.1"},
      // Halves away from zero, from the exact binary value.
      {'F', 0.125, false, 5, 2, "  .13"},
      {'F', -0.125, false, 5, 2, " -.13"},
      {'F', 2.5, false, 3, 0, " 3."},
      {'F', -2.5, false, 4, 0, " -3."},
      {'F', 0.35, false, 4, 1, "  .3"},           // 0.34999999999999997...
      {'F', 2.675, false, 5, 2, " 2.67"},         // 2.67499999999999982...
      {'F', 12.345, false, 8, 2, "   12.35"},     // 12.34500000000000064...
      {'E', 9.9995, false, 10, 4, " .9999E+01"},  // 9.99949999999999939...
      // A float is rounded to seven significant digits first: 0.35f is
      // 0.34999999403..., 2.675f is 2.67499995231..., 9.9995f is
      // 9.99950027465..., 0.99995f is 0.99994999170...
      {'F', 0.35f, true, 4, 1, "  .4"},
      {'F', 0.05f, true, 4, 1, "  .1"},  // 0.0500000007... anyway
      {'F', 2.675f, true, 5, 2, " 2.68"},
      {'E', 9.9995f, true, 10, 4, " .1000E+02"},
      {'E', 0.99995f, true, 10, 4, " .1000E+01"},
      // ... and its further digits print as 0.
      {'F', 1234.56789f, true, 10, 4, " 1234.5680"},
      {'F', 1e20f, true, 25, 2, " 100000000000000000000.00"},
      {'F', 1e20, false, 25, 2, " 100000000000000000000.00"},
      {'F', 16777216.0f, true, 11, 1, " 16777220.0"},
      {'E', 1.0f / 3.0f, true, 15, 9, " .333333300E+00"},
      {'E', 1.0 / 3.0, false, 15, 9, " .333333333E+00"},
      // A float exactly halfway at its seventh digit goes away from zero.
      {'F', 1234566.5f, true, 10, 1, " 1234567.0"},
      {'E', -1234566.5f, true, 13, 7, "-.1234567E+07"},
      // A double shows as many exact digits as its field asks for.
      {'E', 1.0 / 3.0, false, 25, 20, ".33333333333333331483E+00"},
      // A number that does not fit, or is not finite, fills its field.
      {'F', 123.0, true, 4, 1, "****"},
      {'F', 99.96, false, 4, 1, "****"},
      {'F', -1.5, false, 3, 1, "***"},
      {'E', -12.5, true, 7, 2, "*******"},
      {'E', 12.5, true, 6, 2, "******"},
      {'F', std::nan(""), false, 8, 2, "********"},
      {'E', inf, false, 10, 4, "**********"},
      {'E', -inf, true, 10, 4, "**********"},
  };
  for (const RealCase& c : cases) {
    const std::string got =
        c.kind == 'F' ? FormatFixed(c.value, c.width, c.decimals, c.single)
                      : FormatExponent(c.value, c.width, c.decimals, c.single);
    EXPECT_EQ(got, c.expected)
        << c.kind << c.width << "." << c.decimals << " of " << c.value
        << (c.single ? " (float)" : " (double)");
  }
}

// The E field of a float against its exact value as the C library expands
// it (every digit), rounded half away from zero to seven digits and then to
// the field: random floats of every magnitude, subnormals included, and
// floats that lie exactly halfway at their seventh digit.
std::string ExpectedFloatExponent(float f, int width, int decimals) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.120e", static_cast<double>(std::fabs(f)));
  std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 120);
  int point = std::atoi(std::strchr(buf, 'e') + 1) + 1;
  for (const int keep : {7, decimals}) {
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    int k = keep - 1;
    while (up && k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (up && k >= 0) ++digits[k];
    if (up && k < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++point;
    }
    digits.resize(7, '0');
  }
  digits.resize(decimals);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", point < 0 ? '-' : '+',
                std::abs(point));
  const std::string field =
      std::string(f < 0 ? "-" : "") + "." + digits + exponent;
  return std::string(width - field.size(), ' ') + field;
}

TEST(FormatRealTest, FloatExponentFieldsRoundTheExactValue) {
  std::mt19937 random(20270101);
  std::vector<float> values;
  for (int n = 0; n < 20000; ++n) {
    const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (std::isfinite(f) && f != 0) values.push_back(f);
  }
  // 10000005 to 16777215 step 10: eight digits ending in 5, each one exact.
  for (int n = 0; n < 2000; ++n) {
    values.push_back(static_cast<float>(10000005 + 10 * (random() % 677721)));
  }
  for (const float f : values) {
    for (const int decimals : {7, 4, 1}) {
      ASSERT_EQ(FormatExponent(f, 15, decimals, true),
                ExpectedFloatExponent(f, 15, decimals))
          << "E15." << decimals << " of " << std::bit_cast<uint32_t>(f);
    }
  }
}

TEST(FormatIntegerTest, MinusAgainstDigitsAndAsterisks) {
  const struct {
    int64_t value;
    int width;
    const char* expected;
  } cases[] = {
      {-12, 4, " -12"},
      {0, 3, "  0"},
      {123, 2, "**"},
      {123, 3, "123"},
      {-12, 3, "-12"},
      {-12, 2, "**"},
      {7, 1, "7"},
      {10, 1, "*"},
      {INT32_MIN, 11, "-2147483648"},
      {INT32_MIN, 10, "**********"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatInteger(c.value, c.width), c.expected) << c.value;
  }
}

TEST(FormatTextTest, PadsOnTheLeftOrTakesTheLeftmost) {
  EXPECT_EQ(FormatText("AB", 4), "  AB");
  EXPECT_EQ(FormatText("ABCD", 2), "AB");
  EXPECT_EQ(FormatText("ABCD", 4), "ABCD");
  EXPECT_EQ(FormatText("", 2), "  ");
}

TEST(FormatRecordsTest, Layouts) {
  const struct {
    const char* format;
    std::vector<std::string> expected;
    std::vector<std::string> (*write)(const char*);
  } cases[] = {
      {"(3E12.4,I4)",
       {"   .1000E+00   .2500E+02   .2000E-04   7"},
       [](const char* f) {
         return FormatRecords(f, {0.1f, 25.0f, 0.00002f, int32_t{7}});
       }},
      {"(I5,2F8.2)",
       {"    3   12.50    -.25"},
       [](const char* f) {
         return FormatRecords(f, {int32_t{3}, 12.5f, -0.25f});
       }},
      {"(/,\" The average depth is equal \",F8.2,\" m.\",/)",
       {"", " The average depth is equal    12.50 m.", ""},
       [](const char* f) { return FormatRecords(f, {12.5f}); }},
      {"(1X,\"Accepted data on currents:\",/)",
       {" Accepted data on currents:", ""},
       [](const char* f) { return FormatRecords(f, {}); }},
      {"(11X,\"Vx\",6X,\"Vy\",/)",
       {"           Vx      Vy", ""},
       [](const char* f) { return FormatRecords(f, {}); }},
      {"(1X,A70)",
       {" (a) text" + std::string(62, ' ')},
       [](const char* f) {
         return FormatRecords(f,
                              {std::string("(a) text") + std::string(62, ' ')});
       }},
      {"(\"+\",A15)",
       {"+progressing...."},
       [](const char* f) { return FormatRecords(f, {"progressing...."}); }},
      {"(A,I3)",
       {"N= 12"},
       [](const char* f) {
         return FormatRecords(f, {"N=", int32_t{12}});
       }},
      {"(2X,'It''s',I2)",
       {"  It's 5"},
       [](const char* f) { return FormatRecords(f, {int32_t{5}}); }},
      {"(I2/I2)",
       {" 1", " 2"},
       [](const char* f) {
         return FormatRecords(f, {int32_t{1}, int32_t{2}});
       }},
      // (/) alone writes two empty records; a layout with only value fields
      // and no values writes one.
      {"(/)", {"", ""}, [](const char* f) { return FormatRecords(f, {}); }},
      {"(10E8.2)", {""}, [](const char* f) { return FormatRecords(f, {}); }},
      {"(I4)", {""}, [](const char* f) { return FormatRecords(f, {}); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.write(c.format), c.expected) << c.format;
  }
}

TEST(FormatRecordsTest, WriteStopsAtFirstValueFieldWithoutValue) {
  // The record is six characters: the second F6.2 has no value.
  EXPECT_EQ(FormatRecords("(2F6.2,2E12.4)", {0.3f}), Records{"   .30"});
  EXPECT_EQ(FormatRecords("(2F6.2,2E12.4)", {4.0f, 7.0f}),
            Records{"  4.00  7.00"});
  // Texts and blanks before the field without value are still written.
  EXPECT_EQ(FormatRecords("(\" A=\",I3,\" B=\",I3,\" C\")", {int32_t{5}}),
            Records{" A=  5 B="});
  EXPECT_EQ(FormatRecords("(I3,\" end\",2X)", {int32_t{5}}),
            Records{"  5 end  "});
  EXPECT_EQ(FormatRecords("(I3,/,/,I3)", {int32_t{5}}),
            (Records{"  5", "", ""}));
}

TEST(FormatRecordsTest, ReversionStartsANewRecord) {
  std::vector<float> values(25);
  for (int i = 0; i < 25; ++i) values[i] = static_cast<float>(i + 1);
  const Records rows = FormatRecords("(10E10.4)", {values});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].size(), 100u);
  EXPECT_EQ(rows[1].substr(0, 10), " .1100E+02");
  EXPECT_EQ(rows[2], " .2100E+02 .2200E+02 .2300E+02 .2400E+02 .2500E+02");

  std::vector<int32_t> mask(85, 1);
  const Records digits = FormatRecords("(80I1)", {mask});
  EXPECT_EQ(digits, (Records{std::string(80, '1'), "11111"}));

  // Values ten per record, exactly filling two records: no empty third.
  std::vector<int32_t> twenty(20, 0);
  EXPECT_EQ(FormatRecords("(10I4)", {twenty}).size(), 2u);
}

TEST(FormatRecordsTest, ReversionGoesToLastTopLevelGroup) {
  std::vector<int32_t> v = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(FormatRecords("(I4,2(I2,I1))", {v}),
            (Records{"   1 23 45", " 67 89"}));
  // Without a group the whole layout starts again, texts included.
  EXPECT_EQ(FormatRecords("(\"x\",I2)", {int32_t{1}, int32_t{2}}),
            (Records{"x 1", "x 2"}));
  // Repeated groups, nested.
  EXPECT_EQ(FormatRecords("(2(I1,2(\"-\",I1)))", {v}),
            (Records{"1-2-34-5-6", "7-8-9"}));
}

TEST(FormatRecordsTest, ArraysAndScalarsMix) {
  const std::vector<double> d = {1.5, -2.25};
  const int16_t small = -7;
  EXPECT_EQ(FormatRecords("(I3,2F6.2,I3)", {small, d, int32_t{4}}),
            Records{" -7  1.50 -2.25  4"});
  const std::vector<int32_t> empty;
  EXPECT_EQ(FormatRecords("(I3,I3)", {empty, int32_t{4}}), Records{"  4"});
}

TEST(FormatFreeTest, ValuesTextsAndTheRecordLimit) {
  const struct {
    std::vector<std::string> (*write)();
    std::vector<std::string> expected;
  } cases[] = {
      {[] { return FormatFree({int32_t{5}}); }, {"           5"}},
      {[] { return FormatFree({int32_t{-2147483647 - 1}}); }, {" -2147483648"}},
      {[] { return FormatFree({0.5f}); }, {"    5.000000E-01"}},
      {[] { return FormatFree({0.0f}); }, {"    0.000000E+00"}},
      {[] { return FormatFree({-0.5f}); }, {"   -5.000000E-01"}},
      {[] { return FormatFree({1.5f}); }, {"        1.500000"}},
      {[] { return FormatFree({-1.5f}); }, {"       -1.500000"}},
      {[] { return FormatFree({1234567.0f}); }, {"  1234567.000000"}},
      {[] { return FormatFree({12.345678f}); }, {"       12.345680"}},
      {[] { return FormatFree({9999999.0f}); }, {"  9999999.000000"}},
      {[] { return FormatFree({12345678.0f}); }, {"    1.234568E+07"}},
      {[] { return FormatFree({1.9999999f}); }, {"        2.000000"}},
      {[] { return FormatFree({1e-40f}); }, {"    9.999946E-41"}},
      {[] { return FormatFree({0.5}); }, {"   5.000000000000000E-001"}},
      {[] { return FormatFree({2.0}); }, {"        2.000000000000000"}},
      {[] { return FormatFree({0.0}); }, {"   0.000000000000000E+000"}},
      {[] { return FormatFree({-1e300}); }, {"  -1.000000000000000E+300"}},
      // A double prints the digits of its exact value.
      {[] { return FormatFree({1234567.1}); }, {"  1234567.100000000093132"}},
      // Texts: a blank before them only at the start of a record; the number
      // behind a text gets no separating blank.
      {[] { return FormatFree({" Enter title"}); }, {"  Enter title"}},
      {[] {
         return FormatFree({"N =", int32_t{5}, "!"});
       },
       {" N =          5!"}},
      {[] {
         return FormatFree({int32_t{1}, "ab", int32_t{2}});
       },
       {"           1ab          2"}},
      // A write without values is one empty record.
      {[] { return FormatFree({}); }, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.write(), c.expected);
}

TEST(FormatFreeTest, RecordLimitIs79Then78AfterACarriedValue) {
  std::vector<int32_t> seven(7, 1);
  Records r = FormatFree({seven});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].size(), 72u);
  EXPECT_EQ(r[1], "           1");

  std::vector<float> five(5, 1.0f);
  r = FormatFree({five});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].size(), 64u);

  // 72 characters of integers and a text of 7 make 79: one record.
  std::vector<int32_t> ints(6, 1);
  r = FormatFree({ints, "ABCDEFG"});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].size(), 79u);
  // In a record begun by a carried value the same 79 is too long.
  std::vector<int32_t> twelve(12, 1);
  r = FormatFree({twelve, "ABCDEFG"});
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].size(), 72u);
  EXPECT_EQ(r[2], " ABCDEFG");
}

TEST(ParseRecordsTest, FixedColumnsBlanksAndImpliedDecimals) {
  Records rec = {" .1250E+02-.1250E+02    12345  1.5E+02"};
  size_t next = 0;
  float a = 1, b = 1, c = 1, d = 1;
  ASSERT_EQ(ParseRecords("(2E10.4,E9.4,E9.4)", rec, next, {a, b, c, d}),
            ReadStatus::kOk);
  EXPECT_EQ(a, 12.5f);
  EXPECT_EQ(b, -12.5f);  // the minus sign touches the previous field
  EXPECT_EQ(c, 1.2345f);
  EXPECT_EQ(d, 150.0f);
  EXPECT_EQ(next, 1u);
}

TEST(ParseRecordsTest, NumericFieldBoundaries) {
  const struct {
    const char* format;
    const char* record;
    ReadStatus status;
    double value;  // as read into a double
  } cases[] = {
      {"(F5.2)", "12345", ReadStatus::kOk, 123.45},
      {"(F5.2)", "1.5", ReadStatus::kOk, 1.5},
      {"(F5.2)", "  -15", ReadStatus::kOk, -0.15},
      {"(F5.2)", "", ReadStatus::kOk, 0},       // short line: blanks
      {"(F5.2)", "     ", ReadStatus::kOk, 0},  // all blank reads 0
      {"(F5.2)", "1 2 3", ReadStatus::kOk, 1.23},
      {"(F5.2)", "123456", ReadStatus::kOk, 123.45},  // one past the width
      {"(F5.2)", "1.5x", ReadStatus::kMalformed, 0},
      {"(F5.2)", "--1", ReadStatus::kMalformed, 0},
      {"(E8.2)", " .10-119", ReadStatus::kOk, 1e-120},
      {"(E9.2)", "  1.0D+03", ReadStatus::kOk, 1000},
      {"(E9.2)", "    1E+03", ReadStatus::kOk, 10},  // implied decimals
      {"(E9.2)", "   1.0E+ ", ReadStatus::kMalformed, 0},
      {"(E9.2)", "1.0E400", ReadStatus::kMalformed, 0},
      {"(2X,F3.1)", "xx1.5", ReadStatus::kOk, 1.5},
  };
  for (const auto& c : cases) {
    Records rec = {c.record};
    size_t next = 0;
    double v = -99;
    EXPECT_EQ(ParseRecords(c.format, rec, next, {v}), c.status)
        << c.format << " '" << c.record << "'";
    if (c.status == ReadStatus::kOk) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.format << " '" << c.record << "'";
    }
  }
}

// Real fields against the C library's conversion, which rounds a decimal
// text once: random numerals of one to ten digits, with a point or with the
// field's implied decimals, an exponent written with E, D or only its sign,
// from far below to far beyond the powers of ten a float holds exactly.
TEST(ParseRecordsTest, RealFieldsRoundAsTheCLibraryDoes) {
  std::mt19937 random(20270102);
  for (int n = 0; n < 20000; ++n) {
    const int count = 1 + static_cast<int>(random() % 10);
    std::string digits;
    for (int k = 0; k < count; ++k)
      digits += static_cast<char>('0' + random() % 10);
    const int point = static_cast<int>(random() % (count + 2)) - 1;  // -1: none
    const int exponent = static_cast<int>(random() % 81) - 40;
    const std::string sign = random() % 2 ? "-" : "";
    // The value the text stands for, as the C library reads it; without a
    // point the field's four implied decimals apply.
    std::string mantissa = digits;
    int scale = exponent - 4;
    if (point >= 0) {
      mantissa.insert(point, ".");
      scale = exponent;
    }
    const std::string oracle = sign + mantissa + "e" + std::to_string(scale);
    std::string text = sign + mantissa;
    switch (random() % 3) {
      case 0:
        text += "E" + std::to_string(exponent);
        break;
      case 1:
        text += "D" + std::string(exponent < 0 ? "-" : "+") +
                std::to_string(std::abs(exponent));
        break;
      default:
        text += std::string(exponent < 0 ? "-" : "+") +
                std::to_string(std::abs(exponent));
    }
    const Records rec = {std::string(20 - text.size(), ' ') + text};
    const float f_expected = std::strtof(oracle.c_str(), nullptr);
    const double d_expected = std::strtod(oracle.c_str(), nullptr);
    float f = 0;
    double d = 0;
    size_t next = 0;
    const ReadStatus f_status = ParseRecords("(E20.4)", rec, next, {f});
    next = 0;
    const ReadStatus d_status = ParseRecords("(E20.4)", rec, next, {d});
    SCOPED_TRACE("'" + rec[0] + "' as " + oracle);
    if (std::isinf(f_expected)) {
      EXPECT_EQ(f_status, ReadStatus::kMalformed);
    } else {
      ASSERT_EQ(f_status, ReadStatus::kOk);
      ASSERT_EQ(std::bit_cast<uint32_t>(f),
                std::bit_cast<uint32_t>(f_expected));
    }
    ASSERT_EQ(d_status, ReadStatus::kOk);
    ASSERT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(d_expected));
  }
}

TEST(ParseRecordsTest, IntegerFieldBoundaries) {
  const struct {
    const char* format;
    const char* record;
    ReadStatus status;
    int32_t value;
  } cases[] = {
      {"(I4)", "  12", ReadStatus::kOk, 12},
      {"(I4)", "-12", ReadStatus::kOk, -12},
      {"(I4)", "1 2", ReadStatus::kOk, 12},
      {"(I4)", "    ", ReadStatus::kOk, 0},
      {"(I4)", "12345", ReadStatus::kOk, 1234},
      {"(I4)", "1.0", ReadStatus::kMalformed, 0},
      {"(I4)", "+7", ReadStatus::kOk, 7},
      {"(I4)", "-", ReadStatus::kMalformed, 0},
      {"(I4)", "12a", ReadStatus::kMalformed, 0},
      {"(I11)", "-2147483648", ReadStatus::kOk, INT32_MIN},
      {"(I11)", " 2147483648", ReadStatus::kMalformed, 0},
  };
  for (const auto& c : cases) {
    Records rec = {c.record};
    size_t next = 0;
    int32_t v = -99;
    EXPECT_EQ(ParseRecords(c.format, rec, next, {v}), c.status)
        << c.format << " '" << c.record << "'";
    if (c.status == ReadStatus::kOk) {
      EXPECT_EQ(v, c.value) << c.record;
    }
  }
  Records rec = {"40000"};
  size_t next = 0;
  int16_t s = 0;
  EXPECT_EQ(ParseRecords("(I5)", rec, next, {s}), ReadStatus::kMalformed);
}

TEST(ParseRecordsTest, MaskRowsSpanRecordsByReversion) {
  Records rec = {"0120", std::string(80, '3'), "45"};
  size_t next = 0;
  std::vector<int32_t> row(80, -1);
  ASSERT_EQ(ParseRecords("(80I1)", rec, next, {row}), ReadStatus::kOk);
  EXPECT_EQ(row[1], 1);
  EXPECT_EQ(row[2], 2);
  EXPECT_EQ(row[79], 0);  // the short line is padded with blanks
  EXPECT_EQ(next, 1u);
  std::vector<int32_t> longer(82, -1);
  ASSERT_EQ(ParseRecords("(80I1)", rec, next, {longer}), ReadStatus::kOk);
  EXPECT_EQ(longer[79], 3);
  EXPECT_EQ(longer[80], 4);
  EXPECT_EQ(longer[81], 5);
  EXPECT_EQ(next, 3u);
  int32_t more = 0;
  EXPECT_EQ(ParseRecords("(80I1)", rec, next, {more}), ReadStatus::kEndOfFile);
}

TEST(ParseRecordsTest, EndOfFileInsideTheValues) {
  Records rec = {" .1000E+01 .2000E+01"};
  size_t next = 0;
  std::vector<float> v(12, 0);
  EXPECT_EQ(ParseRecords("(10E10.4)", rec, next, {v}), ReadStatus::kEndOfFile);
  EXPECT_EQ(v[1], 2.0f);  // the values before the end are stored
  EXPECT_EQ(next, 1u);
}

TEST(ParseRecordsTest, TextFieldsKeepTrailingBlanksAndNuls) {
  Records rec = {std::string("ab\0 ", 4), "title", "x"};
  size_t next = 0;
  std::string a, b, c;
  ASSERT_EQ(ParseRecords("(A6)", rec, next, {a}), ReadStatus::kOk);
  EXPECT_EQ(a, std::string("ab\0   ", 6));
  ASSERT_EQ(ParseRecords("(A3,A)", rec, next, {b, c}), ReadStatus::kOk);
  EXPECT_EQ(b, "tit");
  EXPECT_EQ(c, "le");
  ASSERT_EQ(ParseRecords("(A)", rec, next, {a}), ReadStatus::kOk);
  EXPECT_EQ(a, "x");
}

TEST(ParseRecordsTest, SlashAndEmptyReadsConsumeRecords) {
  Records rec = {"1", "2", "3"};
  size_t next = 0;
  int32_t a = 0, b = 0;
  ASSERT_EQ(ParseRecords("(I1,/,I1)", rec, next, {a, b}), ReadStatus::kOk);
  EXPECT_EQ(b, 2);
  ASSERT_EQ(ParseRecords("(I1)", rec, next, {}), ReadStatus::kOk);
  EXPECT_EQ(next, 3u);
}

TEST(ParseFloatTest, RoundsOnceFromDecimalText) {
  // Halfway between 1 and the next float, plus a little: the nearest float
  // is the upper one; through a double it would come out as 1.
  float f = 0;
  ASSERT_TRUE(ParseFloat("1.0000000596046448", f));
  EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
  ASSERT_TRUE(ParseFloat(" 0.1 ", f));
  EXPECT_EQ(f, 0.1f);
  double d = 0;
  ASSERT_TRUE(ParseDouble("0.1", d));
  EXPECT_EQ(d, 0.1);
  ASSERT_TRUE(ParseDouble("-.5e1", d));
  EXPECT_EQ(d, -5.0);
  EXPECT_FALSE(ParseFloat("", f));
  EXPECT_FALSE(ParseFloat("1e39", f));
  EXPECT_FALSE(ParseFloat("1 2", f));
  EXPECT_FALSE(ParseDouble("abc", d));
}

}  // namespace
}  // namespace common
