// Tests of the checked arrays and checked integer arithmetic.
#include "common/checked.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "common/tests/file_checks.h"

namespace common {
namespace {

using file_checks::ErrorOf;

// Checks that array indexes, grid knots and 32-bit integer results are accepted right up to their
// limits and raise a RunTimeError one step beyond. Each failing call is wrapped in a lambda for
// ErrorOf, which returns the error so that its kind, statement text or source line can be
// compared.
TEST(CheckedArrayTest, IndexBeyondEitherEndIsARunTimeError) {
  CheckedArray<int32_t, 5000> iz("IZ");
  iz(1) = 3;
  iz(5000) = 4;
  EXPECT_EQ(iz.data()[0], 3);
  EXPECT_EQ(iz.data()[4999], 4);
  for (int32_t bad : {0, 5001, -1}) {
    const RunTimeError e = ErrorOf([&] { iz(bad) = 1; });
    EXPECT_EQ(e.kind(), ErrorKind::kIndexOutOfBounds);
    EXPECT_EQ(e.statement(), "IZ(" + std::to_string(bad) + ")");
  }
  const RunTimeError e = ErrorOf([&] { (void)iz(5001); });
  // The error reports the line of the failing access, so the ErrorOf call has to stay directly
  // above this check.
  EXPECT_EQ(e.where().line(), static_cast<uint_least32_t>(__LINE__ - 1));
}

TEST(CheckedArrayTest, KnotOffTheGridIsARunTimeErrorNotAnotherRow) {
  const GridDims g{3, 4, 12};
  // Knots are numbered from 1 along each row, (i - 1) * 4 + j here. For (2, 5) that gives 9, the
  // number of (3, 1), so a check on the number alone would miss the bad j.
  EXPECT_EQ(OnGridKnotIndex(g, 1, 1, "PIER"), 1);
  EXPECT_EQ(OnGridKnotIndex(g, 3, 4, "PIER"), 12);
  // (2, 5) and (3, 0) would be knots (3, 1) and (2, 4) by KnotIndex.
  for (const auto& [i, j] : {std::pair{2, 5}, {3, 0}, {0, 1}, {4, 1}}) {
    const RunTimeError e =
        ErrorOf([&] { (void)OnGridKnotIndex(g, i, j, "PIER"); });
    EXPECT_EQ(e.kind(), ErrorKind::kIndexOutOfBounds);
    EXPECT_EQ(e.statement(),
              "PIER(" + std::to_string(i) + "," + std::to_string(j) + ")");
  }
}

TEST(CheckedIntegerTest, OverflowIsARunTimeError) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(CheckedAdd(kMax - 1, 1), kMax);
  EXPECT_EQ(CheckedSub(kMin + 1, 1), kMin);
  EXPECT_EQ(CheckedMul(-1, kMax), -kMax);
  // 46340 squared is 2147395600, just under the limit of 2147483647; 46341 squared is 2147488281
  // and overflows.
  EXPECT_EQ(CheckedMul(46340, 46340), 2147395600);
  const auto overflow = [](auto f) {
    const RunTimeError e = ErrorOf(f);
    EXPECT_EQ(e.kind(), ErrorKind::kIntegerOverflow);
  };
  overflow([&] { (void)CheckedAdd(kMax, 1); });
  overflow([&] { (void)CheckedSub(kMin, 1); });
  // The negative range is one longer than the positive, so -1 times the minimum has no 32-bit
  // result.
  overflow([&] { (void)CheckedMul(-1, kMin); });
  overflow([&] { (void)CheckedMul(46341, 46341); });
}

}  // namespace
}  // namespace common
