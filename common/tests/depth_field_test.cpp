// Tests of the depth field TOPOGH.AUX: its records byte for byte, reading it
// back, and a short file.
#include "common/depth_field.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/run_time_error.h"

namespace common {
namespace {

TEST(DepthFieldTest, RowsOfTenAndReadBack) {
  // NX = 2, NY = 12: each row takes records of 10 and 2 values.
  const GridDims dims{2, 12, 24};
  std::vector<float> depth(24, 20.0f);
  depth[11] = 1.5f;  // (1, 12)
  depth[12] = 0.0f;  // (2, 1)
  const std::string ten =
      " .2000E+02 .2000E+02 .2000E+02 .2000E+02 .2000E+02"
      " .2000E+02 .2000E+02 .2000E+02 .2000E+02 .2000E+02";
  const std::string nine = ten.substr(10);
  const std::string text = "   0.0   0.0\r\n" + ten + "\r\n .2000E+02 .1500E+01\r\n" +
                           " .0000E+00" + nine + "\r\n .2000E+02 .2000E+02\r\n";
  RecordReader in = RecordReader::FromText(text, "TOPOGH.AUX");
  std::vector<float> back(24, -1.0f);
  ReadDepthField(in, dims, back);
  EXPECT_EQ(back, depth);
  EXPECT_TRUE(in.AtEnd());
}

TEST(DepthFieldTest, ShortFileAndShortArrayAreRunTimeErrors) {
  const GridDims dims{2, 3, 6};
  std::vector<float> depth(6);
  RecordReader short_file = RecordReader::FromText(
      "0 0\r\n .1000E+01 .1000E+01 .1000E+01\r\n", "TOPOGH.AUX");
  EXPECT_THROW(ReadDepthField(short_file, dims, depth), RunTimeError);
  std::vector<float> too_small(5);
  RecordReader whole = RecordReader::FromText(
      "0 0\r\n1 1 1\r\n1 1 1\r\n", "TOPOGH.AUX");
  EXPECT_THROW(ReadDepthField(whole, dims, too_small), RunTimeError);
}

}  // namespace
}  // namespace common
