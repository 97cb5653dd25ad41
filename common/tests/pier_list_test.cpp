// Tests of the OPIER.AUX reader: where the list ends.
#include "common/pier_list.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/harness.h"

namespace common {
namespace {

TEST(PierListTest, ListEndsAtEndOfFileBadRecordOrThousandRecords) {
  std::string thousand_and_one;
  // The first number is the record's own position, so a last value of 1000 shows that record 1001
  // was dropped and not an earlier one.
  for (int k = 1; k <= 1001; ++k)
    thousand_and_one += std::to_string(k) + " 2\n";
  struct Case {
    const char* what;
    const char* text;  // nullptr: no OPIER.AUX
    size_t count;
    int32_t last_i;
  } cases[] = {
      {"no file", nullptr, 0, 0},
      {"two records, CR LF", "4 12\r\n0 5\r\n", 2, 0},
      {"unreadable record", "6 6\nx y\n8 8\n", 1, 6},
      {"record cut short at the end", "6 6\n7\n", 1, 6},
      {"1001 records", thousand_and_one.c_str(), 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ReadPierList takes no path, so every case runs in a working directory of its own.
    harness::CurrentWorkDir dir;
    if (c.text != nullptr) dir.Write("OPIER.AUX", c.text);
    const std::vector<PierKnot> piers = ReadPierList();
    ASSERT_EQ(piers.size(), c.count);
    if (!piers.empty()) {
      EXPECT_EQ(piers.back().i, c.last_i);
    }
  }
}

}  // namespace
}  // namespace common
